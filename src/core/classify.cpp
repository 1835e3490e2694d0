#include "core/classify.h"

#include "core/midi_key.h"

bool is_press_message(int message)
{
    return message == MIDI_NOTE_OFF || message == MIDI_NOTE_ON;
}

bool is_change_message(int message)
{
    return message == MIDI_CONTROL_CHANGE;
}

bool is_real_time_status(int status)
{
    return status >= 0xF8 && status <= 0xFF;
}

bool is_press_value(int value)
{
    return value == 0 || value == 127;
}

namespace
{

Classification key_use(int channel, int note, int message_kind)
{
    Classification result;
    result.outcome = Classification::Outcome::KeyUse;
    result.channel = channel;
    result.note = note;
    result.message_kind = message_kind;
    return result;
}

Classification idle(Classification::Idle why)
{
    Classification result;
    result.idle = why;
    return result;
}

Classification classify_pair(int message, int channel, int note, int value,
                             const PreviousMidiKey& previous)
{
    const int previous_message = previous[0];
    const int previous_channel = previous[1];
    const int previous_note = previous[2];
    const int previous_value = previous[3];

    // Message 0 never comes from a device: nothing to pair with yet.
    if (previous_message == 0 || previous_channel != channel || previous_note != note)
        return idle(Classification::Idle::FirstOfPair);

    // A note-on/note-off flip is a press whatever the velocities.
    if (previous_message != message && is_press_message(previous_message)
        && is_press_message(message))
        return key_use(channel, note, MESSAGE_PRESS);

    if (previous_value == value)
        return idle(Classification::Idle::Unchanged);

    if (!is_press_value(previous_value) || !is_press_value(value))
        return key_use(channel, note, MESSAGE_FADER);

    // A 0/127 flip: only the second event's message says how the button shows.
    if (is_change_message(message))
        return key_use(channel, note, MESSAGE_CHANGE);
    if (is_press_message(message))
        return key_use(channel, note, MESSAGE_VALUE);

    Classification result;
    result.outcome = Classification::Outcome::NotProcessable;
    return result;
}

} // namespace

Classification classify_event(const MidiEvent& event, PreviousMidiKey& previous)
{
    // Clock, start/stop, active sensing and reset may arrive anywhere, even
    // between a control's two messages, and say nothing about the control.
    if (is_real_time_status(event.status))
        return idle(Classification::Idle::RealTime);

    const int message = event.status / 16;
    const int channel = event.status % 16;
    const int note = event.data1;
    const int value = event.data2;

    const Classification result = classify_pair(message, channel, note, value, previous);
    previous = {message, channel, note, value};
    return result;
}

std::string format_raw_event(const MidiEvent& event)
{
    return "[[" + std::to_string(event.status) + ", " + std::to_string(event.data1) + ", "
           + std::to_string(event.data2) + ", " + std::to_string(event.data3) + "], "
           + std::to_string(event.timestamp) + "]";
}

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

bool PreviousMidiKey::operator==(const PreviousMidiKey& other) const
{
    return message == other.message && channel == other.channel && note == other.note
           && value == other.value && in_sysex == other.in_sysex
           && sysex_bytes == other.sysex_bytes;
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
    const int previous_message = previous.message;
    const int previous_channel = previous.channel;
    const int previous_note = previous.note;
    const int previous_value = previous.value;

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

// A word of a system-exclusive message: counts its bytes, those after F7
// being PortMidi's padding, and forgets the message once it has ended.
Classification sysex_word(const MidiEvent& event, bool first, PreviousMidiKey& previous)
{
    Classification result = idle(Classification::Idle::System);
    result.sysex = true;
    const int bytes[] = {event.status, event.data1, event.data2, event.data3};
    int count = first ? 0 : previous.sysex_bytes;
    bool ended = false;
    for (const int byte : bytes)
    {
        ++count;
        if (byte == MIDI_END_OF_SYSEX)
        {
            ended = true;
            break;
        }
    }
    result.sysex_bytes = count;
    result.sysex_ended = ended;
    previous = PreviousMidiKey();
    if (!ended)
    {
        previous.in_sysex = true;
        previous.sysex_bytes = count;
    }
    return result;
}

} // namespace

Classification classify_event(const MidiEvent& event, PreviousMidiKey& previous)
{
    // Clock, start/stop, active sensing and reset may arrive anywhere, even
    // between a control's two messages or the words of a system-exclusive
    // message, and say nothing about the control.
    if (is_real_time_status(event.status))
        return idle(Classification::Idle::RealTime);

    // A word that starts with a data byte, or with F7, goes on with the
    // system-exclusive message under way; any other status byte ends it
    // unfinished, as PortMidi ends it, and is a message of its own.
    const bool data_first = event.status < 0x80;
    if (previous.in_sysex && (data_first || event.status == MIDI_END_OF_SYSEX))
        return sysex_word(event, false, previous);
    if (event.status == MIDI_SYSEX)
        return sysex_word(event, true, previous);

    // The rest of a system-exclusive message whose start was not read, and
    // the system common messages, are never controls: they only break a
    // pair.
    if (data_first || event.status >= 0xF0)
    {
        Classification result = idle(Classification::Idle::System);
        result.sysex = data_first;
        previous = PreviousMidiKey();
        return result;
    }

    const int message = event.status / 16;
    const int channel = event.status % 16;
    const int note = event.data1;
    const int value = event.data2;

    const Classification result = classify_pair(message, channel, note, value, previous);
    previous = PreviousMidiKey();
    previous.message = message;
    previous.channel = channel;
    previous.note = note;
    previous.value = value;
    return result;
}

std::string format_raw_event(const MidiEvent& event)
{
    return "[[" + std::to_string(event.status) + ", " + std::to_string(event.data1) + ", "
           + std::to_string(event.data2) + ", " + std::to_string(event.data3) + "], "
           + std::to_string(event.timestamp) + "]";
}

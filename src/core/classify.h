#pragma once

#include "core/midi_event.h"

#include <string>

// Message code sets used to tell buttons from faders.
constexpr int MIDI_NOTE_OFF = 8;
constexpr int MIDI_NOTE_ON = 9;
constexpr int MIDI_CONTROL_CHANGE = 11;

bool is_press_message(int message);   // note-off or note-on
bool is_change_message(int message);  // control change
bool is_press_value(int value);       // 0 or 127
bool is_real_time_status(int status); // 0xF8 to 0xFF: clock, active sensing, ...

constexpr int MIDI_SYSEX = 0xF0;
constexpr int MIDI_END_OF_SYSEX = 0xF7;

// Message, channel, note and value of the previous event; message 0 when
// there is nothing to pair the next event with. Also what is known of a
// system-exclusive message still coming: PortMidi hands one over in words of
// four bytes, over as many reads and ticks as it takes.
struct PreviousMidiKey
{
    int message = 0;
    int channel = 0;
    int note = 0;
    int value = 0;
    bool in_sysex = false;
    int sysex_bytes = 0;  // so far, F0 included

    bool operator==(const PreviousMidiKey& other) const;
    bool operator!=(const PreviousMidiKey& other) const { return !(*this == other); }
};

struct Classification
{
    enum class Outcome
    {
        Nothing,        // remembered only
        KeyUse,         // channel/note/message_kind below are set
        NotProcessable  // a 0/127 flip on a message that is neither note nor CC
    };

    // Why an event taught nothing (Outcome::Nothing).
    enum class Idle
    {
        RealTime,     // neither classified nor remembered
        FirstOfPair,  // another control, or none, came before it
        Unchanged,    // the same control with the same value as before
        System,       // system exclusive or common: never a control, and
                      // the next event pairs with nothing
    };

    Outcome outcome = Outcome::Nothing;
    Idle idle = Idle::FirstOfPair;
    int channel = 0;
    int note = 0;
    int message_kind = 0;
    // A word of a system-exclusive message (Idle::System): its bytes so far,
    // F0 and F7 included, or 0 when its start was not seen; and whether the
    // message ended with it.
    bool sysex = false;
    int sysex_bytes = 0;
    bool sysex_ended = false;
};

// Classifies one event against the previous one and then remembers it.
// System real-time events are neither classified nor remembered; a
// system-exclusive message, however many words it takes, and a system common
// message each count as one event that pairs with nothing.
Classification classify_event(const MidiEvent& event, PreviousMidiKey& previous);

// "[[status, data1, data2, data3], timestamp]"
std::string format_raw_event(const MidiEvent& event);

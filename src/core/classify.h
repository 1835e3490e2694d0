#pragma once

#include "core/midi_event.h"

#include <array>
#include <string>

// Message code sets used to tell buttons from faders.
constexpr int MIDI_NOTE_OFF = 8;
constexpr int MIDI_NOTE_ON = 9;
constexpr int MIDI_CONTROL_CHANGE = 11;

bool is_press_message(int message);   // note-off or note-on
bool is_change_message(int message);  // control change
bool is_press_value(int value);       // 0 or 127
bool is_real_time_status(int status); // 0xF8 to 0xFF: clock, active sensing, ...

// message, channel, note and value of the previous event
using PreviousMidiKey = std::array<int, 4>;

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
    };

    Outcome outcome = Outcome::Nothing;
    Idle idle = Idle::FirstOfPair;
    int channel = 0;
    int note = 0;
    int message_kind = 0;
};

// Classifies one event against the previous one and then remembers it.
// System real-time events are neither classified nor remembered.
Classification classify_event(const MidiEvent& event, PreviousMidiKey& previous);

// "[[status, data1, data2, data3], timestamp]"
std::string format_raw_event(const MidiEvent& event);

#pragma once

#include <cstdint>

// One MIDI event as read from an input: the four bytes of the message and
// the time stamp, both only printed for an event that cannot be classified.
struct MidiEvent
{
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    int data3 = 0;
    std::int32_t timestamp = 0;
};

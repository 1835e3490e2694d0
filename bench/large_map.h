#pragma once

#include "core/midi_key.h"

// The benchmarks' large map: a button and a fader on every note of all 16
// channels, 4,096 entries. The buttons take every button message kind in
// turn; every control a controller can teach is in it.
constexpr int LARGE_MAP_CHANNELS = 16;
constexpr int LARGE_MAP_NOTES = 128;
constexpr int LARGE_MAP_ENTRIES = LARGE_MAP_CHANNELS * LARGE_MAP_NOTES * 2;

// Faders read from a file carry message kind press; learned ones carry the
// fader kind.
enum class FaderOrigin
{
    File,
    Learned
};

// In the order the map keeps: each note's button before its fader.
MidiKeyList make_large_map(FaderOrigin faders);

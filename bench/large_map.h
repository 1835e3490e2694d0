#pragma once

#include "core/midi_key.h"

// The benchmarks' large map: 16 channels x 128 notes, buttons on even notes
// (with every button message kind) and faders on odd ones.
constexpr int LARGE_MAP_CHANNELS = 16;
constexpr int LARGE_MAP_NOTES = 128;

// Faders read from a file carry message kind press; learned ones carry the
// fader kind.
enum class FaderOrigin
{
    File,
    Learned
};

MidiKeyList make_large_map(FaderOrigin faders);

#pragma once

#include "core/classify.h"
#include "core/map_document.h"

// What one MIDI event did: how it was classified against the one before and,
// when that makes a key use, what the use did to the map.
struct Learned
{
    Classification classification;
    KeyUse use;
};

// Classifies the event against `previous`, which it then remembers, and uses
// the control it recognises. A control whose bytes are out of range (a stray
// data byte above 127) is not used; `use` then says why.
Learned learn_event(MapDocument& document, PreviousMidiKey& previous, const MidiEvent& event);

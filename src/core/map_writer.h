#pragma once

#include "core/midi_key.h"

#include <string>

// The first line of every map file, newline included.
extern const char* const XML_HEADING;

// The whole text of a map file for the entries: the heading and the MIDIMAP
// tree with one tab of indentation per level and a newline after every line.
// Entries of a kind other than button, fader or encoder are not written.
std::string create_xml(const MidiKeyList& midi_keys);

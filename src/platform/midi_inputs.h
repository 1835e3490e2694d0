#pragma once

#include <optional>
#include <string>

// The MIDI inputs the system itself lists, read without PortMidi, which sees
// a new device only after a rescan that closes every open input: a text that
// changes when an input is plugged in or out. nullopt when the system cannot
// tell (Linux without the ALSA sequencer's list in /proc).
std::optional<std::string> system_midi_inputs();

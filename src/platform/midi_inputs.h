#pragma once

#include <optional>
#include <string>

// The MIDI inputs the system itself lists, read without PortMidi, which sees
// a new device only after a rescan that closes every open input: a text that
// changes when an input is plugged in or out; empty while the system has no
// MIDI service to list any (Linux without the ALSA sequencer's device).
// nullopt when the system cannot tell (Linux without the sequencer's list in
// /proc).
std::optional<std::string> system_midi_inputs();

// Keeps what the system's MIDI layer would print on standard error for the
// library (on Linux ALSA's "open /dev/snd/seq failed", at every start of
// PortMidi on a machine without an ALSA sequencer) for midi_system_problem()
// instead. Call before the library starts; calling again does no harm.
void keep_midi_system_quiet();

// What the system's MIDI layer last complained of since the call before,
// in its words ("open /dev/snd/seq failed: No such file or directory"), or
// empty; the complaint is then forgotten.
std::string take_midi_system_problem();

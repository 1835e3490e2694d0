#pragma once

#include "core/learning.h"
#include "core/midi_event.h"

#include <string>

class MidiKey;

// What a MIDI message is, in words, with channels counted from 1 as
// controllers and their manuals count them: "Note On ch 1, note 36,
// velocity 127", "Control Change ch 3, controller 7 = 64", "Clock".
std::string describe_message(const MidiEvent& event);

// A note's musical name as octave and pitch, "2/C" for 36 and "-1/C#" for 1;
// any int, as a map file may hold, has one.
std::string note_name(int note);

// An action as the action chooser's search knows it, without its kind's
// prefix: "GO1" for "BUTTON_GO1", "PLAYBACK_2" for "FADER_PLAYBACK_2".
std::string short_action(const std::string& action);

// The message and what learning made of it, as one line (UTF-8):
// "Note On ch 1, note 36, velocity 127 → Button 0/36 GO1". `entry` is the
// entry the message selected or added, or nullptr when it used none.
std::string describe_learning(const MidiEvent& event, const Learned& learned, const MidiKey* entry);

/*
 * Checks the one-line text that tells the user what a MIDI message did to the map. last_described
 * replays a sequence of events through learn_event on a fresh document and returns what
 * describe_learning says of the last one. The same table is run twice, once for the exact wording
 * and once with a marking translator to see that each line is a single translated text. The last
 * test covers short_action, which trims action names.
 */
#include "core/learning.h"
#include "core/midi_text.h"
#include "support/marking_translator.h"
#include "support/scripted_midi_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// What the activity line says of the last of `events`, learned into a map
// that starts with one entry per `actions` (buttons 0/36, 0/37, ... unless
// the action is a fader's).
std::string last_described(const std::vector<MidiEvent>& events,
                           const std::vector<std::string>& actions = {})
{
    MapDocument document;
    MidiKeyList entries;
    // Counts up for each action whatever its kind, so with {"BUTTON_DBO", "FADER_PLAYBACK_2"} the
    // fader sits at 0/37, which is the controller its case sends.
    int note = 36;
    for ( const std::string& action : actions )
    {
        // rfind with position 0 can match only at the start, so this is a prefix test. An empty
        // action fails it and makes a button entry.
        const bool fader = action.rfind("FADER_", 0) == 0;
        auto entry = new_mkey(0, note++, fader ? MESSAGE_FADER : MESSAGE_PRESS);
        entry->action = action;
        entries.push_back(std::move(entry));
    }
    document.replace(std::move(entries), "");

    // Lives across the whole loop, because learning needs two messages from the same control and
    // compares each with the one before. Resetting it for each event would leave every message the
    // first of a pair.
    PreviousMidiKey previous{};
    std::string text;
    for ( const MidiEvent& event : events )
    {
        const Learned learned = learn_event(document, previous, event);
        // The row means something only when the outcome is not Invalid; otherwise there is no
        // entry to describe. It is looked up after learn_event, so an entry just added is found,
        // and used at once, before the next event can change the document.
        const MidiKey* entry = learned.use.outcome == KeyUse::Outcome::Invalid
                                   ? nullptr
                                   : &document.entry(learned.use.row);
        // Overwritten on each pass: earlier events only set the scene, and no events at all give
        // an empty string.
        text = describe_learning(event, learned, entry);
    }
    return text;
}

struct ActivityCase
{
    const char* name;
    // The values decide the kind learned: a note going from 127 to 0 makes a button, from 90 to 0
    // a fader. Two equal values teach nothing. Where raw bytes go through portmidi_events, a clock
    // byte inside a system-exclusive message is an event of its own: 15 bytes with one 0xF8 among
    // them count as 14.
    std::vector<MidiEvent> events;
    std::vector<std::string> actions;
    // Channels count from 1 in the message part but from 0 in the entry: control_change(2, 7, 64)
    // reads "ch 3" and then "Fader 2/7". Two data bytes combine with the low one first, 7 bits
    // each: pitch bend bytes 0 and 65 give 65 * 128 = 8320, and song position bytes 5 and 1 give
    // 133.
    std::string text;
};

// Each message of a kind the activity line tells apart, and what it says.
const ActivityCase ACTIVITY_CASES[] = {
    {"a known button, its action shortened", {note_on(0, 36, 127), note_off(0, 36, 0)},
     {"BUTTON_GO1"}, "Note Off ch 1, note 36, velocity 0 \xe2\x86\x92 Button 0/36 GO1"},
    {"a new fader, channels counted from 1 in the message",
     {control_change(2, 7, 63), control_change(2, 7, 64)}, {},
     "Control Change ch 3, controller 7 = 64 \xe2\x86\x92 new Fader 2/7 MASTER"},
    {"a fader's playback", {control_change(0, 37, 5), control_change(0, 37, 6)},
     {"BUTTON_DBO", "FADER_PLAYBACK_2"},
     "Control Change ch 1, controller 37 = 6 \xe2\x86\x92 Fader 0/37 PLAYBACK_2"},
    {"a value button", {note_on(15, 40, 127), note_on(15, 40, 0)}, {},
     "Note On ch 16, note 40, velocity 0 \xe2\x86\x92 new Button 15/40 DBO"},
    // The learning rule that makes a velocity-sensitive pad a fader.
    {"a soft pad", {note_on(9, 36, 90), note_on(9, 36, 0)}, {},
     "Note On ch 10, note 36, velocity 0 \xe2\x86\x92 new Fader 9/36 MASTER"},
    {"an entry without an action", {note_on(0, 36, 127), note_off(0, 36, 0)}, {""},
     "Note Off ch 1, note 36, velocity 0 \xe2\x86\x92 Button 0/36"},
    {"first of a pair", {note_on(0, 36, 127)}, {},
     "Note On ch 1, note 36, velocity 127: first of a pair: use the control again"},
    {"another control breaks the pair", {note_on(0, 36, 127), control_change(0, 7, 3)}, {},
     "Control Change ch 1, controller 7 = 3: first of a pair: use the control again"},
    {"the same value again", {control_change(0, 7, 64), control_change(0, 7, 64)}, {},
     "Control Change ch 1, controller 7 = 64: same value as the message before, nothing "
     "learned"},
    {"clock", {note_on(0, 36, 127), midi_event(0xF8, 0, 0)}, {},
     "Clock: not used for learning"},
    {"active sensing", {midi_event(0xFE, 0, 0)}, {}, "Active Sensing: not used for learning"},
    {"start", {midi_event(0xFA, 0, 0)}, {}, "Start: not used for learning"},
    {"program change", {midi_event(0xC0, 5, 0), midi_event(0xC0, 5, 0)}, {},
     "Program Change ch 1, program 5: not learnable"},
    {"channel pressure", {midi_event(0xD3, 40, 0)}, {},
     "Channel Pressure ch 4, pressure 40: not learnable"},
    {"song select", {midi_event(0xF3, 2, 0)}, {}, "Song Select 2: not learnable"},
    {"pitch bend flick", {midi_event(0xE0, 0, 127), midi_event(0xE0, 0, 0)}, {},
     "Pitch Bend ch 1, value 0: only 0 and 127, and neither a note nor a control change: "
     "not learnable"},
    {"pitch bend moved", {midi_event(0xE1, 0, 64), midi_event(0xE1, 0, 65)}, {},
     "Pitch Bend ch 2, value 8320 \xe2\x86\x92 new Fader 1/0 MASTER"},
    {"poly pressure", {midi_event(0xA0, 36, 20)}, {},
     "Poly Pressure ch 1, note 36, pressure 20: first of a pair: use the control again"},
    // Only a device that sends broken bytes gives this.
    {"a data byte out of range", {note_on(0, 200, 127), note_off(0, 200, 0)}, {},
     "Note Off ch 1, note 200, velocity 0: a data byte above 127, not learned"},
    {"system exclusive, under way", {midi_event(0xF0, 0x7E, 0x7F)}, {},
     "System exclusive, 4 bytes so far: not learnable"},
    {"system exclusive, whole",
     portmidi_events({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF8, 0x00, 0x20, 0x6B, 0x02, 0x00, 0x04,
                      0x02, 0x16, 0xF7}),
     {}, "System exclusive, 14 bytes: not learnable"},
    {"the clock inside a system-exclusive message",
     portmidi_events({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF8}), {}, "Clock: not used for learning"},
    {"a piece of a long SysEx", {midi_event(0x12, 0x34, 0x56)}, {},
     "System exclusive data: not learnable"},
    {"song position", {midi_event(0xF2, 1, 2)}, {}, "Song Position 257: not learnable"},
    {"two song positions", {midi_event(0xF2, 5, 0), midi_event(0xF2, 5, 1)}, {},
     "Song Position 133: not learnable"},
    {"end of SysEx alone", {midi_event(0xF7, 0, 0)}, {}, "End of SysEx: not learnable"},
    // The rules take its low byte for a note.
    {"a pitch wheel moving its low byte",
     {midi_event(0xE0, 10, 64), midi_event(0xE0, 20, 65)}, {},
     "Pitch Bend ch 1, value 8340: first of a pair: a pitch wheel is learned only while its "
     "low byte stays the same; send it as a control change, or add it with Simulate Key"},
    {"undefined system message", {midi_event(0xF4, 0, 0)}, {},
     "Undefined message 0xF4: not learnable"},
};

} // namespace

TEST(ActivityText, WhatEachMessageDid)
{
    for ( const ActivityCase& c : ACTIVITY_CASES )
        EXPECT_EQ(last_described(c.events, c.actions), c.text) << c.name;
}

TEST(ActivityText, EveryLineIsOneTranslatedText)
{
    // Each line is a whole sentence of the catalogue, not English joined to
    // translated words; a message inside another's text is marked too.
    const MarkingTranslator translator;
    for ( const ActivityCase& c : ACTIVITY_CASES )
    {
        const std::string text = last_described(c.events, c.actions);
        EXPECT_TRUE(MarkingTranslator::marked(text)) << c.name << ": " << text;
        // Searching from index 1 skips the mark that opens the whole line, so a second one must
        // lie inside: the description of the message, translated by itself.
        EXPECT_NE(text.find(MarkingTranslator::OPEN, 1), std::string::npos) << c.name << ": " << text;
    }
    // The map's own words are never translated: the action keeps its name,
    // while the control's kind is the user's word.
    EXPECT_EQ(last_described({note_on(0, 36, 127), note_off(0, 36, 0)}, {"BUTTON_GO1"}),
              "\xe2\x9f\xa6\xe2\x9f\xa6Note Off ch 1, note 36, velocity 0\xe2\x9f\xa7 \xe2\x86\x92 "
              "\xe2\x9f\xa6" "control kind|Button\xe2\x9f\xa7 0/36 GO1\xe2\x9f\xa7");
}

TEST(ActivityText, ShortActions)
{
    // The cut falls after the first underscore, not the last, so FADER_PLAYBACK_12 keeps its
    // number as PLAYBACK_12. A name without an underscore is returned as it is.
    const struct
    {
        const char* action;
        const char* short_form;
    } cases[] = {
        {"BUTTON_GO1", "GO1"},
        {"FADER_PLAYBACK_12", "PLAYBACK_12"},
        {"FADER_MASTER", "MASTER"},
        {"ENCODER1", "ENCODER1"},
        // Nothing would be left: the name stays whole.
        {"BUTTON_", "BUTTON_"},
        {"", ""},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(short_action(c.action), c.short_form) << c.action;
}

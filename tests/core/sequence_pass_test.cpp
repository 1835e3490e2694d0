/*
 * Plays scripted touches on a SequencePass, which hands out the actions of a numbered series one
 * by one, and checks what that does to the map, the status text and the undo history. Each touch
 * takes the path of learning: the document finds or inserts the entry, then the pass is told of it
 * and may give it the next action. The pass and the document share the history, so undo, a save or
 * another map made on the document alone also changes what the pass can still do. The first test
 * is a table of short scripts; the others follow one longer course each.
 */
#include "core/map_document.h"
#include "core/map_writer.h"
#include "core/sequence_pass.h"
#include "support/mirror_view.h"
#include "support/recording_notifier.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A button read from a file with an action of its own, and a fader.
void start_map(MapDocument& document)
{
    MidiKeyList entries;
    entries.push_back(new_mkey(0, 5, MESSAGE_PRESS));
    entries.back()->action = "BUTTON_REC";
    // No action is set here, so the fader keeps the one it starts with, which the expected rows
    // show as FADER_MASTER.
    entries.push_back(new_mkey(0, 7, MESSAGE_FADER));
    // The list is moved into the document, so entries must not be used after this line.
    document.replace(std::move(entries), "");
}

// Joins the document's rows with ", ", so that the map of start_map() reads "0/5 BUTTON_REC, 0/7
// FADER_MASTER". One string comparison then covers the number of rows, their order and their
// actions.
std::string map_rows(const MapDocument& document)
{
    std::string text;
    for ( const std::string& row : MirrorView::rows_of(document) )
        text += (text.empty() ? "" : ", ") + row;
    return text;
}

// Plays "press 0/36" (a button's note), "move 0/7" (a fader), "skip",
// "back" and "end" on the pass, controls as learning uses them.
SequencePass::Touch play(MapDocument& document, SequencePass& pass, const std::string& step)
{
    // "press 0/36" is read as the verb "press", channel 0, the slash and note 36. After "skip",
    // "back" or "end" the read of the channel fails and the numbers stay 0, which does no harm
    // because those verbs don't use them.
    std::istringstream words(step);
    std::string verb;
    int channel = 0;
    int note = 0;
    char slash = 0;
    words >> verb >> channel >> slash >> note;
    if ( verb == "skip" )
        pass.skip();
    else if ( verb == "back" )
        pass.take_back();
    else if ( verb == "end" )
        pass.end();
    else
    {
        // Learning comes first, whether or not the pass still runs: the control gets its entry
        // here, and only then can the pass give it an action. That is why a touch after the end of
        // a pass still adds a row.
        const KeyUse use = document.new_midi_key_used(
            channel, note, verb == "move" ? MESSAGE_FADER : MESSAGE_PRESS);
        // EXPECT and not ASSERT, because a fatal assertion of GoogleTest needs a function
        // returning void.
        EXPECT_NE(use.outcome, KeyUse::Outcome::Invalid) << step;
        // The pass is told whether this touch inserted the entry, since taking it back differs:
        // "press 0/36", "back" removes 0/36 again, while "press 0/5", "back" keeps 0/5 and returns
        // it to BUTTON_REC. The row is used at once, before another insertion could shift it.
        return pass.touched(document.entry(use.row), use.outcome == KeyUse::Outcome::Inserted);
    }
    // Reached by the verbs that touch no control. The value says nothing about the pass then; the
    // one caller that looks at the result plays a press.
    return SequencePass::Touch::NotRunning;
}

} // namespace

// Each case starts from the map of start_map() and is judged after its last step only, by the
// rows, the status text and whether the pass still runs.
TEST(SequencePass, OutcomesOfTouchesSkipsAndTakeBacks)
{
    RecordingNotifier quiet;
    const struct
    {
        // The action the pass starts with. Its number need not be 1: from BUTTON_GO29 two touches
        // use up the series, which ends at BUTTON_GO30.
        const char* first;
        std::vector<std::string> steps;
        // The rows as map_rows() joins them, in the order of the list and not of the touches: in
        // the first case 0/36 was touched last and has BUTTON_GO3, yet it stands before 0/50 and
        // 0/51.
        const char* map;
        // What the last step left to be read. A newly learned button starts as BUTTON_DBO and a
        // fader as FADER_MASTER, hence "was BUTTON_DBO" after a first touch. Once the pass has
        // ended the text stays: in the BUTTON_GO29 case it still tells of 0/2 although 0/3 was
        // pressed after it.
        const char* status;
        // False once the series is used up or skipped to its end, after "end", and from the start
        // for an action that makes no series, such as ENCODER1.
        bool running;
    } cases[] = {
        // In the order touched, not the grid's.
        {"BUTTON_GO1",
         {"press 0/51", "press 0/50", "press 0/36"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO3, 0/50 BUTTON_GO2, 0/51 BUTTON_GO1",
         "Button 0/36 ← BUTTON_GO3, was BUTTON_DBO. Next: BUTTON_GO4. Touch a control; Space "
         "skips GO4, Backspace takes back the last, Escape ends",
         true},
        // A control already in the map.
        {"BUTTON_GO4",
         {"press 0/5"},
         "0/5 BUTTON_GO4, 0/7 FADER_MASTER",
         "Button 0/5 ← BUTTON_GO4, was BUTTON_REC. Next: BUTTON_GO5. Touch a control; Space "
         "skips GO5, Backspace takes back the last, Escape ends",
         true},
        // The other kind: learned, not given the action, which stays next.
        {"BUTTON_GO1",
         {"move 0/7"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Fader 0/7 is not a button: learned, not given BUTTON_GO1. Next: BUTTON_GO1. Touch a "
         "control; Space skips GO1, Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"move 0/8", "press 0/36"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/8 FADER_MASTER, 0/36 BUTTON_GO1",
         "Button 0/36 ← BUTTON_GO1, was BUTTON_DBO. Next: BUTTON_GO2. Touch a control; Space "
         "skips GO2, Backspace takes back the last, Escape ends",
         true},
        {"FADER_PLAYBACK_1",
         {"move 0/7", "press 0/5", "move 0/8"},
         "0/5 BUTTON_REC, 0/7 FADER_PLAYBACK_1, 0/8 FADER_PLAYBACK_2",
         "Fader 0/8 ← FADER_PLAYBACK_2, was FADER_MASTER. Next: FADER_PLAYBACK_3. Touch a "
         "control; Space skips PLAYBACK_3, Backspace takes back the last, Escape ends",
         true},
        {"FADER_PLAYBACK_1",
         {"press 0/5"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Button 0/5 is not a fader: learned, not given FADER_PLAYBACK_1. Next: "
         "FADER_PLAYBACK_1. Touch a control; Space skips PLAYBACK_1, Backspace takes back the "
         "last, Escape ends",
         true},
        // Twice in a row is one touch: a double press, a fader's stream.
        {"BUTTON_GO1",
         {"press 0/36", "press 0/36", "press 0/37"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO1, 0/37 BUTTON_GO2",
         "Button 0/37 ← BUTTON_GO2, was BUTTON_DBO. Next: BUTTON_GO3. Touch a control; Space "
         "skips GO3, Backspace takes back the last, Escape ends",
         true},
        {"FADER_PLAYBACK_1",
         {"move 0/7", "move 0/7", "move 0/7", "move 0/9"},
         "0/5 BUTTON_REC, 0/7 FADER_PLAYBACK_1, 0/9 FADER_PLAYBACK_2",
         "Fader 0/9 ← FADER_PLAYBACK_2, was FADER_MASTER. Next: FADER_PLAYBACK_3. Touch a "
         "control; Space skips PLAYBACK_3, Backspace takes back the last, Escape ends",
         true},
        // Not in a row, it takes the next action again.
        {"BUTTON_GO1",
         {"press 0/36", "press 0/37", "press 0/36"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO3, 0/37 BUTTON_GO2",
         "Button 0/36 ← BUTTON_GO3, was BUTTON_GO1. Next: BUTTON_GO4. Touch a control; Space "
         "skips GO4, Backspace takes back the last, Escape ends",
         true},
        // The series' end is said, and ends the pass: a touch after it only
        // learns.
        {"BUTTON_GO29",
         {"press 0/1", "press 0/2", "press 0/3"},
         "0/1 BUTTON_GO29, 0/2 BUTTON_GO30, 0/3 BUTTON_DBO, 0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Button 0/2 ← BUTTON_GO30, was BUTTON_DBO. The series ends at BUTTON_GO30. Assign in "
         "Sequence ended: BUTTON_GO29–BUTTON_GO30 given to 2 controls",
         false},
        {"BUTTON_EXECUTOR_01_05",
         {"press 0/1", "press 0/2", "press 0/3"},
         "0/1 BUTTON_EXECUTOR_01_05, 0/2 BUTTON_EXECUTOR_01_06, 0/3 BUTTON_EXECUTOR_02_01, "
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Button 0/3 ← BUTTON_EXECUTOR_02_01, was BUTTON_DBO. Next: BUTTON_EXECUTOR_02_02. "
         "Touch a control; Space skips EXECUTOR_02_02, Backspace takes back the last, Escape "
         "ends",
         true},
        // An action without a number is a series of one.
        {"BUTTON_REC",
         {"press 0/5"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Button 0/5 keeps BUTTON_REC. The series ends at BUTTON_REC. Assign in Sequence "
         "ended: BUTTON_REC given to 1 control",
         false},
        {"BUTTON_GO1",
         {"skip"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Skipped BUTTON_GO1. Next: BUTTON_GO2. Touch a control; Space skips GO2, Backspace "
         "takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"press 0/36", "skip", "press 0/37"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO1, 0/37 BUTTON_GO3",
         "Button 0/37 ← BUTTON_GO3, was BUTTON_DBO. Next: BUTTON_GO4. Touch a control; Space "
         "skips GO4, Backspace takes back the last, Escape ends",
         true},
        // A skip leaves the control touched before free to take the next.
        {"BUTTON_GO1",
         {"press 0/36", "skip", "press 0/36"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO3",
         "Button 0/36 ← BUTTON_GO3, was BUTTON_GO1. Next: BUTTON_GO4. Touch a control; Space "
         "skips GO4, Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO30",
         {"skip"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Skipped BUTTON_GO30. The series ends at BUTTON_GO30. Assign in Sequence ended: no "
         "action given",
         false},
        // Taking back a touch removes the control it learned, and its
        // action is next again.
        {"BUTTON_GO1",
         {"press 0/36", "press 0/37", "back"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO1",
         "Took back BUTTON_GO2 from Button 0/37. Next: BUTTON_GO2. Touch a control; Space skips "
         "GO2, Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"press 0/36", "press 0/37", "back", "press 0/37"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO1, 0/37 BUTTON_GO2",
         "Button 0/37 ← BUTTON_GO2, was BUTTON_DBO. Next: BUTTON_GO3. Touch a control; Space "
         "skips GO3, Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"press 0/5", "back"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Took back BUTTON_GO1 from Button 0/5. Next: BUTTON_GO1. Touch a control; Space skips "
         "GO1, Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"press 0/36", "press 0/37", "back", "back"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Took back BUTTON_GO1 from Button 0/36. Next: BUTTON_GO1. Touch a control; Space skips "
         "GO1, Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"press 0/36", "skip", "back", "press 0/37"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO1, 0/37 BUTTON_GO2",
         "Button 0/37 ← BUTTON_GO2, was BUTTON_DBO. Next: BUTTON_GO3. Touch a control; Space "
         "skips GO3, Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"skip", "back"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Took back skipping BUTTON_GO1. Next: BUTTON_GO1. Touch a control; Space skips GO1, "
         "Backspace takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"move 0/8", "back"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Took back Fader 0/8. Next: BUTTON_GO1. Touch a control; Space skips GO1, Backspace "
         "takes back the last, Escape ends",
         true},
        {"BUTTON_GO1",
         {"back"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER",
         "Nothing to take back. Next: BUTTON_GO1. Touch a control; Space skips GO1, Backspace "
         "takes back the last, Escape ends",
         true},
        // Escape ends it; later touches only learn.
        {"BUTTON_GO1",
         {"press 0/36", "press 0/37", "end", "press 0/38"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_GO1, 0/37 BUTTON_GO2, 0/38 BUTTON_DBO",
         "Button 0/37 ← BUTTON_GO2, was BUTTON_DBO. Assign in Sequence ended: "
         "BUTTON_GO1–BUTTON_GO2 given to 2 controls",
         false},
        // Only a button or fader action starts a series.
        {"ENCODER1",
         {"press 0/36"},
         "0/5 BUTTON_REC, 0/7 FADER_MASTER, 0/36 BUTTON_DBO",
         "Assign in Sequence ended: no action given",
         false},
    };
    for ( const auto& c : cases )
    {
        // Names the case in a failure by its script, for example "BUTTON_GO1; press 0/36; back".
        std::string trace = c.first;
        for ( const std::string& step : c.steps )
            trace += "; " + step;
        SCOPED_TRACE(trace);
        // Everything is new for each case, so no history or touch carries over. The view and the
        // pass are built on the document, which is declared first and therefore destroyed last.
        MapDocument document;
        start_map(document);
        MirrorView view(document);
        SequencePass pass(document, c.first);
        // The result of each touch is not looked at here; the rows and the status after the last
        // step show what it did.
        for ( const std::string& step : c.steps )
            play(document, pass, step);
        EXPECT_EQ(map_rows(document), c.map);
        EXPECT_EQ(pass.status(), c.status);
        EXPECT_EQ(pass.running(), c.running);
    }
}

// Sixteen pads, bottom row first, from a new map: one step of the history,
// named after its actions, which takes the map back as it was.
TEST(SequencePass, TheWholePassIsOneStep)
{
    MapDocument document;
    document.new_map();
    // The map's XML serves as a snapshot: comparing it later covers whatever the writer puts out,
    // not just the actions.
    const std::string empty = create_xml(document.midi_keys());
    MirrorView view(document);

    SequencePass pass(document, "BUTTON_GO1");
    // Starting a pass changes nothing in the map, so it must not leave an empty step in the
    // history.
    EXPECT_FALSE(document.can_undo());
    // Four rows of four notes, each row rising while the rows go down. Note 48 gets BUTTON_GO1, 51
    // gets BUTTON_GO4, 44 gets BUTTON_GO5 and 39 gets BUTTON_GO16, so the touches and the sorted
    // list disagree on purpose.
    const int order[] = {48, 49, 50, 51, 44, 45, 46, 47, 40, 41, 42, 43, 36, 37, 38, 39};
    for ( const int note : order )
        play(document, pass, "press 0/" + std::to_string(note));
    for ( int i = 0; i < 16; ++i )
    {
        // The row is looked up by note, because the place of a control in the list is not its
        // place in the order of touches: order[12] is note 36, the lowest of all, with
        // BUTTON_GO13.
        const int row = document.get_midi_key(0, order[i], MESSAGE_PRESS);
        // Fatal, so that a control that was not found stops the test before its row is used as an
        // index.
        ASSERT_GE(row, 0);
        EXPECT_EQ(document.entry(row).action, "BUTTON_GO" + std::to_string(i + 1)) << order[i];
    }
    // Asked before end(): the step is already in the history while the pass runs, and its name
    // reaches from the first action given to the latest.
    EXPECT_EQ(document.undo_name(), "Assign BUTTON_GO1–BUTTON_GO16");
    pass.end();
    const std::string mapped = create_xml(document.midi_keys());
    EXPECT_TRUE(document.modified());

    // One undo takes back all sixteen touches, the controls they learned as well as their actions.
    // Nothing is left to undo after it, and the map counts as unmodified again, as it did after
    // new_map().
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(create_xml(document.midi_keys()), empty);
    EXPECT_FALSE(document.can_undo());
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.redo_name(), "Assign BUTTON_GO1–BUTTON_GO16");
    // Redo must bring back the actions too, not only the learned controls, hence the comparison
    // with the full XML.
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(create_xml(document.midi_keys()), mapped);
}

// The pass is not told of these changes by the test. It has to notice them through the document,
// stop running, and leave later touches to plain learning.
TEST(SequencePass, UndoAndAnotherMapEndThePass)
{
    RecordingNotifier quiet;
    TemporaryFolder folder;
    const std::string file = folder.path("pads.cvmidi");
    const struct
    {
        const char* what;
        // A std::function, because the load case captures the file's path while the others capture
        // nothing.
        std::function<void(MapDocument&)> act;
    } cases[] = {
        {"undo", [](MapDocument& d) { d.undo(); }},
        {"new", [](MapDocument& d) { d.new_map(); }},
        {"load", [&](MapDocument& d) {
             // Saved first, so that there is a file to load, holding the map with the two touches
             // in it.
             d.save(file);
             d.load(file);
         }},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.what);
        MapDocument document;
        start_map(document);
        const std::string before = create_xml(document.midi_keys());
        MirrorView view(document);
        SequencePass pass(document, "BUTTON_GO1");
        play(document, pass, "press 0/36");
        // One touch of each sort: 0/36 is inserted, while 0/5 was in the map and loses BUTTON_REC
        // to BUTTON_GO2. Undo has to remove the first and restore the second to match the
        // snapshot.
        play(document, pass, "press 0/5");
        c.act(document);
        EXPECT_FALSE(pass.running());
        // Compared as strings, since == on two char pointers would compare addresses. Only undo
        // leaves a step to redo that is the pass's own.
        if ( std::string(c.what) == "undo" )
        {
            // The pass so far, as one step.
            EXPECT_EQ(create_xml(document.midi_keys()), before);
            EXPECT_EQ(document.redo_name(), "Assign BUTTON_GO1–BUTTON_GO2");
        }
        // 0/37 is in none of the three maps at this point, so the touch inserts it. It must come
        // out with the action of a newly learned button and not with BUTTON_GO3, which would have
        // been next.
        EXPECT_EQ(play(document, pass, "press 0/37"), SequencePass::Touch::NotRunning);
        EXPECT_EQ(document.entry(document.get_midi_key(0, 37, MESSAGE_PRESS)).action,
                  "BUTTON_DBO");
    }
}

// A save during the pass keeps what it saved: the touches before it are a
// step of their own, which Backspace no longer reaches.
TEST(SequencePass, ASaveDuringThePassClosesItsStep)
{
    RecordingNotifier quiet;
    TemporaryFolder folder;
    MapDocument document;
    start_map(document);
    const std::string start = create_xml(document.midi_keys());
    MirrorView view(document);
    SequencePass pass(document, "BUTTON_GO1");
    play(document, pass, "press 0/36");
    // The step with 0/36 is closed here. Were the next touch merged into it, the saved state would
    // be gone from the history and undo could not stop there.
    document.save(folder.path("pads.cvmidi"));
    const std::string saved = create_xml(document.midi_keys());
    EXPECT_FALSE(document.modified());

    play(document, pass, "press 0/37");
    EXPECT_TRUE(document.modified());
    // Takes back 0/37 alone. The map is then exactly what was saved, so it counts as unmodified.
    EXPECT_TRUE(pass.take_back());
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(create_xml(document.midi_keys()), saved);

    // The touch before this one lies behind the save. The call reports failure, leaves the map
    // alone and says in the status that Undo is the way; the pass goes on with BUTTON_GO2 as its
    // next action.
    EXPECT_FALSE(pass.take_back());
    EXPECT_EQ(pass.status(),
              "The map was saved since Button 0/36; Undo takes it back. Next: BUTTON_GO2. Touch "
              "a control; Space skips GO2, Backspace takes back the last, Escape ends");
    EXPECT_EQ(create_xml(document.midi_keys()), saved);
    EXPECT_TRUE(pass.running());

    // Undo does reach behind the save: it takes back the step with 0/36, and that ends the pass as
    // any undo does.
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(create_xml(document.midi_keys()), start);
    EXPECT_FALSE(pass.running());
}

// A message kind changed from the key panel leaves the list out of order, and
// the first control learned sorts it: undoing the pass puts every entry back
// where it stood, and a view that follows the reported rows shows it so.
TEST(SequencePass, UndoingAPassThatSortedTheListReportsEveryMovedRow)
{
    MapDocument document;
    // Two entries share 0/5 and the same kind at first, which learning would not produce, as it
    // finds the existing entry.
    MidiKeyList entries;
    for ( const int note : {5, 5, 9} )
        entries.push_back(new_mkey(0, note, MESSAGE_PRESS));
    // Told apart in the view by their actions.
    entries[0]->action = "BUTTON_REC";
    document.replace(std::move(entries), "");
    // Changes the kind in place without sorting. Row 0 is now a MESSAGE_CHANGE standing before a
    // MESSAGE_PRESS of the same 0/5, while the sorted order has them the other way round.
    document.set_midi_message(0, MESSAGE_CHANGE);
    // Addresses and not rows, since rows shift when the list is sorted. They also show that undo
    // puts back the same objects and not equal copies.
    const std::vector<const MidiKey*> before = {&document.entry(0), &document.entry(1),
                                                &document.entry(2)};
    // Made after the change of kind, so it starts from the unsorted list and has to follow the
    // sorting and its undoing from there.
    MirrorView view(document);

    SequencePass pass(document, "BUTTON_GO1");
    // Inserts 0/1, which sorts the list; 0/9 below is already there and only gets its action.
    play(document, pass, "press 0/1");
    play(document, pass, "press 0/9");
    pass.end();
    EXPECT_EQ(map_rows(document), "0/1 BUTTON_GO1, 0/5 BUTTON_DBO, 0/5 BUTTON_REC, 0/9 BUTTON_GO2");
    // Sorted: the button whose kind was changed went after the other.
    ASSERT_EQ(&document.entry(2), before[0]);

    ASSERT_TRUE(document.undo());
    // Fatal, because the loop reads three rows. The learned 0/1 must be gone again.
    ASSERT_EQ(document.size(), 3);
    for ( int i = 0; i < 3; ++i )
        EXPECT_EQ(&document.entry(i), before[i]) << i;
    // Redo has to sort again as well as insert, giving the rows seen at the end of the pass.
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(map_rows(document), "0/1 BUTTON_GO1, 0/5 BUTTON_DBO, 0/5 BUTTON_REC, 0/9 BUTTON_GO2");
}

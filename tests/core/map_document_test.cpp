/*
 * Drives a MapDocument through learning, direct edits, files and undo, and checks its entries, its
 * selection, its saved or unsaved state and what its listeners are told. Events reach it through
 * learn_event, which classifies them and hands a recognised key to the document; other tests call
 * the document directly. RecordingListener collects the change reports and RecordingNotifier the
 * messages to the user, so each must exist before the call it watches. The undo and counting tests
 * run long random sequences and compare the document with texts or counts worked out independently
 * after each change.
 */
#include "core/actions.h"
#include "core/learning.h"
#include "core/map_document.h"
#include "core/map_reader.h"
#include "core/map_writer.h"
#include "core/shared_actions.h"
#include "platform/native_path.h"
#include "support/files.h"
#include "support/map_text.h"
#include "support/recording_notifier.h"
#include "support/scripted_midi_device.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{

// Two statuses beside notes and control changes: pitch bend can move a fader, here on channel 0,
// while song select belongs to no channel and serves to break a pair.
constexpr int PITCH_BEND = 0xE0;
constexpr int SONG_SELECT = 0xF3;

// Entries as "channel/note/kind" texts.
std::vector<std::string> entries(const MapDocument& document)
{
    std::vector<std::string> texts;
    for ( const auto& entry : document.midi_keys() )
    {
        // The channel is kept in the field named octave, as it is in the octave attribute of the
        // map file.
        texts.push_back(std::to_string(entry->octave) + "/" + std::to_string(entry->note) + "/"
                        + std::to_string(entry->midi_message));
    }
    return texts;
}

// Entries from "channel/note/kind" triples, as a map file would give them.
MidiKeyList make_entries(const std::vector<std::array<int, 3>>& triples)
{
    // The entries stay in the order given. Where a test needs a sorted list it gives them sorted
    // or relies on the document to do it.
    MidiKeyList list;
    for ( const auto& values : triples )
        list.push_back(new_mkey(values[0], values[1], values[2]));
    return list;
}

// Records what the document reports.
class RecordingListener : public MapDocumentListener
{
public:
    // Registers itself, so only changes made after this point are recorded. Tests therefore create
    // it after they have set up the map and the selection.
    explicit RecordingListener(MapDocument& document) : m_document(document)
    {
        m_document.add_listener(*this);
    }
    // The document must outlive the listener, which takes itself off its list here. Declaring the
    // listener after the document is enough, as locals are destroyed in reverse order.
    ~RecordingListener() { m_document.remove_listener(*this); }

    // Keeps a copy of each report in order of arrival; tests clear the list to watch the next
    // operation alone.
    void map_changed(const MapChange& change) override { changes.push_back(change); }

    std::vector<MapChange> changes;

private:
    MapDocument& m_document;
};

std::string outcome_text(const KeyUse& use)
{
    switch ( use.outcome )
    {
        // The problem is a C string that may be null, and a std::string must not be built from a
        // null pointer, so a fallback text stands in for it.
        case KeyUse::Outcome::Invalid: return use.problem ? use.problem : "invalid";
        case KeyUse::Outcome::Selected: return "selected " + std::to_string(use.row);
        case KeyUse::Outcome::Inserted: return "inserted " + std::to_string(use.row);
    }
    return "?";
}

} // namespace

// Covers the whole way from raw events to entries: which pairs become a key use, whether that
// inserts or selects, and where the selection ends. The numbers in the entry texts are channel,
// note and message kind, with 0 to 2 for press, value and change and 4 for a fader.
TEST(MapDocumentLearning, EventSequences)
{
    // Each sequence starts from its map with nothing remembered; "-" is an
    // event that used no key.
    const struct
    {
        const char* name;
        std::vector<std::array<int, 3>> start;
        std::vector<MidiEvent> events;
        std::vector<std::string> entries;
        int selected;
        // Only the last key use is kept. For a fader moved, a button pressed and the fader moved
        // again, the fader goes in at row 1, the button pushes it to row 2, and the last use is
        // "selected 2".
        std::string last;
    } cases[] = {
        {"note press", {{0, 0, 0}}, press(0, 36), {"0/0/0", "0/36/0"}, 1, "inserted 1"},
        {"velocities do not matter when the message flips", {{0, 0, 0}},
         {note_on(0, 36, 100), note_off(0, 36, 64)}, {"0/0/0", "0/36/0"}, 1, "inserted 1"},
        {"note value flip", {{0, 0, 0}}, {note_on(0, 36, 127), note_on(0, 36, 0)},
         {"0/0/0", "0/36/1"}, 1, "inserted 1"},
        {"control change flip", {{0, 0, 0}}, {control_change(1, 7, 127), control_change(1, 7, 0)},
         {"0/0/0", "1/7/2"}, 1, "inserted 1"},
        {"control change movement", {{0, 0, 0}}, move(0, 7), {"0/0/0", "0/7/4"}, 1,
         "inserted 1"},
        {"velocity-sensitive note is a fader", {{0, 0, 0}},
         {note_on(0, 36, 100), note_on(0, 36, 0)}, {"0/0/0", "0/36/4"}, 1, "inserted 1"},
        // On the default button's channel and note: a fader is a control of its own.
        {"pitch bend movement", {{0, 0, 0}},
         {midi_event(PITCH_BEND, 0, 64), midi_event(PITCH_BEND, 0, 65)}, {"0/0/0", "0/0/4"}, 1,
         "inserted 1"},
        {"pitch bend flip is not processable", {{0, 0, 0}},
         {midi_event(PITCH_BEND, 0, 127), midi_event(PITCH_BEND, 0, 0)}, {"0/0/0"}, 0, "-"},
        {"press of a known button selects it", {{0, 5, 0}, {0, 36, 0}, {0, 40, 0}},
         press(0, 36), {"0/5/0", "0/36/0", "0/40/0"}, 1, "selected 1"},
        {"first event only remembered", {{0, 0, 0}}, {note_on(0, 36, 127)}, {"0/0/0"}, 0, "-"},
        {"two controls alternately", {{0, 0, 0}},
         {note_on(0, 36, 127), note_on(0, 37, 127), note_off(0, 36, 0), note_off(0, 37, 0)},
         {"0/0/0"}, 0, "-"},
        {"a system message between breaks the pair", {{0, 0, 0}},
         {note_on(0, 36, 127), midi_event(SONG_SELECT, 0, 0), note_off(0, 36, 0)}, {"0/0/0"}, 0,
         "-"},
        // A stray data byte above 127: the control cannot be used.
        {"bytes out of range", {{0, 0, 0}},
         {midi_event(0x90, 200, 127), midi_event(0x80, 200, 0)}, {"0/0/0"}, 0,
         "Error midi note must be between 0-127 "},
        {"fader moved again selects it", {{0, 0, 0}}, move(0, 7) + press(0, 1) + move(0, 7),
         {"0/0/0", "0/1/0", "0/7/4"}, 2, "selected 2"},
        {"fader after a button of its channel and note", {{1, 4, 0}}, move(1, 4),
         {"1/4/0", "1/4/4"}, 1, "inserted 1"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        MapDocument document;
        document.replace(make_entries(c.start), "");
        // Zeroed for each case, so the first event has no partner and is only remembered.
        PreviousMidiKey previous{};
        std::string last = "-";
        for ( const MidiEvent& event : c.events )
        {
            const Learned learned = learn_event(document, previous, event);
            // The key use means something only when the classifier found one; for other events the
            // text of the last real use must stay.
            if ( learned.classification.outcome == Classification::Outcome::KeyUse )
                last = outcome_text(learned.use);
        }
        EXPECT_EQ(entries(document), c.entries);
        EXPECT_EQ(document.selected_mkey(), c.selected);
        EXPECT_EQ(last, c.last);
    }
}

TEST(MapDocumentLearning, NewEntriesAreDefaultsOfTheirKind)
{
    MapDocument document;
    document.new_map();
    PreviousMidiKey previous{};
    // The two controls differ in note, so the change from one to the other pairs nothing and
    // exactly two key uses come out.
    for ( const MidiEvent& event : press(0, 36) + move(0, 7) )
        learn_event(document, previous, event);

    // Rows follow the sort order of channel, note and kind, not the order of learning: the fader
    // on note 7 was learned last but stands before the button on note 36.
    ASSERT_EQ(entries(document), std::vector<std::string>({"0/0/0", "0/7/4", "0/36/0"}));
    EXPECT_EQ(document.entry(1).object_type, MIDI_FADER);
    EXPECT_EQ(document.entry(1).action, "FADER_MASTER");
    EXPECT_EQ(document.entry(2).object_type, MIDI_BUTTON);
    EXPECT_EQ(document.entry(2).action, "BUTTON_DBO");
}

namespace
{

// A map as the program saves it: a button and a fader on one channel and
// note, and a fader of its own.
const std::string SAVED_MAP = map_text(
    "\t\t<BUTTON octave=\"2\" note=\"40\" on_press=\"False\" on_release=\"True\" "
    "action=\"BUTTON_GO1\"/>\n",
    "\t\t<FADER octave=\"2\" note=\"40\" playback_number=\"12\"/>\n"
    "\t\t<FADER octave=\"2\" note=\"41\" playback_number=\"0\" master=\"True\"/>\n",
    "");

} // namespace

// Reopened to be finished, a map's faders are found by moving them, as the
// faders learned in it were: no second entry, and a save writes the same file.
TEST(MapDocumentLearning, FaderFromAFileIsFoundByMovingIt)
{
    // The folder is removed with this object, so it has to live until the saved file has been read
    // back at the end.
    TemporaryFolder folder;
    const std::string map = folder.path("show.cvmidi");
    write_plain_file(map, SAVED_MAP);
    MapDocument document;
    document.load(map);
    ASSERT_EQ(entries(document), std::vector<std::string>({"2/40/0", "2/40/4", "2/41/4"}));
    // Entries are told apart by address from here on. The button and the fader share channel and
    // note, and a replaced entry with the same values would pass a comparison by content.
    const MidiKey* button = &document.entry(0);
    const MidiKey* fader = &document.entry(1);
    // One memory serves all steps, as in a running session. The first event of a step may
    // therefore pair with the last of the step before; what is compared is the selection after the
    // step's last event.
    PreviousMidiKey previous{};

    // The far movement goes 0, 64, 127, so neither pair in it is the jump between 0 and 127 that
    // would make it a button.
    const struct
    {
        const char* name;
        std::vector<MidiEvent> events;
        const MidiKey* selected;
    } steps[] = {
        {"the fader moved", move(2, 40), fader},
        {"the button pressed", press(2, 40), button},
        {"the fader moved far", {control_change(2, 40, 0), control_change(2, 40, 64),
                                 control_change(2, 40, 127)}, fader},
        {"the master fader moved", move(2, 41), &document.entry(2)},
    };
    for ( const auto& step : steps )
    {
        SCOPED_TRACE(step.name);
        for ( const MidiEvent& event : step.events )
            learn_event(document, previous, event);
        // The same three rows after each step prove that the controls were found and not added a
        // second time.
        EXPECT_EQ(entries(document), std::vector<std::string>({"2/40/0", "2/40/4", "2/41/4"}));
        EXPECT_EQ(&document.entry(document.selected_mkey()), step.selected);
    }
    // Selecting an entry is no change to the map, so a session that only found existing controls
    // leaves nothing to save.
    EXPECT_FALSE(document.modified());

    document.save(map);
    EXPECT_EQ(read_file(map), SAVED_MAP);
}

// A button pair on a loaded fader's channel and note is a control of its own,
// as it is beside a learned fader; and undoing it leaves the loaded map.
TEST(MapDocumentLearning, ButtonOnALoadedFadersKeyIsNew)
{
    TemporaryFolder folder;
    const std::string map = folder.path("faders.cvmidi");
    write_plain_file(map, "<MIDIMAP><FADERS><FADER octave=\"1\" note=\"7\" playback_number=\"3\"/>"
                          "</FADERS></MIDIMAP>");
    MapDocument document;
    document.load(map);
    // Taken from the writer and not from the file, because the short text written above is not in
    // the form the program saves.
    const std::string loaded = create_xml(document.midi_keys());
    PreviousMidiKey previous{};

    for ( const MidiEvent& event : press(1, 7) )
        learn_event(document, previous, event);
    // The button has kind 0 and the fader kind 4, so on equal channel and note the button sorts
    // first and takes row 0 from the fader.
    EXPECT_EQ(entries(document), std::vector<std::string>({"1/7/0", "1/7/4"}));
    EXPECT_EQ(document.selected_mkey(), 0);
    EXPECT_EQ(document.entry(0).object_type, MIDI_BUTTON);
    // The action comes from the playback number in the file, 3, and has moved to row 1 with its
    // entry.
    EXPECT_EQ(document.entry(1).action, "FADER_PLAYBACK_3");

    ASSERT_TRUE(document.undo());
    EXPECT_EQ(create_xml(document.midi_keys()), loaded);
    // After the undo the document is back at the state it was loaded in, and that counts as saved.
    EXPECT_FALSE(document.modified());
}

TEST(MapDocumentKeyUse, InvalidKeysChangeNothing)
{
    // The checks run in the order channel, note, kind, and the first failure is reported: 16/128/6
    // is wrong in all three and gives the channel's text.
    const struct
    {
        int channel;
        int note;
        int kind;
        const char* problem;
    } cases[] = {
        {16, 0, 0, "Error midi channel must be between 0-15 "},
        {-1, 0, 0, "Error midi channel must be between 0-15 "},
        {16, 128, 6, "Error midi channel must be between 0-15 "},
        {0, 128, 0, "Error midi note must be between 0-127 "},
        {15, -1, 6, "Error midi note must be between 0-127 "},
        {0, 0, 6, "Error data error "},
        {0, 0, -1, "Error data error "},
        // The limits themselves are valid.
        {15, 127, MESSAGE_ENCODER, nullptr},
        {0, 0, MESSAGE_PRESS, nullptr},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(testing::Message() << c.channel << "/" << c.note << "/" << c.kind);
        MapDocument document;
        document.replace(make_entries({{0, 1, 0}, {0, 2, 0}}), "");
        // Row 1 is selected so that a refused key which reset the selection to row 0 would show.
        document.select(1);
        RecordingListener listener(document);

        const KeyUse use = document.new_midi_key_used(c.channel, c.note, c.kind);

        if ( c.problem )
        {
            EXPECT_EQ(use.outcome, KeyUse::Outcome::Invalid);
            EXPECT_STREQ(use.problem, c.problem);
            // The check can also be asked for without a document, and must give the same text as a
            // real use of the key.
            EXPECT_STREQ(MapDocument::key_problem(c.channel, c.note, c.kind), c.problem);
            EXPECT_EQ(entries(document), std::vector<std::string>({"0/1/0", "0/2/0"}));
            EXPECT_EQ(document.selected_mkey(), 1);
            EXPECT_TRUE(listener.changes.empty());
            EXPECT_FALSE(document.modified());
        }
        else
        {
            EXPECT_EQ(use.outcome, KeyUse::Outcome::Inserted);
            // A null pointer is the answer for a key without a problem, so callers have to test it
            // before using it as text.
            EXPECT_EQ(MapDocument::key_problem(c.channel, c.note, c.kind), nullptr);
        }
    }
}

TEST(MapDocumentKeyUse, NewEntryGoesToItsSortedPlace)
{
    const struct
    {
        const char* name;
        std::array<int, 3> control;
        int row;
        std::vector<std::string> entries;
    } cases[] = {
        {"between", {1, 5, 0}, 2, {"0/10/0", "1/4/0", "1/5/0", "1/9/0"}},
        {"first", {0, 1, 0}, 0, {"0/1/0", "0/10/0", "1/4/0", "1/9/0"}},
        {"last", {15, 127, 0}, 3, {"0/10/0", "1/4/0", "1/9/0", "15/127/0"}},
        {"fader after the button of its channel and note", {1, 4, 4}, 2,
         {"0/10/0", "1/4/0", "1/4/4", "1/9/0"}},
        // Inserted directly, an entry with an equal key goes after the others.
        {"equal key", {1, 4, 0}, 2, {"0/10/0", "1/4/0", "1/4/0", "1/9/0"}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        MapDocument document;
        document.replace(make_entries({{0, 10, 0}, {1, 4, 0}, {1, 9, 0}}), "");
        // Remembers the entry 0/10 by address. It must be the same object after the insert, at row
        // 1 if the new entry went in front of it and at row 0 otherwise.
        const MidiKey* first = &document.entry(0);
        RecordingListener listener(document);

        // Called directly, this does not look for an existing entry, unlike new_midi_key_used;
        // that is how the last case gets a second 1/4 button.
        const int row = document.insert_new_mkey(c.control[0], c.control[1], c.control[2]);

        EXPECT_EQ(row, c.row);
        EXPECT_EQ(entries(document), c.entries);
        EXPECT_EQ(document.selected_mkey(), c.row);
        EXPECT_EQ(&document.entry(c.row == 0 ? 1 : 0), first);
        EXPECT_TRUE(document.modified());
        ASSERT_EQ(listener.changes.size(), 1u);
        const MapChange& change = listener.changes[0];
        EXPECT_EQ(change.cause, MapChange::Cause::KeyUse);
        EXPECT_EQ(change.inserted, std::vector<int>({c.row}));
        EXPECT_TRUE(change.removed.empty());
        // The list was in order already, so the other rows only shift. A pure shift follows from
        // the inserted row and is not reported as rewritten.
        EXPECT_TRUE(change.rewritten.empty());
        EXPECT_TRUE(change.selection_changed);
        EXPECT_FALSE(change.replaced);
    }
}

TEST(MapDocumentKeyUse, SelectingAnExistingEntryReportsOnlyTheSelection)
{
    MapDocument document;
    document.replace(make_entries({{0, 1, 0}, {0, 2, 0}}), "");
    RecordingListener listener(document);

    // The entry on 0/2 has kind press and the key comes in as change. Both are buttons, so channel
    // and note are enough to find it.
    const KeyUse use = document.new_midi_key_used(0, 2, MESSAGE_CHANGE);

    EXPECT_EQ(outcome_text(use), "selected 1");
    // A found entry keeps its own message kind.
    EXPECT_EQ(entries(document), std::vector<std::string>({"0/1/0", "0/2/0"}));
    EXPECT_FALSE(document.modified());
    // One report with only the selection in it, so a view has no rows to redraw beyond that.
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_TRUE(listener.changes[0].selection_changed);
    EXPECT_TRUE(listener.changes[0].inserted.empty());
}

TEST(MapDocumentDelete, RemovesTheSelectedEntry)
{
    // The selection keeps its row number, which then names the entry that followed: row 1 of three
    // stays 1 and is now 0/3. Only when the last row goes does it step back, from 2 to 1.
    const struct
    {
        const char* name;
        int count;
        int selected;
        std::vector<std::string> left;
        int selected_after;
    } cases[] = {
        {"last of three", 3, 2, {"0/1/0", "0/2/0"}, 1},
        {"first of three", 3, 0, {"0/2/0", "0/3/0"}, 0},
        {"middle of three", 3, 1, {"0/1/0", "0/3/0"}, 1},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        std::vector<std::array<int, 3>> start;
        // Notes count from 1, so the entry on row i has note i + 1; the lists of what is left are
        // easy to check against that.
        for ( int i = 1; i <= c.count; ++i )
            start.push_back({0, i, 0});
        MapDocument document;
        document.replace(make_entries(start), "");
        document.select(c.selected);
        RecordingListener listener(document);

        EXPECT_TRUE(document.delete_selected());

        EXPECT_EQ(entries(document), c.left);
        EXPECT_EQ(document.selected_mkey(), c.selected_after);
        EXPECT_TRUE(document.modified());
        ASSERT_EQ(listener.changes.size(), 1u);
        EXPECT_EQ(listener.changes[0].cause, MapChange::Cause::Delete);
        // The row is given in the numbering before the delete, as the entry has no number
        // afterwards.
        EXPECT_EQ(listener.changes[0].removed, std::vector<int>({c.selected}));
        EXPECT_TRUE(listener.changes[0].selection_changed);
    }
}

TEST(MapDocumentDelete, NeverEmptiesTheMap)
{
    // The only entry; and a map read from a file without entries, whose
    // selection still names a row of the map before.
    MapDocument single;
    single.new_map();
    MapDocument emptied;
    emptied.replace(make_entries({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}), "");
    emptied.select(2);
    emptied.replace(MidiKeyList(), "empty.cvmidi");
    // An empty list leaves the selection number alone, so a number by itself does not prove that
    // there is an entry. has_selected_entry is the check to make before using it.
    EXPECT_EQ(emptied.selected_mkey(), 2);
    EXPECT_FALSE(emptied.has_selected_entry());

    // Both refusals must look alike from outside: false returned, no report, and a map that still
    // counts as saved.
    for ( MapDocument* document : {&single, &emptied} )
    {
        const std::vector<std::string> before = entries(*document);
        RecordingListener listener(*document);
        EXPECT_FALSE(document->delete_selected());
        EXPECT_EQ(entries(*document), before);
        EXPECT_TRUE(listener.changes.empty());
        EXPECT_FALSE(document->modified());
    }
}

TEST(MapDocumentEdit, MessageKindChangeThenInsertKeepsEveryEntry)
{
    MapDocument document;
    document.replace(make_entries({{0, 5, 0}, {0, 5, 0}, {0, 6, 0}}), "");
    // The two 0/5 entries have the same values at first, so only their addresses can show which
    // went where.
    const MidiKey* first = &document.entry(0);
    const MidiKey* second = &document.entry(1);
    const MidiKey* third = &document.entry(2);
    RecordingListener listener(document);

    // Change on the first of the two 0/5 buttons: it now sorts after the
    // second, but the list is not sorted again.
    EXPECT_TRUE(document.set_midi_message(0, MESSAGE_CHANGE));
    EXPECT_EQ(entries(document), std::vector<std::string>({"0/5/2", "0/5/0", "0/6/0"}));
    EXPECT_FALSE(midi_keys_in_order(document.midi_keys()));
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].rewritten, std::vector<int>({0}));

    // The next new entry sorts the list, and the rows that moved are told.
    const int row = document.insert_new_mkey(0, 3, MESSAGE_PRESS);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(entries(document), std::vector<std::string>({"0/3/0", "0/5/0", "0/5/2", "0/6/0"}));
    EXPECT_EQ(&document.entry(1), second);
    // The first entry, now kind 2, has moved behind the second with kind 0. Addresses held by
    // others stay good, as the entries are moved and not made anew.
    EXPECT_EQ(&document.entry(2), first);
    EXPECT_EQ(&document.entry(3), third);
    ASSERT_EQ(listener.changes.size(), 2u);
    EXPECT_EQ(listener.changes[1].inserted, std::vector<int>({0}));
    // Row numbers here are those of the new list. Rows 1 and 2 changed places and have to be
    // redrawn, while 0/6 only moved down by the insert and is not named.
    EXPECT_EQ(listener.changes[1].rewritten, std::vector<int>({1, 2}));
    EXPECT_EQ(document.selected_mkey(), 0);
}

TEST(MapDocumentEdit, MessageKindTakesOnlyButtonKinds)
{
    // A button can be given another button kind and nothing else. Asking for the kind it has also
    // returns false, so no empty undo step or report comes of it.
    const struct
    {
        int kind;
        bool taken;
    } cases[] = {
        {MESSAGE_VALUE, true}, {MESSAGE_CHANGE, true}, {MESSAGE_CHANGE_MODE, true},
        {MESSAGE_PRESS, false},  // what it has already
        {MESSAGE_FADER, false}, {MESSAGE_ENCODER, false}, {-1, false},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.kind);
        MapDocument document;
        document.new_map();
        RecordingListener listener(document);
        EXPECT_EQ(document.set_midi_message(0, c.kind), c.taken);
        EXPECT_EQ(document.entry(0).midi_message, c.taken ? c.kind : MESSAGE_PRESS);
        EXPECT_EQ(listener.changes.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(document.modified(), c.taken);
    }
    MapDocument document;
    document.new_map();
    // The map has one entry, so row 1 is the first number past the end; it is refused and not used
    // as an index.
    EXPECT_FALSE(document.set_midi_message(1, MESSAGE_VALUE));
}

TEST(MapDocumentEdit, SetActionIsCheckedAgainstTheCatalogue)
{
    MapDocument document;
    document.replace(make_entries({{0, 5, 0}, {0, 7, MESSAGE_FADER}}), "");
    // set_action takes the entry and not its row, which matters below: the insert moves this
    // button from row 0 to row 1.
    const MidiKey* button = &document.entry(0);
    const MidiKey* fader = &document.entry(1);
    RecordingNotifier notifier;
    RecordingListener listener(document);

    // Learning may insert rows above the entry while the chooser is open.
    document.insert_new_mkey(0, 1, MESSAGE_PRESS);
    // Drops the report of the insert, so that the counts below concern set_action alone.
    listener.changes.clear();

    EXPECT_TRUE(document.set_action(button, "BUTTON_GO7"));
    EXPECT_EQ(button->action, "BUTTON_GO7");
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].cause, MapChange::Cause::SetAction);
    EXPECT_EQ(listener.changes[0].rewritten, std::vector<int>({1}));

    // The action it has already, a name of another kind, and an entry that
    // is no longer in the map change nothing.
    EXPECT_FALSE(document.set_action(button, "BUTTON_GO7"));
    EXPECT_FALSE(document.set_action(fader, "BUTTON_GO7"));
    // An entry of the test's own that is in no map. The document has to search its list for the
    // address before it changes anything.
    const MidiKey stranger;
    EXPECT_FALSE(document.set_action(&stranger, "BUTTON_GO1"));
    EXPECT_EQ(fader->action, "FADER_MASTER");
    EXPECT_EQ(listener.changes.size(), 1u);
    // Three calls were refused but one message came. Only an action of the wrong kind is told to
    // the user; an unchanged action and a foreign entry are passed over in silence.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].caption, "Error seting value");
    EXPECT_EQ(notifier.messages[0].text,
              "Error action not valid for object type'BUTTON_GO7' 1");
}

TEST(MapDocumentFile, NewLoadAndSaveSetTheFileState)
{
    TemporaryFolder folder;
    const std::string map = folder.path("show.cvmidi");
    write_plain_file(map,
                     "<MIDIMAP><BUTTONS><BUTTON octave=\"1\" note=\"9\"/>"
                     "<BUTTON octave=\"0\" note=\"3\" action=\"BUTTON_GO2\"/></BUTTONS></MIDIMAP>");

    MapDocument document;
    // A new document has no entries at all until a map is put in; the one default button comes
    // from new_map.
    EXPECT_TRUE(document.midi_keys().empty());
    RecordingListener listener(document);

    // The listener was attached to the empty document, so this is the first report, and it says
    // that the whole list was replaced.
    document.new_map();
    EXPECT_EQ(entries(document), std::vector<std::string>({"0/0/0"}));
    EXPECT_EQ(document.filename(), "");
    EXPECT_FALSE(document.over_write());
    EXPECT_FALSE(document.modified());
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_TRUE(listener.changes[0].replaced);
    EXPECT_TRUE(listener.changes[0].selection_changed);

    document.insert_new_mkey(2, 2, MESSAGE_PRESS);
    EXPECT_TRUE(document.modified());

    // A load sorts and selects the first entry; the map is as read.
    document.load(map);
    // The file lists 1/9 before 0/3, so this order proves that the load sorted the entries.
    EXPECT_EQ(entries(document), std::vector<std::string>({"0/3/0", "1/9/0"}));
    EXPECT_EQ(document.entry(0).action, "BUTTON_GO2");
    EXPECT_EQ(document.selected_mkey(), 0);
    // From the root, in the system's own form.
    EXPECT_EQ(document.filename(), absolute_path(map));
    EXPECT_FALSE(document.over_write());
    EXPECT_FALSE(document.modified());

    // Makes the loaded map differ from its file, so that the save below has something to clear. It
    // also gives row 0 kind 1, which the checks after the failed load expect to find.
    document.set_midi_message(0, MESSAGE_VALUE);
    const std::string target = absolute_path(folder.path("copy.cvmidi"));
    listener.changes.clear();
    document.save(target);
    EXPECT_EQ(read_file(target), create_xml(document.midi_keys()));
    EXPECT_EQ(document.filename(), target);
    // Becomes true by a save and stays false after a load, so a loaded map knows its file but has
    // not yet been written to it.
    EXPECT_TRUE(document.over_write());
    EXPECT_FALSE(document.modified());
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].cause, MapChange::Cause::Save);

    // A failed load leaves everything as it was.
    EXPECT_THROW(document.load(folder.path("missing.cvmidi")), MapFileError);
    // The edited and saved entries are still there, kind 1 on row 0 included. The file must
    // therefore be read in full before the document gives up what it has.
    EXPECT_EQ(entries(document), std::vector<std::string>({"0/3/1", "1/9/0"}));
    EXPECT_EQ(document.filename(), target);
    EXPECT_TRUE(document.over_write());

    // A failed save leaves the map unsaved and with the file it had, so that
    // the next Save does not go to a file that was never written.
    document.set_midi_message(1, MESSAGE_CHANGE);
    const std::string nowhere = folder.path("no such folder/show.cvmidi");
    EXPECT_THROW(document.save(nowhere), std::system_error);
    EXPECT_EQ(document.filename(), target);
    EXPECT_TRUE(document.over_write());
    EXPECT_TRUE(document.modified());

    // The same failure for a map that has no file: the name must stay empty rather than take on
    // the path that could not be written.
    document.new_map();
    EXPECT_THROW(document.save(nowhere), std::system_error);
    EXPECT_EQ(document.filename(), "");
    EXPECT_FALSE(document.over_write());
}

TEST(MapDocumentFile, RestoredMapIsUnsavedAndKeepsItsFileName)
{
    MapDocument document;
    document.new_map();
    RecordingListener listener(document);

    // The entries are given out of order on purpose, so the check also shows that a restore sorts
    // as a load does.
    document.restore(make_entries({{0, 9, 0}, {0, 2, 0}}), "/maps/show.cvmidi");

    EXPECT_EQ(entries(document), std::vector<std::string>({"0/2/0", "0/9/0"}));
    EXPECT_EQ(document.filename(), "/maps/show.cvmidi");
    EXPECT_FALSE(document.over_write());
    // What is restored need not match the file of that name, so the map counts as unsaved although
    // nothing was edited since.
    EXPECT_TRUE(document.modified());
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_TRUE(listener.changes[0].replaced);
}

// Actions the catalogue lacks are told of once per load or restore, however
// many there are, and saved as they were read.
TEST(MapDocumentFile, UnknownActionsAreToldOnceAndSavedBack)
{
    const std::string one_unknown = map_text(
        "\t\t<BUTTON octave=\"0\" note=\"36\" on_press=\"False\" on_release=\"True\" "
        "action=\"BUTTON_FUTURE_7\"/>\n"
        "\t\t<BUTTON octave=\"0\" note=\"37\" on_press=\"False\" on_release=\"True\" "
        "action=\"BUTTON_GO1\"/>\n",
        "", "");
    // Three buttons, NEW_1 to NEW_3 on channel 1. Together with the two faders that follow they
    // make five unknown actions, two more than the message names.
    std::string buttons;
    for ( int note = 1; note <= 3; ++note )
    {
        buttons += "\t\t<BUTTON octave=\"1\" note=\"" + std::to_string(note)
                   + "\" on_press=\"False\" on_release=\"True\" action=\"NEW_"
                   + std::to_string(note) + "\"/>\n";
    }
    const std::string five_unknown = map_text(
        buttons,
        "\t\t<FADER octave=\"2\" note=\"1\" playback_number=\"45\"/>\n"
        "\t\t<FADER octave=\"2\" note=\"2\" action=\"FADER_GRAND\"/>\n"
        "\t\t<FADER octave=\"2\" note=\"3\"/>\n",
        "\t\t<ENCODER octave=\"3\" note=\"1\" up_only=\"True\" down_only=\"False\"/>\n");

    // The message lists the first three controls in map order and gives the rest as a number, so
    // five unknown actions end in "and 2 more". The wording changes between one and several.
    const struct
    {
        const char* name;
        std::string text;
        std::string told;  // empty: nothing
    } cases[] = {
        {"one", one_unknown,
         "This map has an action that Tonvik does not know for its kind of control: "
         "BUTTON_FUTURE_7 on 0/36.\nIt is kept, saved as it was read, and marked \"(unknown)\" "
         "in the list of controls."},
        // A fader and an encoder without an action have none to tell of.
        {"five", five_unknown,
         "This map has 5 actions that Tonvik does not know for their kind of control: NEW_1 on "
         "1/1, NEW_2 on 1/2, NEW_3 on 1/3 and 2 more.\nThey are kept, saved as they were read, "
         "and marked \"(unknown)\" in the list of controls."},
        {"none", create_xml(make_entries({{0, 1, 0}, {0, 2, MESSAGE_FADER}})), ""},
    };

    TemporaryFolder folder;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        const std::string map = folder.path(std::string(c.name) + ".cvmidi");
        write_plain_file(map, c.text);
        // Expectation as a list of no or one message, which lets the size check below serve the
        // silent case as well.
        const std::vector<RecordingNotifier::Message> told =
            c.told.empty() ? std::vector<RecordingNotifier::Message>()
                           : std::vector<RecordingNotifier::Message>{{"Error seting value", c.told}};

        MapDocument document;
        // Not handed to the document; it receives the messages while it is in scope, so it has to
        // be created before the load.
        RecordingNotifier notifier;
        document.load(map);
        // An assertion and not an expectation, because the first message is indexed next and would
        // not exist if none had come.
        ASSERT_EQ(notifier.messages.size(), told.size());
        if ( !told.empty() )
        {
            EXPECT_EQ(notifier.messages[0].caption, told[0].caption);
            EXPECT_EQ(notifier.messages[0].text, told[0].text);
        }
        // The text can also be had from the entries alone, and must be the one that was shown.
        EXPECT_EQ(unknown_actions_text(document.midi_keys()), c.told);

        const std::string copy = folder.path(std::string(c.name) + "-copy.cvmidi");
        document.save(copy);
        // The texts above are written in the program's own form, so the copy can be compared byte
        // for byte, unknown actions included.
        EXPECT_EQ(read_file(copy), c.text);

        // A kept map, restored, is told of in the same way.
        notifier.messages.clear();
        document.restore(read_map_text(c.text, map), map);
        EXPECT_EQ(notifier.messages.size(), told.size());
        EXPECT_EQ(create_xml(document.midi_keys()), c.text);
    }
}

TEST(MapDocumentFile, LoadingAnEmptyMapKeepsTheSelection)
{
    TemporaryFolder folder;
    const std::string map = folder.path("empty.cvmidi");
    write_plain_file(map, "<MIDIMAP><BUTTONS/></MIDIMAP>");
    MapDocument document;
    document.replace(make_entries({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}), "");
    // Row 2 is selected in the old map, so an unwanted reset to 0 by the load would be visible.
    document.select(2);
    RecordingListener listener(document);

    document.load(map);

    EXPECT_TRUE(document.midi_keys().empty());
    EXPECT_EQ(document.selected_mkey(), 2);
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_TRUE(listener.changes[0].replaced);
    // The number stays 2, and the report agrees with that although no row 2 exists any more. The
    // replaced flag is what tells a view to look again.
    EXPECT_FALSE(listener.changes[0].selection_changed);

    // The first control learned then is the only entry, and selected.
    EXPECT_EQ(document.insert_new_mkey(4, 60, MESSAGE_PRESS), 0);
    EXPECT_EQ(document.selected_mkey(), 0);
}

namespace
{

// The map as the console would get it, and the selection.
struct Snapshot
{
    // The text from create_xml, so two snapshots are equal only when each entry would be saved the
    // same and in the same order.
    std::string text;
    int selected;

    bool operator==(const Snapshot& other) const
    {
        return text == other.text && selected == other.selected;
    }
    bool operator!=(const Snapshot& other) const { return !(*this == other); }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the snapshots of a
// failed comparison as text.
void PrintTo(const Snapshot& snapshot, std::ostream* out)
{
    *out << "selected " << snapshot.selected << "\n" << snapshot.text;
}

Snapshot snapshot(const MapDocument& document)
{
    return {create_xml(document.midi_keys()), document.selected_mkey()};
}

} // namespace

// Any sequence of changes, undone step by step, passes back through every
// map it made, byte for byte and with its selection; redone, it comes back.
TEST(MapDocumentUndo, EveryStepTakesTheMapBackByteForByte)
{
    // Some of the random calls may be refused with a message; this takes them in. It is not
    // checked at the end.
    RecordingNotifier quiet;
    // A fixed seed makes a failing round come back on the next run. The numbers can still differ
    // between standard libraries, as the way a distribution uses the generator is not fixed by the
    // standard.
    std::mt19937 random(20261215);
    for ( int round = 0; round < 20; ++round )
    {
        SCOPED_TRACE(round);
        MapDocument document;
        // Read from a file: two entries on one channel and note, so that a
        // message kind change can put the list out of order, and a fader
        // with an action the catalogue does not have.
        MidiKeyList start = make_entries({{0, 5, 0}, {0, 5, 0}, {0, 9, 0}, {1, 3, 0}});
        // Only the type and the action are changed. The message kind stays 0, so the entry has a
        // fader's type while its kind still reads press.
        start[2]->object_type = MIDI_FADER;
        start[2]->action = "FADER_PLAYBACK_45";
        document.replace(std::move(start), "show.cvmidi");

        // states[0] is the start and states[i] the map after step i, so undoing step i must give
        // states[i - 1].
        std::vector<Snapshot> states{snapshot(document)};
        std::uniform_int_distribution<int> pick(0, 99);
        for ( int change = 0; change < 60; ++change )
        {
            // The size is never 0 here, since the document keeps its last entry; with an empty map
            // the remainder would divide by zero.
            const int row = pick(random) % document.size();
            bool changed = false;
            switch ( pick(random) % 6 )
            {
                // Three channels and twelve notes give 36 places, few enough that keys are often
                // there already. Those only select, and only an insert is a step.
                case 0:
                    changed = document.new_midi_key_used(pick(random) % 3, pick(random) % 12,
                                                         pick(random) % 2 ? MESSAGE_PRESS
                                                                          : MESSAGE_FADER)
                                  .outcome == KeyUse::Outcome::Inserted;
                    break;
                case 1:
                    document.select(row);
                    changed = document.delete_selected();
                    break;
                case 2:
                    // The action is drawn from the list for the entry's own type, as one of the
                    // other type would be refused. Drawing the action it already has returns false
                    // and is no step.
                    changed = document.set_action(&document.entry(row),
                                                  document.entry(row).object_type == MIDI_FADER
                                                      ? FADER_ACTIONS[pick(random) % 31]
                                                      : BUTTON_ACTIONS[pick(random) % 353]);
                    break;
                case 3:
                    // Kinds 0 to 3, which leaves out the fader kind 4. Drawing the kind that the
                    // entry already has changes nothing and returns false.
                    changed = document.set_midi_message(row, pick(random) % 4);
                    break;
                case 4:
                {
                    // Asked before the sort, because afterwards the list is in order either way.
                    // Ordering a sorted list makes no step.
                    const bool sorted = midi_keys_in_order(document.midi_keys());
                    document.order_midi_keys();
                    changed = !sorted;
                    break;
                }
                case 5:
                    document.select(row);
                    break;
            }
            // Exactly one snapshot per step keeps the list in line with the undo history. A call
            // that made no step may still have moved the selection, so the latest snapshot takes
            // that over.
            if ( changed )
                states.push_back(snapshot(document));
            else
                states.back().selected = document.selected_mkey();
        }
        // Guards the test itself: if nearly all calls were refused, the loops below would check
        // very little. At least 30 of the 60 tries must have made a step.
        ASSERT_GT(states.size(), 30u);

        for ( std::size_t i = states.size() - 1; i > 0; --i )
        {
            ASSERT_TRUE(document.undo()) << i;
            // Selecting is no step; what is compared is the selection the
            // change was made with.
            EXPECT_EQ(create_xml(document.midi_keys()), states[i - 1].text) << "undo to " << i - 1;
            // replace left the map counting as saved, so of all the states passed on the way back
            // only the first is unmodified.
            EXPECT_EQ(document.modified(), i - 1 != 0);
        }
        EXPECT_FALSE(document.undo());
        EXPECT_EQ(create_xml(document.midi_keys()), states[0].text);
        // The unknown action is on row 2 of the start map, so it must be there again even if its
        // entry was changed, moved or deleted on the way.
        EXPECT_EQ(document.entry(2).action, "FADER_PLAYBACK_45");

        // Runs the same list forwards. It depends on the loop above having undone every step, so
        // that the first redo leads from states[0] to states[1].
        for ( std::size_t i = 1; i < states.size(); ++i )
        {
            ASSERT_TRUE(document.redo());
            EXPECT_EQ(create_xml(document.midi_keys()), states[i].text) << "redo to " << i;
            EXPECT_TRUE(document.modified());
        }
        EXPECT_FALSE(document.redo());
    }
}

TEST(MapDocumentUndo, StepsAreNamedAndTheSelectionGoesBack)
{
    RecordingNotifier quiet;
    // The name is both the trace and the expected undo text. selected_before is the selection at
    // the moment of the change, after any select that the change itself begins with.
    const struct
    {
        const char* name;
        std::function<void(MapDocument&)> change;
        int selected_before;
        int selected_after;
    } cases[] = {
        {"Add 0/36", [](MapDocument& d) { d.new_midi_key_used(0, 36, MESSAGE_PRESS); }, 0, 2},
        {"Add 1/7", [](MapDocument& d) { d.new_midi_key_used(1, 7, MESSAGE_FADER); }, 0, 3},
        {"Delete 0/37",
         [](MapDocument& d) {
             // Selecting is part of the lambda, so deleting 0/37 starts from row 2. That is the
             // row undo must return to, and not the 0 the document began with.
             d.select(2);
             d.delete_selected();
         },
         2, 1},
        // As the key panel does it, on the selected entry.
        {"Set Action 0/37",
         [](MapDocument& d) {
             d.select(2);
             d.set_action(&d.entry(2), "BUTTON_GO1");
         },
         2, 2},
        {"Set Message Type 0/10",
         [](MapDocument& d) {
             d.select(1);
             d.set_midi_message(1, MESSAGE_VALUE);
         },
         1, 1},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        MapDocument document;
        document.replace(make_entries({{0, 5, 0}, {0, 10, 0}, {0, 37, 0}}), "");
        EXPECT_FALSE(document.can_undo());
        EXPECT_EQ(document.undo_name(), "");
        // The start map has 0/5, 0/10 and 0/37, so adding 0/36 lands on row 2 and adding 1/7 on
        // row 3.
        c.change(document);
        const Snapshot after = snapshot(document);
        EXPECT_EQ(after.selected, c.selected_after);
        EXPECT_EQ(document.undo_name(), c.name);
        EXPECT_EQ(document.redo_name(), "");

        // Selecting elsewhere is no step: undo still takes the change back,
        // and the selection with it.
        document.select(0);
        RecordingListener listener(document);
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(document.selected_mkey(), c.selected_before);
        EXPECT_EQ(document.redo_name(), c.name);
        EXPECT_FALSE(document.can_undo());
        ASSERT_TRUE(document.redo());
        EXPECT_EQ(snapshot(document), after);
        ASSERT_EQ(listener.changes.size(), 2u);
        EXPECT_EQ(listener.changes[0].cause, MapChange::Cause::Undo);
        EXPECT_EQ(listener.changes[1].cause, MapChange::Cause::Redo);
        // In the two Add cases row 0 is selected already when the undo runs, and the selection is
        // still expected to be reported.
        EXPECT_TRUE(listener.changes[0].selection_changed);
        EXPECT_TRUE(listener.changes[1].selection_changed);
    }
}

TEST(MapDocumentUndo, RowsOfAnUndoneChangeAreReported)
{
    using Order = std::vector<const MidiKey*>;
    MapDocument document;
    document.replace(make_entries({{0, 5, 0}, {0, 5, 0}, {0, 9, 0}}), "");
    RecordingListener listener(document);

    // The map is now 0/5, 0/5, 0/7, 0/9, with the new entry on row 2. The delete then takes row 0,
    // so the two steps touch different rows.
    document.insert_new_mkey(0, 7, MESSAGE_PRESS);
    document.select(0);
    document.delete_selected();
    listener.changes.clear();

    document.undo();
    document.undo();
    ASSERT_EQ(listener.changes.size(), 2u);
    // Undoing runs backwards: first the deleted entry comes back to row 0, and then the insert is
    // taken out of row 2, which is its place again only because the other entry has returned.
    EXPECT_EQ(listener.changes[0].inserted, std::vector<int>({0}));
    EXPECT_EQ(listener.changes[1].removed, std::vector<int>({2}));

    // An insert that sorted a list left out of order by a message kind:
    // undoing it puts every entry back where it stood.
    document.set_midi_message(0, MESSAGE_CHANGE);
    // Two of the entries share channel and note, so their addresses are noted to show that the
    // undo restores each to its own row.
    const Order before = {&document.entry(0), &document.entry(1), &document.entry(2)};
    document.insert_new_mkey(0, 1, MESSAGE_PRESS);
    listener.changes.clear();
    document.undo();
    EXPECT_EQ(entries(document), std::vector<std::string>({"0/5/2", "0/5/0", "0/9/0"}));
    for ( int i = 0; i < 3; ++i )
        EXPECT_EQ(&document.entry(i), before[i]) << i;
    ASSERT_EQ(listener.changes.size(), 1u);
    // The removed row is numbered as in the list before the undo, where 0/1 stood first. The
    // rewritten rows 0 and 1 are numbered as in the list after it.
    EXPECT_EQ(listener.changes[0].removed, std::vector<int>({0}));
    EXPECT_EQ(listener.changes[0].rewritten, std::vector<int>({0, 1}));
}

TEST(MapDocumentUndo, UndoingBackToTheSavedMapMakesItSaved)
{
    TemporaryFolder folder;
    const std::string map = folder.path("show.cvmidi");
    MapDocument document;
    document.new_map();
    document.new_midi_key_used(0, 1, MESSAGE_PRESS);
    document.new_midi_key_used(0, 2, MESSAGE_PRESS);
    // The saved state lies two steps into the history, with steps before it to undo and, later,
    // one after it.
    document.save(map);
    EXPECT_FALSE(document.modified());

    document.undo();
    EXPECT_TRUE(document.modified());
    document.redo();
    EXPECT_FALSE(document.modified());
    // A step beyond the saved map can be undone again, and the map then counts as saved, since the
    // saved state is still in the history.
    document.new_midi_key_used(0, 3, MESSAGE_PRESS);
    EXPECT_TRUE(document.modified());
    document.undo();
    EXPECT_FALSE(document.modified());

    // A change made after undoing past the saved map leaves no way back to
    // it: the map stays unsaved whatever is undone.
    document.undo();
    // The history is now at two steps as it was when saved, but with 0/4 in place of 0/2, so
    // counting steps alone would wrongly call this map saved.
    document.new_midi_key_used(0, 4, MESSAGE_PRESS);
    // Looks at the map after two steps, after one and after none. The third undo finds nothing
    // more to take back.
    for ( int i = 0; i < 3; ++i )
    {
        EXPECT_TRUE(document.modified()) << i;
        document.undo();
    }
    EXPECT_FALSE(document.can_undo());

    // A kept map that is restored was never saved in this history.
    document.restore(make_entries({{0, 1, 0}}), map);
    // The name given is that of the file saved earlier, and the map is unsaved all the same.
    EXPECT_TRUE(document.modified());
    EXPECT_FALSE(document.can_undo());
}

TEST(MapDocumentUndo, NewLoadAndRestoreStartANewHistory)
{
    TemporaryFolder folder;
    const std::string map = folder.path("show.cvmidi");
    write_plain_file(map, "<MIDIMAP><BUTTONS><BUTTON octave=\"1\" note=\"9\"/></BUTTONS></MIDIMAP>");
    // The three ways to put in another map. The load lambda takes the path by reference, which is
    // good as long as this test runs.
    const std::function<void(MapDocument&)> replacements[] = {
        [](MapDocument& d) { d.new_map(); },
        [&](MapDocument& d) { d.load(map); },
        [](MapDocument& d) { d.restore(make_entries({{0, 1, 0}}), ""); },
    };
    for ( const auto& replace : replacements )
    {
        MapDocument document;
        document.new_map();
        // Built so that there is something on both sides: after the last undo, the step for 0/2
        // can be undone and the one for 0/3 redone. With only one side filled, a history left
        // standing on the other would go unseen.
        document.new_midi_key_used(0, 1, MESSAGE_PRESS);
        document.undo();
        document.new_midi_key_used(0, 2, MESSAGE_PRESS);
        document.new_midi_key_used(0, 3, MESSAGE_PRESS);
        document.undo();
        replace(document);
        EXPECT_FALSE(document.can_undo());
        EXPECT_FALSE(document.can_redo());
    }
}

TEST(MapDocumentUndo, KeepsTheLatestStepsWhenThereAreVeryMany)
{
    MapDocument document;
    document.new_map();
    const Snapshot start = snapshot(document);
    // Toggling one button's message kind is a step each time.
    const int steps = MapDocument::MAX_STEPS + 5;
    // Even numbers set value and odd ones press, starting from press, so each call is a real
    // change and makes a step.
    for ( int i = 0; i < steps; ++i )
        ASSERT_TRUE(document.set_midi_message(0, i % 2 ? MESSAGE_PRESS : MESSAGE_VALUE));

    int undone = 0;
    while ( document.undo() )
        ++undone;
    EXPECT_EQ(undone, MapDocument::MAX_STEPS);
    // The oldest five are gone: the map is the one after the fifth change.
    EXPECT_EQ(document.entry(0).midi_message, MESSAGE_VALUE);
    EXPECT_NE(snapshot(document), start);
    // The saved map can no longer be reached.
    EXPECT_TRUE(document.modified());
}

// The counts the document keeps of each action as it changes agree with a
// count over the whole map after every operation, undo and redo included.
TEST(MapDocumentSharedActions, CountsFollowEveryChange)
{
    RecordingNotifier quiet;
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> pick(0, 99);
    MapDocument document;
    // Builds the entries anew on each call, because replace takes them over and the loop below may
    // need the start map again.
    const auto start = [] {
        // Two entries of one action, and a fader without one.
        MidiKeyList entries = make_entries({{0, 5, 0}, {0, 6, 0}, {0, 9, 4}, {1, 3, 0}});
        // An entry with no action at all takes part in the counts too, and edits and undo must
        // handle it like the others.
        entries[2]->action = "";
        return entries;
    };
    document.replace(start(), "show.cvmidi");

    for ( int change = 0; change < 600; ++change )
    {
        // As long as the map has an entry this is a valid row, and a delete cannot take the last
        // one.
        const int row = pick(random) % document.size();
        const int what = pick(random) % 10;
        // Cases 7, 8 and 9 go through the history. An undo or redo with nothing to do simply
        // returns false, so they can be called at any time.
        switch ( what )
        {
            case 0:
            case 1:
                // Two channels and eight notes only, so many of the keys are there already and
                // just select their entry.
                document.new_midi_key_used(pick(random) % 2, pick(random) % 8,
                                           pick(random) % 2 ? MESSAGE_PRESS : MESSAGE_FADER);
                break;
            case 2:
                document.select(row);
                document.delete_selected();
                break;
            case 3:
            case 4:
                // Few actions, so that they are often shared and often not.
                document.set_action(&document.entry(row),
                                    document.entry(row).object_type == MIDI_FADER
                                        ? FADER_ACTIONS[pick(random) % 3]
                                        : BUTTON_ACTIONS[pick(random) % 3]);
                break;
            case 5:
                document.set_midi_message(row, pick(random) % 4);
                break;
            case 6:
                document.order_midi_keys();
                break;
            case 7:
                document.undo();
                break;
            case 8:
                document.redo();
                break;
            case 9:
                // One time in ten of this case the whole map is replaced, which must reset the
                // counts; otherwise it is one more undo, so that histories grow long before they
                // are dropped.
                if ( pick(random) < 10 )
                    document.replace(start(), "show.cvmidi");
                else
                    document.undo();
                break;
        }

        // Counted afresh from the entries, one number per row, with no use of the counts that the
        // document keeps. This is what makes the comparison worth something.
        const std::vector<int> counts = action_counts(document.midi_keys());
        int sharing = 0;
        for ( int i = 0; i < document.size(); ++i )
        {
            // Stops at the first difference. A wrong count would stay wrong through the remaining
            // changes, and the change printed here is the one that caused it.
            ASSERT_EQ(document.action_count(i), counts[i])
                << "row " << i << " after change " << change << " (" << what << ")";
            // A row's count includes the row itself, so more than 1 means shared. Rows are added
            // up, not actions: three rows with one action add 3.
            sharing += counts[i] > 1 ? 1 : 0;
        }
        ASSERT_EQ(document.sharing_entries(), sharing) << "after change " << change;
    }
}

#include "gui_test.h"

#include "core/learning.h"

#include <string>
#include <vector>

namespace
{

const wxColour WHITE(255, 255, 255);
const wxColour LIGHT_BLUE(224, 224, 255);

constexpr int PITCH_BEND = 0xE0;

// A window with one controller plugged in and the default document.
class LearningTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        device = midi.add_device("Pads", true);
        frame->activate();
    }

    // Queues the events and ticks until they have all been read.
    void play(const std::vector<MidiEvent>& events)
    {
        midi.queue(device, events);
        for ( int tick = 0; tick < 100 && midi.queued(device) > 0; ++tick )
            frame->tick();
        EXPECT_EQ(midi.queued(device), 0u);
    }

    // Row i of the grid shows entry i, for every i.
    void expect_grid_shows_entries() const
    {
        EXPECT_EQ(frame->grid_rows(), grid_texts(frame->document()));
    }

    // The row is the only one selected and the key panel shows its entry.
    void expect_selected(int row) const
    {
        ASSERT_LT(row, static_cast<int>(frame->document().midi_keys().size()));
        const MidiKey& entry = *frame->document().midi_keys()[row];
        EXPECT_EQ(frame->document().selected_mkey(), row);
        wxArrayInt selected = frame->grid->GetSelectedRows();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0], row);
        EXPECT_EQ(frame->midi_octave_text->GetLabel(), std::to_string(entry.octave));
        EXPECT_EQ(frame->note_text->GetLabel(), std::to_string(entry.note));
        EXPECT_EQ(frame->action_text->GetLabel(), entry.action);
    }

    int device = 0;
};

} // namespace

TEST_F(LearningTest, NewControlIsAddedAndSelected)
{
    // Each control is learned into the default document, after its one entry 0/0.
    const struct
    {
        const char* name;
        std::vector<MidiEvent> events;
        std::string entry;
        std::string grid_row;
        wxColour colour;
    } cases[] = {
        // A new button shares its default action with the default entry.
        {"note press", press(0, 36), "0/36/0", "Button|0/36|BUTTON_DBO|\xe2\x89\xa1", WHITE},
        {"control change flip", {control_change(1, 7, 127), control_change(1, 7, 0)}, "1/7/2",
         "Button|1/7|BUTTON_DBO|\xe2\x89\xa1", WHITE},
        {"control change movement", move(0, 7), "0/7/4", "Fader|0/7|FADER_MASTER| ", LIGHT_BLUE},
        // On the default button's channel and note: a fader is a control of its own.
        {"pitch bend movement", {midi_event(PITCH_BEND, 0, 64), midi_event(PITCH_BEND, 0, 65)},
         "0/0/4", "Fader|0/0|FADER_MASTER| ", LIGHT_BLUE},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        frame->reset_data();
        frame->previo_midi_key = {};

        play(c.events);

        ASSERT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", c.entry}));
        EXPECT_EQ(frame->grid_rows()[1], c.grid_row);
        for ( int col = 0; col < 3; ++col )
            EXPECT_EQ(frame->grid->GetCellBackgroundColour(1, col), c.colour) << col;
        expect_selected(1);
        const bool button = frame->document().midi_keys()[1]->object_type == MIDI_BUTTON;
        EXPECT_EQ(frame->button_panel->IsShown(), button);
        if ( button )
        {
            EXPECT_EQ(frame->radio_box_midi_message->GetSelection(),
                      frame->document().midi_keys()[1]->midi_message);
        }
    }
}

TEST_F(LearningTest, NewEntryGoesToItsSortedPlace)
{
    const struct
    {
        const char* name;
        std::vector<MidiEvent> events;
        int row;
        std::vector<std::string> entries;
    } cases[] = {
        {"between", press(1, 5), 2, {"0/10/0", "1/4/0", "1/5/0", "1/9/0"}},
        {"first", press(0, 1), 0, {"0/1/0", "0/10/0", "1/4/0", "1/9/0"}},
        {"last", press(15, 127), 3, {"0/10/0", "1/4/0", "1/9/0", "15/127/0"}},
        {"fader after a button", move(1, 4), 2, {"0/10/0", "1/4/0", "1/4/4", "1/9/0"}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        set_document({{0, 10, 0}, {1, 4, 0}, {1, 9, 0}});
        frame->click_cell(1);
        frame->previo_midi_key = {};

        play(c.events);

        EXPECT_EQ(frame->entries(), c.entries);
        expect_grid_shows_entries();
        expect_selected(c.row);
    }
}

TEST_F(LearningTest, FaderSweepAddsOnceThenSelects)
{
    std::vector<MidiEvent> sweep;
    for ( int value = 0; value <= 40; ++value )
        sweep.push_back(control_change(0, 7, value));
    const std::vector<MidiEvent> first(sweep.begin(), sweep.begin() + 15);
    const std::vector<MidiEvent> rest(sweep.begin() + 15, sweep.end());

    play(first);
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "0/7/4"}));
    expect_selected(1);

    frame->click_cell(0);
    play(rest);
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "0/7/4"}));
    expect_grid_shows_entries();
    expect_selected(1);
}

TEST_F(LearningTest, UnprocessableFlipIsPrinted)
{
    MidiEvent second = midi_event(PITCH_BEND + 3, 2, 0, 5);
    second.data3 = 7;

    testing::internal::CaptureStdout();
    play({midi_event(PITCH_BEND + 3, 2, 127, 4), second});
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "NOT PROCESSABLE MIDI MESSAGE [[227, 2, 0, 7], 5]\n");
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
}

TEST_F(LearningTest, InvalidKeyShowsABoxAndChangesNothing)
{
    const struct
    {
        int channel;
        int note;
        int kind;
        const char* text;
    } cases[] = {
        // One of each; which control gives which problem is the document's.
        {16, 128, 6, "Error midi channel must be between 0-15 "},
        {0, 128, 0, "Error midi note must be between 0-127 "},
        {0, 0, -1, "Error data error "},
    };
    set_document({{0, 1, 0}, {0, 2, 0}});
    frame->click_cell(1);
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(testing::Message() << c.channel << "/" << c.note << "/" << c.kind);
        wxTEST_DIALOG(frame->new_midi_key_used(c.channel, c.note, c.kind),
                      ExpectMessageBox("ERROR", c.text, wxICON_INFORMATION));
        EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/1/0", "0/2/0"}));
        expect_grid_shows_entries();
        expect_selected(1);
    }

    // The limits themselves are valid.
    frame->new_midi_key_used(15, 127, MESSAGE_ENCODER);
    frame->new_midi_key_used(0, 0, MESSAGE_PRESS);
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "0/1/0", "0/2/0", "15/127/5"}));
    expect_grid_shows_entries();
    expect_selected(0);
}

TEST_F(LearningTest, DeviceBytesOutOfRangeAreDroppedSilently)
{
    // No box may open from the timer; the fallback hook fails the test if one does.
    play({midi_event(0x90, 200, 127), midi_event(0x80, 200, 0), control_change(0, 130, 10),
          control_change(0, 130, 11)});
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
    expect_grid_shows_entries();
    expect_selected(0);
}

TEST_F(LearningTest, OutOfOrderListStaysInStepWithTheGrid)
{
    // Distinct actions, so that rows showing the wrong entry differ.
    set_document({{0, 5, 0}, {0, 5, 0}, {0, 6, 0}}, [](MidiKeyList& entries) {
        const char* const actions[] = {"BUTTON_GO1", "BUTTON_GO2", "BUTTON_GO3"};
        for ( int i = 0; i < 3; ++i )
            entries[i]->action = actions[i];
    });

    // Change on the first of the two 0/5 buttons: it now sorts after the second.
    frame->click_cell(0);
    frame->choose_message_kind(MESSAGE_CHANGE);
    ASSERT_EQ(frame->entries(), std::vector<std::string>({"0/5/2", "0/5/0", "0/6/0"}));

    play(press(0, 3));

    EXPECT_EQ(frame->entries(),
              std::vector<std::string>({"0/3/0", "0/5/0", "0/5/2", "0/6/0"}));
    EXPECT_EQ(frame->document().midi_keys()[1]->action, "BUTTON_GO2");
    expect_grid_shows_entries();
    expect_selected(0);

    // Sorted again, the next control takes the single-row path.
    play(move(0, 5));
    EXPECT_EQ(frame->entries(),
              std::vector<std::string>({"0/3/0", "0/5/0", "0/5/2", "0/5/4", "0/6/0"}));
    expect_grid_shows_entries();
    expect_selected(3);
}

TEST_F(LearningTest, FirstEntryOfAnEmptyDocument)
{
    // As after loading a file with no entries: the old selection is stale.
    set_document({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}});
    frame->click_cell(2);
    set_document({});

    play(press(4, 60));

    EXPECT_EQ(frame->entries(), std::vector<std::string>({"4/60/0"}));
    expect_grid_shows_entries();
    expect_selected(0);
}

namespace
{

// Eight faders swept up and down in turn, then eight pads pressed: 2,056
// messages.
std::vector<MidiEvent> faders_then_pads()
{
    std::vector<MidiEvent> events;
    for ( int fader = 1; fader <= 8; ++fader )
    {
        for ( int value = 0; value <= 127; ++value )
            events.push_back(control_change(0, fader, value));
        for ( int value = 126; value >= 0; --value )
            events.push_back(control_change(0, fader, value));
    }
    for ( int pad = 36; pad < 44; ++pad )
    {
        const std::vector<MidiEvent> pair = press(9, pad);
        events.insert(events.end(), pair.begin(), pair.end());
    }
    return events;
}

} // namespace

// The burst a user makes by sweeping a controller's faders quickly, sent in
// 0.7 s: every message reaches learning, which makes of them the map the
// rules make of the whole stream.
TEST_F(LearningTest, BurstIsLearnedWholeAsTheRulesLearnIt)
{
    const std::vector<MidiEvent> events = faders_then_pads();
    ASSERT_EQ(events.size(), 2056u);

    MapDocument rules;
    rules.new_map();
    PreviousMidiKey previous{};
    for ( const MidiEvent& event : events )
        learn_event(rules, previous, event);

    // Time enough for any machine: how much waits for a tick is what this
    // is about, not how fast the machine learns.
    frame->input_pace.budget = std::chrono::hours(1);
    midi.burst(device, events, events.size() / 0.7);
    int ticks = 0;
    while ( midi.pending(device) > 0 )
    {
        midi.advance(100);
        frame->tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    // Read by the tick the last one arrived for.
    EXPECT_EQ(midi.queued(device), 0u);
    EXPECT_EQ(midi.lost(), 0u);

    std::vector<std::string> expected;
    for ( const auto& entry : rules.midi_keys() )
    {
        expected.push_back(std::to_string(entry->octave) + "/" + std::to_string(entry->note) + "/"
                           + std::to_string(entry->midi_message));
    }
    EXPECT_EQ(frame->entries(), expected);
    EXPECT_EQ(frame->document().size(), 17);
    expect_grid_shows_entries();
    expect_selected(rules.selected_mkey());
    EXPECT_EQ(frame->previo_midi_key, previous);

    // Read as the program read it before, ten a tick from PortMidi's
    // default buffer, most of the burst is lost.
    frame->release_midi_input();
    auto* old = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
    old->input_pace.buffer_size = 0;
    old->input_pace.reads_per_tick = 1;
    old->Show();
    old->activate();
    midi.burst(device, events, events.size() / 0.7);
    while ( midi.pending(device) > 0 || midi.queued(device) > 0 )
    {
        midi.advance(100);
        old->tick();
    }
    EXPECT_GT(midi.lost(), 1000u);
    old->Destroy();
}

// Learning many controls in one tick shows the grid's selection once, at the
// tick's end, on the last of them.
TEST_F(LearningTest, ATickShowsItsLastSelectionOnce)
{
    int cursor_moves = 0;
    frame->grid->Bind(wxEVT_GRID_SELECT_CELL, [&](wxGridEvent& event) {
        ++cursor_moves;
        event.Skip();
    });
    std::vector<MidiEvent> events;
    for ( int note = 40; note < 48; ++note )
    {
        const std::vector<MidiEvent> pair = press(0, note);
        events.insert(events.end(), pair.begin(), pair.end());
    }
    midi.queue(device, events);
    frame->tick();

    EXPECT_EQ(frame->document().size(), 9);
    EXPECT_EQ(cursor_moves, 1);
    expect_grid_shows_entries();
    expect_selected(8);
    EXPECT_EQ(frame->grid->GetGridCursorRow(), 8);
}

// A controller's system messages, read as PortMidi hands them over and over
// as many reads and ticks as they take, never make or select a control; the
// activity line names them.
TEST_F(LearningTest, SystemMessagesTeachNothing)
{
    // Data words that would pair into a control if they were taken for
    // messages of their own: 12 34 56 then 12 34 57. A clock comes in the
    // middle of some, and F7 in the second place of the last.
    std::vector<int> long_message = {0xF0, 0x00, 0x20, 0x6B};
    for ( int word = 0; word < 30; ++word )
    {
        long_message.insert(long_message.end(), {0x12, 0x34});
        if ( word % 4 == 0 )
            long_message.push_back(0xF8);
        long_message.insert(long_message.end(), {0x56 + word % 2, 0x00});
    }
    long_message.insert(long_message.end(), {0x01, 0xF7});
    const std::vector<MidiEvent> long_events = portmidi_events(long_message);
    // Three reads of ten at the least, one a tick.
    ASSERT_GT(long_events.size(), 20u);
    frame->input_pace.reads_per_tick = 1;

    const std::vector<MidiEvent> press_36 = press(0, 36);
    const struct
    {
        const char* name;
        std::vector<MidiEvent> events;
        std::string activity;
    } cases[] = {
        {"a long system-exclusive message", long_events,
         "Pads: System exclusive, 126 bytes: not learnable"},
        {"two short ones", portmidi_events({0xF0, 0x10, 0x20, 0xF7, 0xF0, 0x10, 0x21, 0xF7}),
         "Pads: System exclusive, 4 bytes: not learnable"},
        {"two song positions", {midi_event(0xF2, 5, 0), midi_event(0xF2, 5, 1)},
         "Pads: Song Position 133: not learnable"},
        {"one between a press and its release",
         portmidi_events({0x90, 36, 127, 0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7, 0x80, 36, 0}),
         "Pads: Note Off ch 1, note 36, velocity 0: first of a pair: use the control again"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        frame->reset_data();
        frame->previo_midi_key = {};

        play(c.events);

        EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
        expect_grid_shows_entries();
        expect_selected(0);
        EXPECT_EQ(frame->activity_text->GetLabelText().utf8_string(), c.activity);

        // What comes next is learned as it would be without them.
        play(press_36);
        EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "0/36/0"}));
    }
}

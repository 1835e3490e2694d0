#include "gui_test.h"

#include "core/map_writer.h"
#include "gui/dialog_actions.h"

#include <wx/listbox.h>

#include <string>
#include <vector>

namespace
{

const char* const KEYS_HINT = "Touch a control; Space skips ";

// A window with a controller plugged in, driven from the keyboard.
class SequenceTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        device = midi.add_device("Pads", true);
        frame->activate();
        focus_grid();
    }

    void focus_grid()
    {
        input.hover(frame->grid->GetGridWindow(), frame->cell_point(0, 3));
        frame->grid->SetFocus();
        process_pending_events();
    }

    void play(const std::vector<MidiEvent>& events)
    {
        midi.queue(device, events);
        for ( int tick = 0; tick < 100 && midi.queued(device) > 0; ++tick )
            frame->tick();
        EXPECT_EQ(midi.queued(device), 0u);
    }

    std::string activity() const { return frame->activity_text->GetLabel().utf8_string(); }

    std::string action_of(int channel, int note, int kind = MESSAGE_PRESS) const
    {
        const int row = frame->document().get_midi_key(channel, note, kind);
        return row < 0 ? "(none)" : frame->document().entry(row).action;
    }

    // Answers the action chooser that `keys` open by typing `typed` and Enter,
    // after checking its title and that it lists button and fader actions.
    void choose_by_keys(int key, int modifiers, const wxString& title, const char* typed)
    {
        RealModalDialog<DialogActions> chooser([&](DialogActions& dialog) {
            EXPECT_EQ(dialog.GetTitle(), title);
            wxListBox* const list = dialog.list();
            EXPECT_EQ(list->GetString(0), "BUTTON_PAGEDOWN");
            EXPECT_NE(list->FindString("FADER_PLAYBACK_30", true), wxNOT_FOUND);
            input.hover(&dialog);
            input.text(typed);
            input.key(WXK_RETURN);
        });
        input.key(key, modifiers);
        ASSERT_TRUE(chooser.shown());
        EXPECT_EQ(chooser.result(), wxID_OK);
        focus_grid();
    }

    RealInput input;
    int device = 0;
};

} // namespace

TEST_F(SequenceTest, APassFromTheKeyboardMapsControlsInTheOrderTouched)
{
    play(move(0, 7));
    const std::string before = create_xml(frame->document().midi_keys());

    choose_by_keys('L', wxMOD_CONTROL, "Assign in Sequence", "GO1");
    EXPECT_EQ(activity(), "Next: BUTTON_GO1. Touch a control; Space skips GO1, Backspace takes "
                          "back the last, Escape ends");

    // Touched bottom row first: the grid's order does not count.
    play(press(0, 40));
    play(press(0, 36));
    EXPECT_EQ(action_of(0, 40), "BUTTON_GO1");
    EXPECT_EQ(action_of(0, 36), "BUTTON_GO2");
    EXPECT_EQ(activity(), "Button 0/36 ← BUTTON_GO2, was BUTTON_DBO. Next: BUTTON_GO3. Touch a "
                          "control; Space skips GO3, Backspace takes back the last, Escape ends");
    EXPECT_EQ(frame->grid_rows(), grid_texts(frame->document()));

    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* said;  // before the hint of the keys
    } steps[] = {
        {"a fader", [this] { play(move(0, 7)); },
         "Fader 0/7 is not a button: learned, not given BUTTON_GO3. Next: BUTTON_GO3. "},
        {"Space", [this] { input.key(WXK_SPACE); }, "Skipped BUTTON_GO3. Next: BUTTON_GO4. "},
        {"Backspace", [this] { input.key(WXK_BACK); },
         "Took back skipping BUTTON_GO3. Next: BUTTON_GO3. "},
        // The key simulation counts as a touch.
        {"a simulated key", [this] { frame->new_midi_key_used(0, 50, MESSAGE_PRESS); },
         "Button 0/50 ← BUTTON_GO3, was BUTTON_DBO. Next: BUTTON_GO4. "},
        // Twice in a row is one touch.
        {"the same key again", [this] { frame->new_midi_key_used(0, 50, MESSAGE_PRESS); },
         "Button 0/50 ← BUTTON_GO3, was BUTTON_DBO. Next: BUTTON_GO4. "},
    };
    for ( const auto& step : steps )
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(activity().substr(0, activity().find(KEYS_HINT)), step.said);
        // The line's text is what a screen reader reads of it.
        EXPECT_EQ(frame->activity_text->GetLabel(), frame->activity_text->GetToolTipText());
    }
    EXPECT_EQ(action_of(0, 50), "BUTTON_GO3");
    EXPECT_EQ(frame->menu_item_undo->GetItemLabel(),
              wxString::FromUTF8("&Undo Assign BUTTON_GO1–BUTTON_GO3\tCtrl+Z"));
    // Taking a touch back names the step anew, and the control it learned
    // leaves the list.
    input.key(WXK_BACK);
    EXPECT_EQ(action_of(0, 50), "(none)");
    EXPECT_EQ(frame->menu_item_undo->GetItemLabel(),
              wxString::FromUTF8("&Undo Assign BUTTON_GO1–BUTTON_GO2\tCtrl+Z"));
    frame->new_midi_key_used(0, 50, MESSAGE_PRESS);
    EXPECT_EQ(action_of(0, 50), "BUTTON_GO3");

    input.key(WXK_ESCAPE);
    EXPECT_EQ(activity(), "Button 0/50 ← BUTTON_GO3, was BUTTON_DBO. Assign in Sequence "
                          "ended: BUTTON_GO1–BUTTON_GO3 given to 3 controls");
    ASSERT_NE(frame->sequence_pass(), nullptr);
    EXPECT_FALSE(frame->sequence_pass()->running());

    // One undo takes the whole pass back.
    input.key('Z', wxMOD_CONTROL);
    EXPECT_EQ(create_xml(frame->document().midi_keys()), before);
    EXPECT_EQ(frame->grid_rows(), grid_texts(frame->document()));

    // The next message is shown as learning shows it.
    play(press(0, 60));
    EXPECT_EQ(activity().rfind("Pads: ", 0), 0u) << activity();
    EXPECT_EQ(action_of(0, 60), "BUTTON_DBO");
}

TEST_F(SequenceTest, TheSeriesEndIsSaidAndTheMenuItemEndsThePass)
{
    choose_by_keys('L', wxMOD_CONTROL, "Assign in Sequence", "GO29");
    play(press(0, 1));
    play(press(0, 2));
    EXPECT_EQ(activity(), "Button 0/2 ← BUTTON_GO30, was BUTTON_DBO. The series ends at "
                          "BUTTON_GO30. Assign in Sequence ended: BUTTON_GO29–BUTTON_GO30 given "
                          "to 2 controls");
    play(press(0, 3));
    EXPECT_EQ(action_of(0, 3), "BUTTON_DBO");
    EXPECT_EQ(activity().rfind("Pads: ", 0), 0u) << activity();

    // The menu item again ends a pass, as Escape does.
    choose_by_keys('L', wxMOD_CONTROL, "Assign in Sequence", "PLAYBACK_5");
    play(move(0, 9));
    frame->menu(frame->menu_item_assign_in_sequence);
    EXPECT_EQ(activity(), "Fader 0/9 ← FADER_PLAYBACK_5, was FADER_MASTER. Assign in Sequence "
                          "ended: FADER_PLAYBACK_5 given to 1 control");
    play(move(0, 10));
    EXPECT_EQ(action_of(0, 10, MESSAGE_FADER), "FADER_MASTER");
}

// Sixteen pads and a fader: Ctrl+A, Ctrl+D, "GO1", Enter fills the pads; five
// rows selected with Shift+Down go with one Delete and come back with one
// undo; Set Action on several rows asks once.
TEST_F(SequenceTest, SeveralRowsAreFilledDeletedAndGivenAnAction)
{
    std::vector<std::array<int, 3>> entries;
    for ( int note = 36; note <= 51; ++note )
        entries.push_back({0, note, MESSAGE_PRESS});
    entries.push_back({0, 7, MESSAGE_FADER});
    set_document(entries, [](MidiKeyList& list) { list.back()->object_type = MIDI_FADER; });
    focus_grid();

    input.key('A', wxMOD_CONTROL);
    EXPECT_EQ(frame->selected_count_text->GetLabel(), "17 selected");
    choose_by_keys('D', wxMOD_CONTROL, "Fill Series", "GO1");
    for ( int note = 36; note <= 51; ++note )
        EXPECT_EQ(action_of(0, note), "BUTTON_GO" + std::to_string(note - 35)) << note;
    EXPECT_EQ(action_of(0, 7, MESSAGE_FADER), "FADER_MASTER");
    EXPECT_EQ(activity(), "Filled 16 rows with BUTTON_GO1–BUTTON_GO16; 1 row of another kind "
                          "left as it was");
    EXPECT_EQ(frame->menu_item_undo->GetItemLabel(),
              wxString::FromUTF8("&Undo Fill BUTTON_GO1–BUTTON_GO16\tCtrl+Z"));
    EXPECT_EQ(frame->grid_rows(), grid_texts(frame->document()));
    const std::string filled = create_xml(frame->document().midi_keys());

    // Rows 3 to 7: 0/38 to 0/42, as the grid shows them after the fader.
    input.click(frame->grid->GetGridWindow(), frame->cell_point(3, 1));
    for ( int i = 0; i < 4; ++i )
        input.key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(frame->selected_rows(), std::vector<int>({3, 4, 5, 6, 7}));
    EXPECT_EQ(frame->selected_count_text->GetLabel(), "5 selected");
    input.key(WXK_DELETE);
    EXPECT_EQ(frame->document().size(), 12);
    for ( int note = 38; note <= 42; ++note )
        EXPECT_EQ(action_of(0, note), "(none)") << note;
    EXPECT_EQ(activity(), "Deleted 5 entries");
    EXPECT_EQ(frame->menu_item_undo->GetItemLabel(), "&Undo Delete 5 entries\tCtrl+Z");
    EXPECT_EQ(frame->highlighted_rows(), std::vector<int>({3}));
    EXPECT_EQ(frame->note_text->GetLabel(), "43");
    EXPECT_EQ(frame->grid_rows(), grid_texts(frame->document()));
    input.key('Z', wxMOD_CONTROL);
    EXPECT_EQ(create_xml(frame->document().midi_keys()), filled);
    EXPECT_EQ(frame->grid_rows(), grid_texts(frame->document()));

    // The fader and two pads, then Enter: the chooser once, its action to
    // the pads.
    input.click(frame->grid->GetGridWindow(), frame->cell_point(0, 1));
    input.click(frame->grid->GetGridWindow(), frame->cell_point(1, 1), wxMOD_CONTROL);
    input.click(frame->grid->GetGridWindow(), frame->cell_point(2, 1), wxMOD_CONTROL);
    EXPECT_EQ(frame->selected_rows(), std::vector<int>({0, 1, 2}));
    choose_by_keys(WXK_RETURN, wxMOD_NONE, "Action for 3 Rows", "REC");
    EXPECT_EQ(action_of(0, 36), "BUTTON_REC");
    EXPECT_EQ(action_of(0, 37), "BUTTON_REC");
    EXPECT_EQ(action_of(0, 7, MESSAGE_FADER), "FADER_MASTER");
    EXPECT_EQ(activity(), "BUTTON_REC given to 2 rows; 1 row of another kind left as it was");
    EXPECT_EQ(frame->menu_item_undo->GetItemLabel(), "&Undo Set Action on 2 entries\tCtrl+Z");
}

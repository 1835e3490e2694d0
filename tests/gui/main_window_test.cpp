/*
 * Drives the main window through its own widgets, mostly on the frame the fixture builds, and
 * checks that document, grid and key panel stay in step. A test activates the frame first, since
 * the document is empty until then, replaces the entries with set_document(), then clicks or calls
 * the document and reads the widgets back. Entries are written as channel/note/message kind, grid
 * rows as the four cells joined by bars. Further tests cover note names, redrawing, column and row
 * sizes, and the polling timer. Those that build a frame of their own must also destroy it and let
 * the application idle.
 */
#include "gui_test.h"

#include <wx/app.h>
#include <wx/font.h>
#include <wx/grid.h>
#include <wx/region.h>

#include <algorithm>
#include <memory>

namespace
{

// The row colour follows the object type: white for a button, light blue for a fader, light yellow
// for a type the window has no name for. The tests look at the first three columns only.
const wxColour WHITE(255, 255, 255);
const wxColour LIGHT_BLUE(224, 224, 255);
const wxColour LIGHT_YELLOW(255, 255, 128);

} // namespace

TEST_F(MainFrameTest, FirstActivationShowsOneDefaultEntry)
{
    EXPECT_TRUE(frame->document().midi_keys().empty());
    frame->activate();

    // The fourth cell is blank because no other entry has this action. Where two entries share an
    // action, as in KindsHaveTheirNamesAndColours, both rows carry a mark there.
    ASSERT_EQ(frame->grid_rows(), std::vector<std::string>({"Button|0/0|BUTTON_DBO| "}));
    for ( int col = 0; col < 3; ++col )
        EXPECT_EQ(frame->grid->GetCellBackgroundColour(0, col), WHITE) << col;
    EXPECT_TRUE(frame->grid->IsInSelection(0, 0));
    EXPECT_EQ(frame->document().selected_mkey(), 0);
    EXPECT_EQ(frame->midi_octave_text->GetLabel(), "0");
    EXPECT_EQ(frame->note_text->GetLabel(), "0");
    EXPECT_EQ(frame->note_name_text->GetLabel(), "-1/C");
    EXPECT_EQ(frame->action_text->GetLabel(), "BUTTON_DBO");
    EXPECT_EQ(frame->radio_box_midi_message->GetSelection(), 0);
    EXPECT_TRUE(frame->button_panel->IsShown());
    EXPECT_FALSE(frame->empty_panel->IsShown());
    EXPECT_EQ(frame->status_bar->GetStatusText(), "");
    EXPECT_EQ(frame->GetTitle(), "Tonvik");

    // Later activations, in either direction, leave the document alone.
    frame->document().set_action(frame->document().midi_keys()[0].get(), "BUTTON_GO1");
    frame->activate(false);
    frame->activate(true);
    // The size alone would not tell, as a set-up run again could also leave one entry. The action
    // changed above shows that this is still the same one.
    EXPECT_EQ(frame->document().midi_keys().size(), 1u);
    EXPECT_EQ(frame->document().midi_keys()[0]->action, "BUTTON_GO1");
}

// Windows activates a window inside Show(), GTK later on; either way the
// set-up runs once, and not before the window is built.
TEST_F(MainFrameTest, FirstActivationWaitsForTheBuiltWindow)
{
    for ( const bool extra_activation_in_show : {true, false} )
    {
        SCOPED_TRACE(extra_activation_in_show ? "activated during Show" : "as the toolkit does");
        // Not the fixture's frame: this one is caught before window_built() has been called, so
        // each round needs a new one.
        auto* fresh = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        fresh->Show();
        if ( extra_activation_in_show )
        {
            // ProcessWindowEvent() runs the handlers before it returns, so the checks below
            // already see whatever this activation did.
            wxActivateEvent event(wxEVT_ACTIVATE, true, fresh->GetId());
            event.SetEventObject(fresh);
            fresh->ProcessWindowEvent(event);
        }
        EXPECT_TRUE(fresh->document().midi_keys().empty());
        EXPECT_TRUE(fresh->midi_info.empty());

        // Wine may activate a window even before Show(), so whether one
        // came is read from the window.
        const bool activated = fresh->activated_before_built;
        if ( extra_activation_in_show )
        {
            EXPECT_TRUE(activated);
        }

        // The device is plugged in only after the early activation. If the set-up had run at that
        // moment, the device list checked below would lack it.
        midi.add_device("Pads", true);
        fresh->window_built();
        // An activation that came before waits no longer; without one the
        // set-up waits for the first.
        EXPECT_EQ(fresh->document().midi_keys().size(), activated ? 1u : 0u);
        // In a round that was activated early this is a second activation and must change nothing;
        // in the other it is the first and does the set-up. Both must end with the same single
        // entry and device.
        fresh->activate();
        ASSERT_EQ(fresh->grid_rows(), std::vector<std::string>({"Button|0/0|BUTTON_DBO| "}));
        EXPECT_EQ(fresh->midi_info, (std::vector<std::pair<int, wxString>>{{0, "Pads"}}));

        fresh->document().set_action(fresh->document().midi_keys()[0].get(), "BUTTON_GO1");
        fresh->activate(false);
        fresh->activate(true);
        EXPECT_EQ(fresh->document().midi_keys().size(), 1u);
        EXPECT_EQ(fresh->document().midi_keys()[0]->action, "BUTTON_GO1");
        fresh->Destroy();
        // Destroy() only puts a top-level window on a list to be deleted; the idle processing
        // deletes it. Doing that here ends the window before its devices are removed.
        wxTheApp->ProcessIdle();
        // Without this the next round would start with a device already there, and the list
        // expected to hold just one would hold two.
        midi.remove_devices();
    }
}

TEST_F(MainFrameTest, KindsHaveTheirNamesAndColours)
{
    frame->activate();
    set_document({{0, 1, 0}, {0, 2, 4}}, [](MidiKeyList& entries) {
        // Type 7 is none of the known kinds. The entry keeps the default action, which is also
        // that of the 0/1 button, so these two rows carry the shared-action mark and the fader
        // between them does not.
        auto odd = std::make_unique<MidiKey>();
        odd->object_type = 7;
        odd->note = 3;
        entries.push_back(std::move(odd));
    });

    EXPECT_EQ(frame->grid_rows(),
              std::vector<std::string>({"Button|0/1|BUTTON_DBO|\xe2\x89\xa1",
                                        "Fader|0/2|FADER_MASTER| ", "N/A|0/3|BUTTON_DBO (unknown)|\xe2\x89\xa1"}));
    const wxColour expected[] = {WHITE, LIGHT_BLUE, LIGHT_YELLOW};
    for ( int row = 0; row < 3; ++row )
    {
        for ( int col = 0; col < 3; ++col )
            EXPECT_EQ(frame->grid->GetCellBackgroundColour(row, col), expected[row]) << row;
    }
}

TEST(NoteName, OctaveAndPitch)
{
    // The octave is the note divided by 12, less one, and the pitch is the remainder: 61 gives 5
    // and 1, so 4/C#. For -13 the quotient is -1 and the remainder is brought up to 11, so -2/B.
    const struct
    {
        int note;
        const char* name;
    } cases[] = {
        {0, "-1/C"}, {11, "-1/B"}, {12, "0/C"}, {60, "4/C"}, {61, "4/C#"}, {127, "9/G"},
        // Negative notes only come from files: the quotient is truncated and
        // the pitch taken from the non-negative remainder.
        {-1, "-1/B"}, {-12, "-2/C"}, {-13, "-2/B"}, {300, "24/C"},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(MainFrame::note_name(c.note), c.name) << c.note;
}

TEST_F(MainFrameTest, SelectingShowsTheEntryInTheKeyPanel)
{
    frame->activate();
    set_document({{0, 1, 0}, {0, 2, MESSAGE_CHANGE}, {0, 3, 4}, {1, 60, 0}, {2, 61, 0}},
                 [](MidiKeyList& entries) {
                     // Type and message kind are separate fields: this entry keeps kind 0 and
                     // becomes an encoder by its type. It is the one row expected to have its
                     // set-action button disabled.
                     entries[4]->object_type = MIDI_ENCODER;
                     entries[4]->action = "ENCODER2";
                 });

    const struct
    {
        int row;
        const char* channel;
        const char* note;
        const char* name;
        const char* action;
        bool button;
        bool set_action_enabled;
    } cases[] = {
        {1, "0", "2", "-1/D", "BUTTON_DBO", true, true},
        {2, "0", "3", "-1/D#", "FADER_MASTER", false, true},
        {3, "1", "60", "4/C", "BUTTON_DBO", true, true},
        {4, "2", "61", "4/C#", "ENCODER2", false, false},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.row);
        frame->click_cell(c.row, 1);
        EXPECT_EQ(frame->document().selected_mkey(), c.row);
        // The click was in column 1, so finding column 3 selected shows that the whole row is.
        EXPECT_TRUE(frame->grid->IsInSelection(c.row, 3));
        EXPECT_EQ(frame->midi_octave_text->GetLabel(), c.channel);
        EXPECT_EQ(frame->note_text->GetLabel(), c.note);
        EXPECT_EQ(frame->note_name_text->GetLabel(), c.name);
        EXPECT_EQ(frame->action_text->GetLabel(), c.action);
        EXPECT_EQ(frame->button_panel->IsShown(), c.button);
        // The two panels take turns in the same place, so exactly one of them is shown at any
        // time.
        EXPECT_EQ(frame->empty_panel->IsShown(), !c.button);
        EXPECT_EQ(frame->button_set_action->IsEnabled(), c.set_action_enabled);
    }

    // Row 1 is the only button here whose kind is not 0. A radio box that stayed on its first
    // choice would pass on the other buttons and fail on this one.
    frame->click_cell(1);
    EXPECT_EQ(frame->radio_box_midi_message->GetSelection(), MESSAGE_CHANGE);

    // A row past the end selects nothing.
    frame->select_grid_row(5);
    // Five entries fill rows 0 to 4, so 5 is the first row past the end, and the selection stays
    // where the click above put it.
    EXPECT_EQ(frame->document().selected_mkey(), 1);
}

// Moving the selection between a button and another kind changes the panel
// below the key panel; the grid is drawn again where its highlight moved,
// not whole, as it was when the window redrew everything beside that panel.
TEST_F(MainFrameTest, ChangingKindRedrawsOnlyTheRowsThatChange)
{
    frame->activate();
    // Rows 0 and 1 differ in type, so moving between them swaps the panels. The four rows below
    // are there to be painted if the grid is redrawn whole.
    set_document({{0, 1, MESSAGE_PRESS}, {0, 1, MESSAGE_FADER}, {0, 2, MESSAGE_PRESS},
                  {0, 3, MESSAGE_PRESS}, {0, 4, MESSAGE_PRESS}, {0, 5, MESSAGE_PRESS}});
    frame->select_grid_row(0);
    // Painting still due from filling the grid has to happen before the handler is bound, or it
    // would be counted in the first step.
    process_pending_events();

    wxWindow& cells = *frame->grid->GetGridWindow();
    // The two rows with the grid's lines about them.
    const wxRect rows = frame->grid->CellToRect(0, 0).Union(frame->grid->CellToRect(1, 0)).Inflate(0, 2);
    // If the cells' window ended just below the two rows, a full redraw would stay within the
    // limits checked below and go unnoticed.
    ASSERT_GT(cells.GetClientSize().y, 2 * rows.height) << "the grid shows the rows below";
    // Shared, so that a paint after the test finds it still there.
    const auto painted = std::make_shared<wxRegion>();
    // The update region is only valid while a paint event is being handled, so it is gathered
    // here. Skip() passes the event on to the grid's own handler, without which the cells would
    // not be drawn.
    cells.Bind(wxEVT_PAINT, [painted, &cells](wxPaintEvent& event)
    {
        painted->Union(cells.GetUpdateRegion());
        event.Skip();
    });
    // The selection starts on row 0, so each step moves it to the other kind: button to fader,
    // back, and once more when both panels have already been shown.
    for ( const int row : {1, 0, 1} )
    {
        SCOPED_TRACE(row);
        painted->Clear();
        frame->select_grid_row(row);
        // What the toolkit lays out and draws later is drawn too.
        process_pending_events();
        EXPECT_EQ(frame->button_panel->IsShown(), row == 0);
        EXPECT_FALSE(painted->IsEmpty());
        // The box encloses everything painted since Clear(), so a single stray cell further down
        // stretches it past the rows. Only the vertical extent is checked.
        const wxRect box = painted->GetBox();
        EXPECT_TRUE(box.y >= rows.y && box.GetBottom() <= rows.GetBottom())
            << "painted " << box.y << " to " << box.GetBottom() << ", rows " << rows.y << " to "
            << rows.GetBottom();
    }
}

TEST_F(MainFrameTest, DeleteRemovesTheSelectedEntry)
{
    // The selection keeps its row number and so falls on the entry that moves up; after deleting
    // the last row, 2 of three, it steps back to 1. The only entry of a document is not deleted.
    const struct
    {
        const char* name;
        int entries;
        int selected;
        std::vector<std::string> left;
        int selected_after;
    } cases[] = {
        {"last of three", 3, 2, {"0/1/0", "0/2/0"}, 1},
        {"first of three", 3, 0, {"0/2/0", "0/3/0"}, 0},
        {"middle of three", 3, 1, {"0/1/0", "0/3/0"}, 1},
        {"the only one", 1, 0, {"0/1/0"}, 0},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // Only the first round's activation sets the window up; later ones change nothing, and
        // set_document() replaces what the round before left.
        frame->activate();
        std::vector<std::array<int, 3>> document;
        for ( int i = 1; i <= c.entries; ++i )
            document.push_back({0, i, 0});
        set_document(document);
        frame->click_cell(c.selected);

        frame->click(frame->button_delete);

        EXPECT_EQ(frame->entries(), c.left);
        EXPECT_EQ(frame->grid->GetNumberRows(), static_cast<int>(c.left.size()));
        EXPECT_EQ(frame->document().selected_mkey(), c.selected_after);
        EXPECT_TRUE(frame->grid->IsInSelection(c.selected_after, 0));
        const std::string shown = c.left[c.selected_after];
        // Cuts the note out of channel/note/kind: "0/2/0" has 5 characters, so one character from
        // position 2, "2". This needs a one-digit channel and kind; the substr(0, 3) below also
        // needs a one-digit note.
        EXPECT_EQ(frame->note_text->GetLabel(), shown.substr(2, shown.size() - 4));
        for ( std::size_t row = 0; row < c.left.size(); ++row )
            EXPECT_EQ(frame->grid->GetCellValue(row, 1), c.left[row].substr(0, 3)) << row;
    }
}

TEST_F(MainFrameTest, DeleteWithoutAValidSelectionDoesNothing)
{
    // A map read from a file without entries keeps the former selection.
    frame->activate();
    set_document({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}});
    frame->click_cell(2);
    set_document({});
    // Row 2 no longer exists in the empty list. The assertion makes sure that the click below
    // really meets a stale selection.
    ASSERT_EQ(frame->document().selected_mkey(), 2);
    frame->click(frame->button_delete);
    EXPECT_TRUE(frame->entries().empty());
    EXPECT_EQ(frame->grid->GetNumberRows(), 0);
}

TEST_F(MainFrameTest, RadioBoxSetsTheMessageKindWithoutResorting)
{
    frame->activate();
    set_document({{0, 5, 0}, {0, 5, 0}, {0, 6, 0}});
    // The first two entries are alike in channel, note and kind, so only the address tells them
    // apart. With kind 2 the first would sort after the second, and a re-sort would put another
    // pointer at row 0.
    const MidiKey* first = frame->document().midi_keys()[0].get();
    frame->click_cell(0);

    frame->choose_message_kind(MESSAGE_CHANGE);

    EXPECT_EQ(first->midi_message, MESSAGE_CHANGE);
    EXPECT_EQ(frame->document().midi_keys()[0].get(), first);
    EXPECT_EQ(frame->grid_rows()[0], "Button|0/5|BUTTON_DBO|\xe2\x89\xa1");
    EXPECT_EQ(frame->grid->GetNumberRows(), 3);
}

TEST_F(MainFrameTest, ChangeModeButtonIsShownUnchanged)
{
    frame->activate();
    set_document({{0, 1, MESSAGE_VALUE}, {0, 2, MESSAGE_CHANGE_MODE}});
    // Selecting the other button first leaves the radio box on a different kind. Showing the
    // second button must not write that kind back into its entry.
    frame->click_cell(0);
    frame->click_cell(1);
    EXPECT_EQ(frame->document().midi_keys()[1]->midi_message, MESSAGE_CHANGE_MODE);
    EXPECT_TRUE(frame->button_panel->IsShown());
}

// Every change to the document, however it comes, reaches the grid row for
// row and the key panel: the window is told what changed and updates that.
TEST_F(MainFrameTest, EveryDocumentChangeReachesTheWindow)
{
    frame->activate();
    MapDocument& document = frame->document();
    // Looked up at each call, because the steps move the selection and replace or delete entries;
    // a pointer kept from an earlier step could be dangling.
    const auto selected_entry = [&] { return &document.entry(document.selected_mkey()); };
    // The steps share one document and each starts from what the one before left, so their order
    // matters.
    const struct
    {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"replace", [&] { set_document({{0, 5, 0}, {0, 7, MESSAGE_FADER}, {1, 2, 0}}); }},
        {"insert in sorted place", [&] { document.new_midi_key_used(0, 6, MESSAGE_PRESS); }},
        {"select an existing entry", [&] { document.new_midi_key_used(1, 2, MESSAGE_VALUE); }},
        {"action of the selected entry",
         [&] { document.set_action(selected_entry(), "BUTTON_GO3"); }},
        {"action of another entry",
         [&] { document.set_action(&document.entry(0), "BUTTON_FLASH4"); }},
        {"message kind of the selected entry",
         [&] { document.set_midi_message(document.selected_mkey(), MESSAGE_CHANGE); }},
        {"message kind that leaves the list out of order",
         [&] {
             // Puts a fader and a second press button beside the 0/5 button, then changes the kind
             // of row 0. The press button behind it now belongs before it, and the list stays that
             // way until the next step.
             document.new_midi_key_used(0, 5, MESSAGE_FADER);
             document.insert_new_mkey(0, 5, MESSAGE_PRESS);
             document.set_midi_message(0, MESSAGE_CHANGE_MODE);
         }},
        {"insert that sorts the list again", [&] { document.insert_new_mkey(0, 1, MESSAGE_PRESS); }},
        {"delete the last entry",
         [&] {
             document.select(document.size() - 1);
             document.delete_selected();
         }},
        {"delete the first entry",
         [&] {
             document.select(0);
             document.delete_selected();
         }},
        {"new", [&] { document.new_map(); }},
    };
    for ( const auto& s : steps )
    {
        SCOPED_TRACE(s.step);
        s.change();

        EXPECT_EQ(frame->grid_rows(), grid_texts(document));
        const int row = document.selected_mkey();
        // Exactly one row may be highlighted: a highlight left behind on the former row would make
        // the list longer.
        EXPECT_EQ(frame->highlighted_rows(), std::vector<int>({row}));
        const MidiKey& entry = document.entry(row);
        EXPECT_EQ(frame->midi_octave_text->GetLabel(), std::to_string(entry.octave));
        EXPECT_EQ(frame->note_text->GetLabel(), std::to_string(entry.note));
        EXPECT_EQ(frame->action_text->GetLabel(), entry.action);
        EXPECT_EQ(frame->button_panel->IsShown(), entry.object_type == MIDI_BUTTON);
        // For kinds 0 to 2 the kind is also the index of the radio box's choice. Other kinds are
        // left out, as the box has no matching index to compare.
        if ( entry.object_type == MIDI_BUTTON && entry.midi_message < 3 )
        {
            EXPECT_EQ(frame->radio_box_midi_message->GetSelection(), entry.midi_message);
        }
    }
}

// The grid is sized as wxGrid::AutoSize() would size it, except that no
// column is narrower than the grid accepts: AutoSize() leaves such a column
// at whatever width it had. The small font makes the blank column that narrow.
class GridSizingTest : public MainFrameTest, public testing::WithParamInterface<int>
{
};

TEST_P(GridSizingTest, MatchesAutoSize)
{
    // 0 stands for leaving the grid's fonts as they are.
    const int point_size = GetParam();
    if ( point_size )
    {
        const wxFont font{wxFontInfo(point_size)};
        frame->grid->SetDefaultCellFont(font);
        frame->grid->SetLabelFont(font);
    }

    frame->activate();
    set_document({{0, 1, 0}, {12, 127, 4}, {3, 40, 0}}, [](MidiKeyList& entries) {
        entries[1]->action = "BUTTON_EXECUTOR_LINE_01";
        entries[2]->action = "";
    });
    // An insertion and a deletion, so that the sizes compared are those kept up through single-row
    // changes and not just those of a freshly filled grid.
    frame->document().insert_new_mkey(3, 40, MESSAGE_VALUE);
    frame->click_cell(0);
    frame->click(frame->button_delete);

    // A grid with the same texts and fonts, sized by the toolkit itself and
    // allowed any size.
    wxFrame reference_frame(nullptr, wxID_ANY, "reference");
    wxGrid* reference = new wxGrid(&reference_frame, wxID_ANY);
    reference->CreateGrid(frame->grid->GetNumberRows(), 4);
    reference->SetDefaultCellFont(frame->grid->GetDefaultCellFont());
    reference->SetLabelFont(frame->grid->GetLabelFont());
    // The lowest limits let AutoSize() go as narrow as the texts allow. The window's grid keeps
    // its own minimum, which the comparison below adds.
    reference->SetColMinimalAcceptableWidth(1);
    reference->SetRowMinimalAcceptableHeight(1);
    for ( int col = 0; col < 4; ++col )
        reference->SetColLabelValue(col, frame->grid->GetColLabelValue(col));
    for ( int row = 0; row < frame->grid->GetNumberRows(); ++row )
    {
        for ( int col = 0; col < 4; ++col )
            reference->SetCellValue(row, col, frame->grid->GetCellValue(row, col));
    }
    // A row inserted above the others, sized as they are.
    frame->document().insert_new_mkey(0, 1, MESSAGE_FADER);
    // Channel 0 sorts before the entries left on channels 3 and 12, so the new row is at the top
    // of both grids. The texts are all copied again afterwards.
    reference->InsertRows(0, 1);
    for ( int row = 0; row < frame->grid->GetNumberRows(); ++row )
    {
        for ( int col = 0; col < 4; ++col )
            reference->SetCellValue(row, col, frame->grid->GetCellValue(row, col));
    }
    reference->AutoSize();

    const int narrowest = frame->grid->GetColMinimalAcceptableWidth();
    // Makes sure that the small font reaches the case where the minimum width decides; otherwise
    // the comparison would pass without having tried it.
    if ( point_size )
    {
        ASSERT_LT(reference->GetColSize(3), narrowest)
            << "the font does not make the blank column narrow";
    }

    ASSERT_EQ(frame->grid->GetNumberRows(), reference->GetNumberRows());
    for ( int col = 0; col < 4; ++col )
    {
        // If AutoSize() makes a column 10 wide and the minimum is 15, the window's must be 15; a
        // wider column must match exactly. Rows are compared without such a limit.
        EXPECT_EQ(frame->grid->GetColSize(col), std::max(reference->GetColSize(col), narrowest))
            << "column " << col;
    }
    for ( int row = 0; row < reference->GetNumberRows(); ++row )
        EXPECT_EQ(frame->grid->GetRowSize(row), reference->GetRowSize(row)) << "row " << row;
}

// The function turns the parameter into the last part of the test's name, so the runs end in
// Default and Small.
INSTANTIATE_TEST_SUITE_P(Fonts, GridSizingTest, testing::Values(0, 5),
                         [](const testing::TestParamInfo<int>& info)
                         { return info.param ? "Small" : "Default"; });

TEST(MainFrameTimer, PollsEvery100Milliseconds)
{
    ScriptedMidiDevice midi;
    // Built without the fixture and never activated or shown: the timer has to be running as soon
    // as the constructor returns.
    MainFrame* frame = new MainFrame(nullptr, midi, nullptr, test_recovery_folder());
    wxTimer* timer = nullptr;
    struct Access : main_frame
    {
        // Naming the member through Access satisfies the rule for protected members, which a plain
        // f.m_timer1 would not. The resulting pointer to member belongs to main_frame and so works
        // on a frame that is not an Access.
        static wxTimer& timer_of(main_frame& f) { return f.*(&Access::m_timer1); }
    };
    timer = &Access::timer_of(*frame);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->GetInterval(), 100);
    EXPECT_FALSE(timer->IsOneShot());
    frame->Destroy();
    // Deletes the frame now, while the scripted device it was given a reference to is still in
    // scope.
    wxTheApp->ProcessIdle();
}

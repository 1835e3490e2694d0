/*
 * Checks how typed text, arrows, Enter, Escape and a double click work, first on ActionFinder
 * alone and then in dialogs opened from the main window. The finder tests pass in made-up times,
 * so a pause costs no waiting. In the dialog tests a case puts the document into a known state,
 * registers a callback and then opens the dialog. The callback sends real input while the dialog
 * is open; the result, the document and the grid are compared once it has ended.
 */
#include "gui_test.h"
#include "support/recording_notifier.h"

#include "core/action_finder.h"
#include "gui/dialog_actions.h"
#include "gui/dialog_simulate.h"
#include "core/actions.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using std::chrono::milliseconds;

namespace
{

const char* const NONE = nullptr;

// The name highlighted in the chooser's list, or NONE.
std::string highlighted(const DialogActions& dialog)
{
    // Without a highlight GetSelection gives wxNOT_FOUND, which GetString must not get as a row;
    // the empty string returned then is what the chooser's table writes as "".
    const int row = dialog.list()->GetSelection();
    return row == wxNOT_FOUND ? "" : dialog.list()->GetString(row).utf8_string();
}

// A point on the given row of a list, found by hit-testing down its middle.
wxPoint point_of_row(const wxListBox& list, int row)
{
    const int x = list.GetClientSize().x / 2;
    // Goes down the visible part pixel by pixel, so a row scrolled out of view is not found; the
    // chooser test also calls this for that check alone and drops the point.
    for ( int y = 0; y < list.GetClientSize().y; ++y )
    {
        // The first hit is the row's top edge; three pixels further down the click is clear of the
        // border to the row above.
        if ( list.HitTest(wxPoint(x, y)) == row )
            return wxPoint(x, y + 3);
    }
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and the
    // caller goes on with a point at the top.
    ADD_FAILURE() << "row " << row << " is not in view";
    return wxPoint(x, 0);
}

// Types "GO", lets `pause` pass on the dialog's clock, types "DBO" and
// presses Enter.
std::function<void(DialogActions&, RealInput&)> go_then_dbo(milliseconds pause)
{
    return [pause](DialogActions& dialog, RealInput& in) {
        // The dialog's clock and this function share one time point, so advancing it here moves
        // the dialog's time too. Shared ownership keeps it alive while the dialog holds the clock,
        // which is longer than this call.
        auto now = std::make_shared<ActionFinder::Clock::time_point>();
        dialog.set_clock([now] { return *now; });
        in.text("GO");
        *now += pause;
        // After a full pause this is a new search for "DBO". One millisecond less and the text is
        // "GODBO", which matches nothing, so the highlight stays on BUTTON_GOMASTER from "GO".
        in.text("DBO");
        in.key(WXK_RETURN);
    };
}

} // namespace

TEST(ActionFinder, TypedTextFindsTheFirstNameWithoutItsPrefix)
{
    const struct
    {
        const char* typed;
        int kind;
        const char* found;  // after the last character; NONE for no match
    } cases[] = {
        {"GO7", MIDI_BUTTON, "BUTTON_GO7"},
        {"go7", MIDI_BUTTON, "BUTTON_GO7"},
        {"GO", MIDI_BUTTON, "BUTTON_GOMASTER"},
        {"GO1", MIDI_BUTTON, "BUTTON_GO1"},
        {"GO30", MIDI_BUTTON, "BUTTON_GO30"},
        {"DBO", MIDI_BUTTON, "BUTTON_DBO"},
        {"EXECUTOR_0", MIDI_BUTTON, "BUTTON_EXECUTOR_01_01"},
        {"EXECUTOR_L", MIDI_BUTTON, "BUTTON_EXECUTOR_LINE_01"},
        // Names without a prefix are compared whole.
        {"EXECUTOR_P", MIDI_BUTTON, "EXECUTOR_PAGE_UP"},
        {"PLAYBACK_12", MIDI_FADER, "FADER_PLAYBACK_12"},
        {"PLAYBACK_3", MIDI_FADER, "FADER_PLAYBACK_3"},
        {"M", MIDI_FADER, "FADER_MASTER"},
        // The prefix itself is not part of what is compared.
        {"BUTTON_GO", MIDI_BUTTON, NONE},
        {"FADER", MIDI_FADER, NONE},
        {"GO31", MIDI_BUTTON, NONE},
        {"GO", MIDI_FADER, NONE},
        {"GO", MIDI_ENCODER, NONE},
    };
    const auto start = ActionFinder::Clock::time_point() + std::chrono::hours(1);
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.typed);
        // The empty vector for other kinds makes the whole expression a temporary, even where a
        // catalogue is chosen. Binding it to the reference keeps it alive to the end of this pass,
        // and so longer than the finder.
        const std::vector<std::string>& names = c.kind == MIDI_FADER    ? FADER_ACTIONS
                                                : c.kind == MIDI_BUTTON ? BUTTON_ACTIONS
                                                                        : std::vector<std::string>();
        ActionFinder finder(names);
        int row = -1;
        auto now = start;
        for ( const char* c_typed = c.typed; *c_typed; ++c_typed )
        {
            row = finder.type(*c_typed, now);
            // A gap of 300 ms is below the pause, though a long name takes more than a pause in
            // total: "EXECUTOR_L" has nine gaps, 2700 ms. It is still found because the time
            // counts from the last character, not from the first.
            now += milliseconds(300);
        }
        if ( c.found )
        {
            ASSERT_GE(row, 0);
            EXPECT_EQ(names[row], c.found);
        }
        else
        {
            EXPECT_EQ(row, -1);
        }
    }
}

TEST(ActionFinder, APauseStartsANewSearch)
{
    ActionFinder finder(BUTTON_ACTIONS);
    const auto start = ActionFinder::Clock::time_point() + std::chrono::hours(1);

    EXPECT_EQ(BUTTON_ACTIONS[finder.type('G', start)], "BUTTON_GOMASTER");
    // Just under the pause the text goes on...
    EXPECT_EQ(BUTTON_ACTIONS[finder.type('O', start + milliseconds(999))], "BUTTON_GOMASTER");
    // 1998 ms after the first character but 999 after the second, so the text still goes on; the
    // 'D' below comes 1000 ms after this one and starts again.
    EXPECT_EQ(BUTTON_ACTIONS[finder.type('7', start + milliseconds(1998))], "BUTTON_GO7");
    EXPECT_EQ(finder.typed(), "GO7");
    // ...and from the pause on it starts again.
    EXPECT_EQ(BUTTON_ACTIONS[finder.type('D', start + milliseconds(2998))], "BUTTON_DBO");
    EXPECT_EQ(finder.typed(), "D");
    // A character without a match still counts, until the next pause.
    EXPECT_EQ(finder.type('X', start + milliseconds(3000)), -1);
    // Looked up as "DXE". Had the 'X' been dropped, "DE" would find BUTTON_DEL.
    EXPECT_EQ(finder.type('E', start + milliseconds(3100)), -1);
    // 1000 ms after the last 'E' the old text is gone and this 'E' stands alone.
    EXPECT_EQ(BUTTON_ACTIONS[finder.type('E', start + milliseconds(4100))], "BUTTON_EDIT");
}

namespace
{

// The main window with the default entry, whose dialogs run for real and
// are driven by real keys and mouse clicks.
class DialogKeysTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame->activate();
    }

    RealInput input;
};

} // namespace

TEST_F(DialogKeysTest, ChooserAcceptsWithEnterAndDoubleClickAndCancelsWithEscape)
{
    const struct
    {
        const char* name;
        int kind;
        const char* start;  // the entry's action, highlighted when the chooser opens
        std::function<void(DialogActions&, RealInput&)> act;
        const char* highlighted;  // after `act`, while the dialog is open
        int result;
        const char* action;  // the entry's afterwards
    } cases[] = {
        {"Enter on the action the entry has", MIDI_BUTTON, "BUTTON_GO1",
         [](DialogActions&, RealInput& in) { in.key(WXK_RETURN); }, "BUTTON_GO1", wxID_OK,
         "BUTTON_GO1"},
        // Read from a file, an action the list lacks: nothing is highlighted,
        // and Enter applies it again, which the catalogue refuses.
        {"Enter with nothing highlighted", MIDI_FADER, "FADER_PLAYBACK_45",
         [](DialogActions&, RealInput& in) { in.key(WXK_RETURN); }, "", wxID_OK,
         "FADER_PLAYBACK_45"},
        {"Escape with nothing highlighted", MIDI_FADER, "FADER_PLAYBACK_45",
         [](DialogActions&, RealInput& in) { in.key(WXK_ESCAPE); }, "", wxID_CANCEL,
         "FADER_PLAYBACK_45"},
        {"typed name, then Enter", MIDI_BUTTON, "BUTTON_GO1",
         [](DialogActions&, RealInput& in) {
             in.text("go7");
             in.key(WXK_RETURN);
         },
         "BUTTON_GO7", wxID_OK, "BUTTON_GO7"},
        {"typed name, then Escape", MIDI_BUTTON, "BUTTON_GO1",
         [](DialogActions&, RealInput& in) {
             in.text("DBO");
             in.key(WXK_ESCAPE);
         },
         "BUTTON_DBO", wxID_CANCEL, "BUTTON_GO1"},
        {"arrow down from the action the entry has, then Enter", MIDI_BUTTON, "BUTTON_GO1",
         [](DialogActions&, RealInput& in) {
             in.key(WXK_DOWN);
             in.key(WXK_RETURN);
         },
         "BUTTON_GO2", wxID_OK, "BUTTON_GO2"},
        {"arrow down with nothing highlighted, then Enter", MIDI_FADER, "FADER_PLAYBACK_45",
         [](DialogActions&, RealInput& in) {
             in.key(WXK_DOWN);
             in.key(WXK_RETURN);
         },
         "FADER_MASTER", wxID_OK, "FADER_MASTER"},
        {"arrows go on from a typed name", MIDI_BUTTON, "BUTTON_GO1",
         [](DialogActions&, RealInput& in) {
             // From GO7 down to GO8 and GO9, then up to GO8: the arrows start from the row that
             // typing highlighted, not from the entry's BUTTON_GO1.
             in.text("GO7");
             in.key(WXK_DOWN);
             in.key(WXK_DOWN);
             in.key(WXK_UP);
             in.key(WXK_RETURN);
         },
         "BUTTON_GO8", wxID_OK, "BUTTON_GO8"},
        {"Ctrl+F opens no search of the toolkit's own", MIDI_BUTTON, "BUTTON_GO1",
         [](DialogActions&, RealInput& in) {
             // Should the key open a search or add an 'F' to the text, the "dbo" after it would
             // not find BUTTON_DBO.
             in.key('F', wxMOD_CONTROL);
             in.text("dbo");
             in.key(WXK_RETURN);
         },
         "BUTTON_DBO", wxID_OK, "BUTTON_DBO"},
        {"a pause starts a new search", MIDI_BUTTON, "BUTTON_GO1", go_then_dbo(ActionFinder::PAUSE),
         "BUTTON_DBO", wxID_OK, "BUTTON_DBO"},
        {"without a pause the text goes on", MIDI_BUTTON, "BUTTON_GO1",
         go_then_dbo(ActionFinder::PAUSE - milliseconds(1)), "BUTTON_GOMASTER", wxID_OK,
         "BUTTON_GOMASTER"},
        {"double click on an action", MIDI_BUTTON, "BUTTON_DEL",
         [](DialogActions& d, RealInput& in) {
             // Row 2 is BUTTON_DBO, after BUTTON_PAGEDOWN and BUTTON_PAGEUP. It has to be in view
             // while BUTTON_DEL is highlighted, or point_of_row fails the test.
             in.double_click(d.list(), point_of_row(*d.list(), 2));
         },
         "BUTTON_DBO", wxID_OK, "BUTTON_DBO"},
        {"typed fader name, then Enter", MIDI_FADER, "FADER_MASTER",
         [](DialogActions&, RealInput& in) {
             in.text("PLAYBACK_12");
             in.key(WXK_RETURN);
         },
         "FADER_PLAYBACK_12", wxID_OK, "FADER_PLAYBACK_12"},
        {"a name without a match keeps the highlight", MIDI_FADER, "FADER_MASTER",
         [](DialogActions&, RealInput& in) {
             // "PLAYBACK_2" finds FADER_PLAYBACK_2 and the 9 moves on to FADER_PLAYBACK_29; the X
             // matches nothing and leaves the highlight there.
             in.text("PLAYBACK_2");
             in.text("9X");
             in.key(WXK_RETURN);
         },
         "FADER_PLAYBACK_29", wxID_OK, "FADER_PLAYBACK_29"},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        set_document({{0, 0, 0}}, [&](MidiKeyList& entries) {
            entries[0]->object_type = c.kind;
            entries[0]->action = c.start;
        });
        const MidiKey& entry = *frame->document().midi_keys()[0];
        // FADER_PLAYBACK_45 is the one start the list lacks, as its playbacks end at 30; a new
        // case with another unlisted start has to be added here. The std::string makes this a
        // comparison of text, not of pointers.
        const bool listed = c.start != std::string("FADER_PLAYBACK_45");
        // A refused action is told in a box; here it is only recorded.
        RecordingNotifier refusals;

        RealModalDialog<DialogActions> chooser([&](DialogActions& dialog) {
            input.hover(&dialog);
            // Real keys go to the focused window, so the cases depend on the list having the focus
            // from the start.
            EXPECT_EQ(wxWindow::FindFocus(), dialog.list());
            EXPECT_EQ(highlighted(dialog), listed ? c.start : "");
            if ( listed )
            {
                // Scrolled into view.
                point_of_row(*dialog.list(), dialog.list()->GetSelection());
            }
            c.act(dialog, input);
            // Ended, but not yet destroyed.
            EXPECT_EQ(highlighted(dialog), c.highlighted);
        });
        frame->click(frame->button_set_action);

        ASSERT_TRUE(chooser.shown());
        EXPECT_EQ(chooser.result(), c.result);
        // Ok on the action the list lacks applies it again, which is refused.
        const bool refused = c.result == wxID_OK && std::string(c.action) == c.start && !listed;
        // One message for "Enter with nothing highlighted"; the arrow case with the same start
        // moves to FADER_MASTER, which is accepted.
        EXPECT_EQ(refusals.messages.size(), refused ? 1u : 0u);
        EXPECT_EQ(entry.action, c.action);
        EXPECT_EQ(frame->grid->GetCellValue(0, 2),
                  std::string(c.action) + (is_catalogue_action(c.kind, c.action) ? "" : " (unknown)"));
        EXPECT_EQ(frame->action_text->GetLabel(), c.action);
    }
}

TEST_F(DialogKeysTest, SimulateKeyAcceptsWithEnterAndCancelsWithEscape)
{
    const struct
    {
        const char* name;
        std::function<void(DialogSimulate&, RealInput&)> act;
        int result;
        std::vector<std::string> entries;
    } cases[] = {
        {"Enter in the channel field",
         [](DialogSimulate& d, RealInput& in) {
             EXPECT_EQ(wxWindow::FindFocus(), d.channel_field());
             // Backspace removes the initial 0, so the field holds just 3. The note keeps its
             // initial 1, which gives 3/1/0.
             in.key(WXK_BACK);
             in.text("3");
             in.key(WXK_RETURN);
         },
         wxID_OK, {"0/0/0", "3/1/0"}},
        {"Enter in the note field",
         [](DialogSimulate& d, RealInput& in) {
             in.key(WXK_TAB);
             EXPECT_EQ(wxWindow::FindFocus(), d.note_field());
             // Tab selects the field's text, which typing replaces.
             in.text("12");
             in.key(WXK_RETURN);
         },
         wxID_OK, {"0/0/0", "0/12/0"}},
        {"Enter on Ok with the initial values",
         [](DialogSimulate& d, RealInput& in) {
             d.FindWindow(wxID_OK)->SetFocus();
             in.key(WXK_RETURN);
         },
         wxID_OK, {"0/0/0", "0/1/0"}},
        {"Escape after editing",
         [](DialogSimulate&, RealInput& in) {
             in.text("5");
             in.key(WXK_ESCAPE);
         },
         wxID_CANCEL, {"0/0/0"}},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // Back to the single default entry, which the lists in the table begin with; otherwise
        // keys added by earlier cases would be counted too.
        frame->reset_data();

        RealModalDialog<DialogSimulate> simulate([&](DialogSimulate& dialog) {
            input.hover(&dialog);
            c.act(dialog, input);
        });
        frame->menu(frame->menu_item_simulate_key);

        ASSERT_TRUE(simulate.shown());
        EXPECT_EQ(simulate.result(), c.result);
        EXPECT_EQ(frame->entries(), c.entries);
    }
}

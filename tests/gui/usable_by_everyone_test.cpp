/*
 * Checks that the main window's grid, menu and key dialog serve people who rely on a screen
 * reader, a dark theme or the keyboard. The grid tests fill the frame's document with
 * set_document, act on the grid or a button, and compare what the controls then report with a
 * table or a limit. Dialogs that would wait for a person are answered by a modal hook, and key
 * presses are handed to the grid's handlers directly. The tests of names and descriptions skip
 * themselves where the port does not support them.
 */
#include "gui_test.h"

#include "gui/port/accessibility.h"
#include "gui/dialog_actions.h"
#include "gui/dialog_simulate.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>

namespace
{

const char* const NO_ACCESSIBILITY =
    "this port tells assistive technology nothing of its own (see gui/port/accessibility.h)";

// Relative luminance as WCAG 2 defines it, from 0 for black to 1 for white, since the three
// weights add up to 1. Transparency is not taken into account.
double luminance(const wxColour& colour)
{
    // Undoes the sRGB gamma of one channel, as the weights hold only for linear light. Channel 10
    // gives 0.0392 and takes the straight part of the curve; 11 gives 0.0431 and takes the power.
    const auto linear = [](unsigned char channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green())
           + 0.0722 * linear(colour.Blue());
}

// WCAG 2 contrast ratio, 1 to 21.
double contrast(const wxColour& a, const wxColour& b)
{
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21, two equal colours give 1.
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Runs the grid's key handlers before it returns, without needing the focus or the event loop. The
// event names the inner window as its source, as that is where a real key press in the grid
// arrives.
void press_in_grid(TestMainFrame& frame, int key_code)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = key_code;
    key.SetEventObject(frame.grid->GetGridWindow());
    frame.grid->ProcessWindowEvent(key);
}

} // namespace

TEST_F(MainFrameTest, GridTellsScreenReadersTheSelectedEntry)
{
    if ( !accessibility::supported() )
        GTEST_SKIP() << NO_ACCESSIBILITY;
    frame->activate();
    // The cases run in order on one frame, and most build on the document and selection the case
    // before left, so they cannot be reordered freely. "learn" puts 0/6 between 0/5 and 0/7 and
    // selects it, which makes four rows; "delete" removes it again and index 1 falls on 0/7, hence
    // "Row 2 of 3".
    const struct
    {
        const char* step;
        std::function<void()> act;
        const char* name;
        const char* description;
    } cases[] = {
        {"first activation", [] {}, "Button, 0/0, BUTTON_DBO", "Row 1 of 1"},
        // With where else the action runs, as the last column marks it.
        {"load", [this] { set_document({{0, 5, 0}, {0, 7, MESSAGE_FADER}, {0, 9, 0}}); },
         "Button, 0/5, BUTTON_DBO, also on 0/9", "Row 1 of 3"},
        {"click", [this] { frame->click_cell(1); }, "Fader, 0/7, FADER_MASTER", "Row 2 of 3"},
        {"learn", [this] { frame->new_midi_key_used(0, 6, MESSAGE_PRESS); },
         "Button, 0/6, BUTTON_DBO, also on 0/5, 0/9", "Row 2 of 4"},
        {"action",
         [this] {
             wxTEST_DIALOG(frame->click(frame->button_set_action),
                           ExpectDialog<DialogActions>([](DialogActions& dialog) {
                               // The hook answers in place of a dialog on the screen, so the
                               // initialisation that showing it would bring has to be asked for
                               // here, before the list is used.
                               dialog.InitDialog();
                               wxListBox* list = dialog.list();
                               list->SetSelection(list->FindString("BUTTON_GO7"));
                               // SetSelection sends no event of its own, so the one a user's click
                               // would cause is made by hand for the dialog's handlers.
                               wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
                               event.SetInt(list->GetSelection());
                               list->ProcessWindowEvent(event);
                               return wxID_OK;
                           }));
         },
         "Button, 0/6, BUTTON_GO7", "Row 2 of 4"},
        {"delete", [this] { frame->click(frame->button_delete); }, "Fader, 0/7, FADER_MASTER",
         "Row 2 of 3"},
        {"fader without action",
         [this] {
             // As a map file can give it.
             set_document({{0, 5, 0}, {0, 7, MESSAGE_FADER}, {0, 9, 0}},
                          [](MidiKeyList& entries) { entries[1]->action.clear(); });
             // Rows count from 0 here and from 1 in the description, so this is "Row 2".
             frame->select_grid_row(1);
         },
         "Fader, 0/7", "Row 2 of 3"},
        {"empty load",
         [this] { set_document({}); },
         "", "No entries"},
    };
    for ( const auto& c : cases )
    {
        c.act();
        // The inner window takes the focus; the grid as a whole says the same.
        for ( wxWindow* window : {static_cast<wxWindow*>(frame->grid), frame->grid->GetGridWindow()} )
        {
            EXPECT_EQ(accessibility::name(*window), c.name) << c.step;
            EXPECT_EQ(accessibility::description(*window), c.description) << c.step;
        }
    }
}

TEST_F(MainFrameTest, KindColoursKeepTheirTextReadableUnderADarkTheme)
{
    frame->activate();
    // A dark theme's light default text, which would vanish on the kinds'
    // light backgrounds.
    frame->grid->SetDefaultCellTextColour(wxColour(238, 238, 236));
    set_document({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}},
                 [](MidiKeyList& entries) {
                     // One kind for each of the five rows, in row order.
                     const int kinds[] = {MIDI_BUTTON, MIDI_FADER, MIDI_ENCODER, MIDI_SELECTOR, 7};
                     for ( int row = 0; row < 5; ++row )
                         entries[row]->object_type = kinds[row];
                 });

    for ( int row = 0; row < 5; ++row )
    {
        for ( int col = 0; col < 3; ++col )
        {
            const wxColour background = frame->grid->GetCellBackgroundColour(row, col);
            const wxColour text = frame->grid->GetCellTextColour(row, col);
            // 4.5 is the WCAG 2 AA minimum for text of normal size. The default text colour set
            // above would reach only about 1.16 on white, so cells that kept it on a light
            // background would fail here.
            EXPECT_GE(contrast(text, background), 4.5)
                << frame->grid->GetCellValue(row, 0) << " column " << col << ": "
                << text.GetAsString(wxC2S_HTML_SYNTAX) << " on "
                << background.GetAsString(wxC2S_HTML_SYNTAX);
        }
    }
}

TEST_F(MainFrameTest, KeysInTheGridActOnTheSelectedEntry)
{
    frame->activate();
    const struct
    {
        int key;
        int selected_kind;
        bool opens_chooser;
        // The document after the key, each entry as the three numbers given to set_document,
        // joined by slashes.
        std::vector<std::string> entries_after;
    } cases[] = {
        {WXK_RETURN, MIDI_BUTTON, true, {"0/1/0", "0/2/0", "0/3/0"}},
        {WXK_NUMPAD_ENTER, MIDI_BUTTON, true, {"0/1/0", "0/2/0", "0/3/0"}},
        {WXK_SPACE, MIDI_FADER, true, {"0/1/0", "0/2/0", "0/3/0"}},
        // "SetAction" is disabled for an encoder, and so is its key.
        {WXK_RETURN, MIDI_ENCODER, false, {"0/1/0", "0/2/0", "0/3/0"}},
        {WXK_DELETE, MIDI_BUTTON, false, {"0/1/0", "0/3/0"}},
        {WXK_NUMPAD_DELETE, MIDI_ENCODER, false, {"0/1/0", "0/3/0"}},
    };
    for ( const auto& c : cases )
    {
        // Each case starts from a fresh document, so a deletion in one does not reach the next.
        // Only the middle entry gets the kind under test, which leaves a neighbour on either side
        // to show a selection that moved.
        set_document({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}},
                     [&](MidiKeyList& entries) { entries[1]->object_type = c.selected_kind; });
        frame->select_grid_row(1);

        // The hook lives for one case only, so an expectation cannot be met by the key of another.
        GTestModalHook hook(__FILE__, __LINE__, __func__);
        bool opened = false;
        ExpectDialog<DialogActions> chooser([&](DialogActions&) {
            opened = true;
            // Cancelling leaves the entries alone, which is why the cases that open the chooser
            // expect all three back.
            return wxID_CANCEL;
        });
        // Expected only where the key should open the chooser, as an expectation left unmet is
        // reported after the key press.
        if ( c.opens_chooser )
            hook.AddExpectation(chooser);
        press_in_grid(*frame, c.key);
        hook.CheckUnmetExpectations();

        EXPECT_EQ(opened, c.opens_chooser) << c.key;
        EXPECT_EQ(frame->entries(), c.entries_after) << c.key;
        // Enter would otherwise also move the grid's cursor, and the
        // selection with it, to the next row; after a deletion the index
        // stays, now on the following entry.
        EXPECT_EQ(frame->document().selected_mkey(), 1) << c.key;
        EXPECT_EQ(frame->grid->GetGridCursorRow(), 1) << c.key;
    }
}

TEST_F(MainFrameTest, MenuItemsKeepTheirTextsBesideTheirShortcuts)
{
    const struct
    {
        wxMenuItem* item;
        const char* text;
        const char* shortcut;
    } cases[] = {
        {frame->menu_item_new, "New", "Ctrl+N"},
        {frame->menu_item_load, "Load", "Ctrl+O"},
        // wx writes Shift+Ctrl+S modifiers first, Ctrl before Shift.
        {frame->menu_item_save_as, "Save as", "Ctrl+Shift+S"},
        {frame->menu_item_save, "Save", "Ctrl+S"},
        {frame->menu_item_export_overview, "Export Overview\xe2\x80\xa6", "Ctrl+E"},
        {frame->menu_item_print_preview, "Print Preview", "Ctrl+Shift+P"},
        {frame->menu_item_print, "Print\xe2\x80\xa6", "Ctrl+P"},
        {frame->menu_item_refresh_midi, "Refresh Midi", "Ctrl+R"},
        {frame->menu_item_simulate_key, "Simulate Key", "Ctrl+K"},
    };
    for ( const auto& c : cases )
    {
        // GetItemLabelText leaves out the shortcut and any mnemonic marks. The expected texts are
        // converted from UTF-8 because some hold escaped bytes beyond ASCII.
        EXPECT_EQ(c.item->GetItemLabelText(), wxString::FromUTF8(c.text));
        // GetAccel hands over a new object that the caller must delete, or null when the item has
        // no shortcut. The assertion stops the test before a null one is used.
        std::unique_ptr<wxAcceleratorEntry> accelerator(c.item->GetAccel());
        ASSERT_TRUE(accelerator) << c.text;
        EXPECT_EQ(accelerator->ToString(), c.shortcut) << c.text;
    }
    EXPECT_EQ(frame->menu_item_about->GetItemLabelText(), "About");
}

TEST_F(MainFrameTest, SelectKeyFieldsAreNamedAfterTheirLabels)
{
    if ( !accessibility::supported() )
        GTEST_SKIP() << NO_ACCESSIBILITY;
    // The dialog is only built, never shown; its fields must have their names by the end of the
    // constructor.
    DialogSimulate dialog(frame);
    EXPECT_EQ(accessibility::name(*dialog.channel_field()), "Midi Channel");
    EXPECT_EQ(accessibility::name(*dialog.note_field()), "Midi Note");
}

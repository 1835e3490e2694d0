/*
 * Covers the action chooser, "Simulate Key" and the about box, mostly without showing them: a
 * modal hook catches the call that would show a dialog and hands it to a callback, which edits it
 * and returns the answer. Expected dialogs and message boxes are queued in the order in which they
 * must come, before the click or menu command that opens them. After that the tests compare the
 * document with what the grid and the labels show. The catalogue test builds the chooser directly
 * instead.
 */
#include "gui_test.h"

#include "gui/dialog_actions.h"
#include "gui/dialog_simulate.h"
#include "core/actions.h"

#include <wx/generic/aboutdlgg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{

// Picks `name` in the list the way a click does: select, then notify.
void choose(DialogActions& dialog, const std::string& name)
{
    wxListBox* const list = dialog.list();
    // The second argument makes the search case-sensitive. A failing ASSERT leaves just this
    // function, so the caller goes on without a choice.
    const int row = list->FindString(wxString::FromUTF8(name), true);
    ASSERT_NE(row, wxNOT_FOUND) << name;
    list->SetSelection(row);
    // SetSelection sends no event, so the dialog would not learn of the choice; the event that a
    // click causes is made by hand.
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(row);
    list->ProcessWindowEvent(event);
}

std::vector<std::string> items_of(const wxListBox& list)
{
    std::vector<std::string> items;
    for ( unsigned int i = 0; i < list.GetCount(); ++i )
        items.push_back(list.GetString(i).utf8_string());
    return items;
}

ExpectMessageBox refused_action(const char* text)
{
    return ExpectMessageBox("Error seting value", text, wxICON_INFORMATION);
}

// Comes for either field, and in the simulation table the box with the channel's range follows it.
ExpectMessageBox not_integers()
{
    return ExpectMessageBox("Error values must be integers",
                            "Midi channel and note must be whole numbers.", wxICON_INFORMATION);
}

ExpectMessageBox range_error(const char* text)
{
    return ExpectMessageBox("ERROR", text, wxICON_INFORMATION);
}

} // namespace

TEST(DialogActions, ListsTheCatalogueOfTheKindWithoutAChoice)
{
    // The whole fader list, 1 + 30 names; for the buttons just the first three of 353 are spelled
    // out.
    std::vector<std::string> faders = {"FADER_MASTER"};
    for ( int n = 1; n <= 30; ++n )
        faders.push_back("FADER_PLAYBACK_" + std::to_string(n));

    const struct
    {
        int kind;
        std::size_t rows;
        std::vector<std::string> first;
    } cases[] = {
        {MIDI_BUTTON, 353, {"BUTTON_PAGEDOWN", "BUTTON_PAGEUP", "BUTTON_DBO"}},
        {MIDI_FADER, 31, faders},
        {MIDI_ENCODER, 0, {}},
        {MIDI_SELECTOR, 0, {}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.kind);
        DialogActions dialog(nullptr, c.kind, "BUTTON_DBO");
        // Showing a dialog would do this; here nothing shows it, so it is done by hand before the
        // list is read.
        dialog.InitDialog();

        const std::vector<std::string> items = items_of(*dialog.list());
        // std::equal reads as many items as `first` has, so a shorter list has to stop the test
        // here.
        ASSERT_EQ(items.size(), c.rows);
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), items.begin()));
        // The action the entry has is highlighted where the list has it.
        const bool listed = c.kind == MIDI_BUTTON;
        EXPECT_EQ(dialog.list()->GetSelection(), listed ? 2 : wxNOT_FOUND);
        EXPECT_EQ(dialog.get_action(), "BUTTON_DBO");
        // get_selected_row() gives 0 when nothing is highlighted, where the list gives
        // wxNOT_FOUND: 0 alone does not tell whether the first row is chosen.
        EXPECT_EQ(dialog.get_selected_row(), listed ? 2 : 0);
    }

    DialogActions dialog(nullptr, MIDI_FADER, "");
    dialog.InitDialog();
    choose(dialog, "FADER_PLAYBACK_12");
    EXPECT_EQ(dialog.get_action(), "FADER_PLAYBACK_12");
    // FADER_MASTER is row 0, so FADER_PLAYBACK_12 is row 12.
    EXPECT_EQ(dialog.get_selected_row(), 12);
}

class SetActionTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame->activate();
    }
};

TEST_F(SetActionTest, OkAppliesTheChoiceAndCancelKeepsTheAction)
{
    const char* const NONE = nullptr;
    const struct
    {
        const char* name;
        int kind;
        const char* action;  // before
        std::size_t rows;    // offered by the dialog
        const char* choice;  // NONE: Ok or Cancel without choosing
        int answer;
        const char* expected;
        // A refusal leaves `expected` equal to `action`. The grid then adds " (unknown)", except
        // to an empty action.
        const char* refused;  // the "Error seting value" text, or NONE
    } cases[] = {
        {"button, choice and Ok", MIDI_BUTTON, "BUTTON_DBO", 353, "BUTTON_GO7", wxID_OK,
         "BUTTON_GO7", NONE},
        {"button, choice and Cancel", MIDI_BUTTON, "BUTTON_DBO", 353, "BUTTON_GO7", wxID_CANCEL,
         "BUTTON_DBO", NONE},
        {"button, Ok alone re-applies", MIDI_BUTTON, "BUTTON_GO1", 353, NONE, wxID_OK,
         "BUTTON_GO1", NONE},
        {"fader without action, Ok alone", MIDI_FADER, "", 31, NONE, wxID_OK, "",
         "Error action not valid for object type'' 1"},
        {"fader out of the list, Ok alone", MIDI_FADER, "FADER_PLAYBACK_45", 31, NONE, wxID_OK,
         "FADER_PLAYBACK_45", "Error action not valid for object type'FADER_PLAYBACK_45' 1"},
        {"fader without action, choice and Ok", MIDI_FADER, "", 31, "FADER_PLAYBACK_30",
         wxID_OK, "FADER_PLAYBACK_30", NONE},
        {"fader out of the list, choice and Ok", MIDI_FADER, "FADER_PLAYBACK_45", 31,
         "FADER_MASTER", wxID_OK, "FADER_MASTER", NONE},
        {"fader, choice and Cancel", MIDI_FADER, "FADER_MASTER", 31, "FADER_PLAYBACK_2",
         wxID_CANCEL, "FADER_MASTER", NONE},
        // "SetAction" is disabled for an encoder; the handler copes all the same.
        {"encoder, Ok re-applies", MIDI_ENCODER, "ENCODER2", 0, NONE, wxID_OK, "ENCODER2", NONE},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // The entry under test is the middle one of three, so in the cases with a choice a handler
        // that took the first or the last row would leave it unchanged.
        set_document({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}, [&](MidiKeyList& entries) {
            entries[1]->object_type = c.kind;
            entries[1]->action = c.action;
        });
        const MidiKey& entry = *frame->document().midi_keys()[1];
        frame->click_cell(1);

        ExpectDialog<DialogActions> chooser_dialog([&](DialogActions& dialog) {
            dialog.InitDialog();
            EXPECT_EQ(dialog.list()->GetCount(), c.rows);
            EXPECT_EQ(dialog.get_action(), c.action);
            if ( c.choice )
                choose(dialog, c.choice);
            return c.answer;
        });
        ExpectMessageBox refused = refused_action(c.refused ? c.refused : "");
        {
            GTestModalHook hook(__FILE__, __LINE__, __func__);
            hook.AddExpectation(chooser_dialog);
            // Queued after the chooser, as the refusal comes once the chooser has closed with Ok.
            if ( c.refused )
                hook.AddExpectation(refused);
            frame->click(frame->button_set_action);
            hook.CheckUnmetExpectations();
        }

        EXPECT_EQ(entry.action, c.expected);
        EXPECT_EQ(frame->action_text->GetLabel(), c.expected);
        // The other rows change at most in the count of entries sharing
        // their action.
        EXPECT_EQ(frame->grid_rows(), grid_texts(frame->document()));
        // A refused choice leaves an action the list lacks marked.
        EXPECT_EQ(frame->grid->GetCellValue(1, 2),
                  std::string(c.expected) + (c.refused && *c.expected ? " (unknown)" : ""));
    }
}

TEST_F(SetActionTest, ActionLandsOnTheEntryItWasOpenedFor)
{
    set_document({{0, 5, 0}, {0, 6, 0}});
    frame->click_cell(1);
    // The list holds its entries through pointers, so this one stays valid when another is sorted
    // in; just its row changes, here from 1 to 2.
    const MidiKey* const opened_for = frame->document().midi_keys()[1].get();

    wxTEST_DIALOG(frame->click(frame->button_set_action),
                  ExpectDialog<DialogActions>([this](DialogActions& dialog) {
                      dialog.InitDialog();
                      choose(dialog, "BUTTON_GO7");
                      // A control learned meanwhile, sorted in above the entry.
                      frame->new_midi_key_used(0, 0, MESSAGE_PRESS);
                      return wxID_OK;
                  }));

    // Row 1 now holds 0/5; an action applied to the row number from before the dialog would land
    // there.
    EXPECT_EQ(frame->document().midi_keys()[2].get(), opened_for);
    EXPECT_EQ(opened_for->action, "BUTTON_GO7");
    // The last column marks 0/0 and 0/5, which share BUTTON_DBO; 0/6 is alone with its new action
    // and has a blank.
    EXPECT_EQ(frame->grid_rows(),
              std::vector<std::string>({"Button|0/0|BUTTON_DBO|\xe2\x89\xa1",
                                        "Button|0/5|BUTTON_DBO|\xe2\x89\xa1",
                                        "Button|0/6|BUTTON_GO7| "}));
}

// The chooser names the entry it sets the action of, as the grid shows it.
TEST_F(SetActionTest, TheChooserIsTitledAfterItsEntry)
{
    // The message kind decides the first word of the entry's name: a press makes a button, a fader
    // message a fader.
    set_document({{0, 36, MESSAGE_PRESS}, {1, 7, MESSAGE_FADER}});
    const struct
    {
        int row;
        const char* title;
    } cases[] = {
        {0, "Action for Button 0/36"},
        {1, "Action for Fader 1/7"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.title);
        frame->click_cell(c.row);
        wxTEST_DIALOG(frame->click(frame->button_set_action),
                      ExpectDialog<DialogActions>([&](DialogActions& dialog) {
                          EXPECT_EQ(dialog.GetTitle(), c.title);
                          return wxID_CANCEL;
                      }));
    }
}

TEST_F(SetActionTest, GridColumnFollowsTheNewAction)
{
    // Longest by count of characters, the first if several are equal. It makes the column so wide
    // that BUTTON_GO1 has to narrow it.
    const std::string longest =
        *std::max_element(BUTTON_ACTIONS.begin(), BUTTON_ACTIONS.end(),
                          [](const std::string& a, const std::string& b)
                          { return a.size() < b.size(); });
    set_document({{0, 1, 0}}, [&](MidiKeyList& entries) { entries[0]->action = longest; });
    const int wide = frame->grid->GetColSize(2);

    wxTEST_DIALOG(frame->click(frame->button_set_action),
                  ExpectDialog<DialogActions>([](DialogActions& dialog) {
                      dialog.InitDialog();
                      choose(dialog, "BUTTON_GO1");
                      return wxID_OK;
                  }));

    // The width the toolkit's own auto-sizing gives the new texts.
    wxFrame reference_frame(nullptr, wxID_ANY, "reference");
    // The frame owns the grid as its child and deletes it, so there is no delete here.
    wxGrid* reference = new wxGrid(&reference_frame, wxID_ANY);
    reference->CreateGrid(1, 4);
    for ( int col = 0; col < 4; ++col )
    {
        // Labels count in auto-sizing as well as cell texts, so both are copied. This has to come
        // after the dialog, when the grid holds BUTTON_GO1.
        reference->SetColLabelValue(col, frame->grid->GetColLabelValue(col));
        reference->SetCellValue(0, col, frame->grid->GetCellValue(0, col));
    }
    reference->AutoSize();

    EXPECT_EQ(frame->grid->GetCellValue(0, 2), "BUTTON_GO1");
    EXPECT_LT(frame->grid->GetColSize(2), wide);
    EXPECT_EQ(frame->grid->GetColSize(2), reference->GetColSize(2));
}

TEST_F(SetActionTest, NoSelectedEntryOpensNothing)
{
    // A map read from a file without entries keeps the former selection.
    set_document({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}});
    frame->click_cell(2);
    set_document({});
    // Makes sure of the state the test is about: a selection of 2 points past the end of the empty
    // list, so a check for a missing selection alone would not stop the handler.
    ASSERT_EQ(frame->document().selected_mkey(), 2);
    // Any dialog would fail the test through the fallback hook.
    frame->click(frame->button_set_action);
    EXPECT_TRUE(frame->document().midi_keys().empty());
}

class SimulateTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame->activate();
    }

    // "Simulate Key" with the fields as given (nullptr keeps a field as the
    // dialog starts it), expecting `boxes` after the dialog.
    void simulate(const char* channel, const char* note, int position, int answer,
                  const std::vector<ExpectMessageBox>& boxes = {})
    {
        ExpectDialog<DialogSimulate> dialog([&](DialogSimulate& d) {
            // nullptr and "" differ: the first keeps the initial value, the second empties the
            // field, which counts as no whole number.
            if ( channel )
                d.channel_field()->SetValue(channel);
            if ( note )
                d.note_field()->SetValue(note);
            d.message_choice()->SetSelection(position);
            return answer;
        });
        GTestModalHook hook(__FILE__, __LINE__, __func__);
        hook.AddExpectation(dialog);
        // Queued in the order given, so for "x" the box about whole numbers has to come before the
        // one about the range.
        for ( const ExpectMessageBox& box : boxes )
            hook.AddExpectation(box);
        frame->menu(frame->menu_item_simulate_key);
        hook.CheckUnmetExpectations();
    }
};

TEST_F(SimulateTest, AddsOrRefusesTheTypedKey)
{
    const char* const KEEP = nullptr;
    const char* const CHANNEL_RANGE = "Error midi channel must be between 0-15 ";
    const struct
    {
        const char* name;
        const char* channel;
        const char* note;
        // Index in the choice of messages: 0, 1 and 2 give the message kind of the same number,
        // but 3, "Fader", gives 4.
        int position;
        int answer;
        // Empty when the key is added or the dialog is cancelled; a refused key has at least one
        // box and leaves the entries as they were.
        std::vector<ExpectMessageBox> boxes;
        std::vector<std::string> entries;  // afterwards, "channel/note/message kind"
    } cases[] = {
        {"initial values", KEEP, KEEP, 0, wxID_OK, {}, {"0/0/0", "0/1/0"}},
        {"channel 16", "16", KEEP, 0, wxID_OK, {range_error(CHANNEL_RANGE)}, {"0/0/0"}},
        {"note 128", KEEP, "128", 0, wxID_OK,
         {range_error("Error midi note must be between 0-127 ")}, {"0/0/0"}},
        {"channel x", "x", KEEP, 0, wxID_OK, {not_integers(), range_error(CHANNEL_RANGE)},
         {"0/0/0"}},
        {"note 1.5", KEEP, "1.5", 0, wxID_OK, {not_integers(), range_error(CHANNEL_RANGE)},
         {"0/0/0"}},
        {"empty note", KEEP, "", 0, wxID_OK, {not_integers(), range_error(CHANNEL_RANGE)},
         {"0/0/0"}},
        {"sign and blanks", "+3", " 20", 0, wxID_OK, {}, {"0/0/0", "3/20/0"}},
        {"Cancel after editing", "5", "9", 1, wxID_CANCEL, {}, {"0/0/0"}},
        {"change value", KEEP, KEEP, 1, wxID_OK, {}, {"0/0/0", "0/1/1"}},
        {"change note", KEEP, KEEP, 2, wxID_OK, {}, {"0/0/0", "0/1/2"}},
        {"Fader", KEEP, KEEP, 3, wxID_OK, {}, {"0/0/0", "0/1/4"}},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // A key added by one case would otherwise still be there in the next and shift `last`.
        frame->reset_data();

        simulate(c.channel, c.note, c.position, c.answer, c.boxes);

        EXPECT_EQ(frame->entries(), c.entries);
        EXPECT_EQ(frame->grid->GetNumberRows(), static_cast<int>(c.entries.size()));
        // 1 when a key was added, as 0/0/0 sorts before the keys used here, and 0, the default
        // entry, when it was refused or cancelled.
        const int last = static_cast<int>(c.entries.size()) - 1;
        EXPECT_EQ(frame->document().selected_mkey(), last);
        // "Fader" makes a fader, as moving one does; the other choices buttons.
        EXPECT_EQ(frame->document().midi_keys()[last]->object_type,
                  c.position == 3 && last > 0 ? MIDI_FADER : MIDI_BUTTON);
    }
}

TEST_F(SimulateTest, SameKeyTwiceAddsItOnceThenSelectsIt)
{
    simulate("3", "20", 0, wxID_OK);
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "3/20/0"}));
    // Moves the selection to the first row, so that the 1 expected at the end comes from the
    // second simulation and is not left over from the first.
    frame->click_cell(0);

    simulate("3", "20", 0, wxID_OK);
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "3/20/0"}));
    EXPECT_EQ(frame->grid->GetNumberRows(), 2);
    EXPECT_EQ(frame->document().selected_mkey(), 1);
    EXPECT_EQ(frame->note_text->GetLabel(), "20");
}

namespace
{

// The texts a window and those inside it show.
void collect_texts(wxWindow& window, wxString& texts)
{
    // GetLabelText() gives the label without its mnemonic marks, as it reads on screen. A window
    // that is neither kind adds no text itself, but its children are still visited.
    if ( auto* text = dynamic_cast<wxStaticText*>(&window) )
        texts << text->GetLabelText() << "\n";
    else if ( auto* field = dynamic_cast<wxTextCtrl*>(&window) )
        texts << field->GetValue() << "\n";
    for ( wxWindow* child : window.GetChildren() )
        collect_texts(*child, texts);
}

} // namespace

TEST_F(MainFrameTest, AboutSaysWhatTheProgramIsItsVersionAndLicence)
{
    frame->activate();
    wxString texts;
    // The texts are collected in the callback, while the dialog is sure to exist; after the menu
    // command it may be gone.
    wxTEST_DIALOG(frame->menu(frame->menu_item_about),
                  ExpectDialog<wxGenericAboutDialog>([&](wxGenericAboutDialog& dialog) {
                      collect_texts(dialog, texts);
                      return wxID_OK;
                  }));
    // Text may be wrapped to the box's width.
    texts.Replace("\n", " ");
    // "Tonvik " and TONVIK_VERSION are joined at compile time, so the macro has to be a string
    // literal.
    for ( const char* expected :
          {"Tonvik " TONVIK_VERSION, "Builds MIDI maps for a lighting console",
           "Released under the MIT licence", "Permission is hereby granted, free of charge",
           "Copyright (c)"} )
    {
        EXPECT_NE(texts.Find(expected), wxNOT_FOUND) << expected << " not in: " << texts.utf8_string();
    }
}

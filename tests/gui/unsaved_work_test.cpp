/*
 * Drives main frames with scripted MIDI input, file choices and message boxes to check what
 * becomes of unsaved changes. Two tests cross a table of changes or answers with the ways out of a
 * map: each pairing opens its own window from the file, changes the map where the case calls for
 * it, takes the way out, then destroys the window. The other tests work on the fixture's one frame
 * and follow the same changes through the title, the undo and redo labels and the learning of
 * keys.
 */
#include "document_test.h"

#include "core/map_reader.h"
#include "core/map_writer.h"
#include "gui/dialog_actions.h"

#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/menu.h>

namespace
{

// A wide literal, because the en dash is not ASCII and a narrow string would depend on the
// locale's conversion.
const wxString DASH(L" \u2013 ");

// Its single button shows up as the entry 9/9/0, which tells a loaded map apart from a new one,
// whose entry is 0/0/0.
const char* const OTHER_MAP = "<MIDIMAP><BUTTONS><BUTTON octave=\"9\" note=\"9\"/></BUTTONS></MIDIMAP>";

// Picks an entry as a user's click would. The test hook replaces the modal loop, so InitDialog has
// to be called here before the list is used. SetSelection sends no event, so the list event is
// built and sent by hand, carrying the selected index.
void choose_action(DialogActions& dialog, const char* name)
{
    dialog.InitDialog();
    wxListBox* list = dialog.list();
    list->SetSelection(list->FindString(name));
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetInt(list->GetSelection());
    list->ProcessWindowEvent(event);
}

// A change of each kind the user can make, to the map of OLD_MAP with its
// button 2/5 selected.
struct Change
{
    const char* name;
    // Takes the device as well as the frame because learning starts from queued notes; the other
    // changes act on the frame alone.
    std::function<void(TestMainFrame&, ScriptedMidiDevice&)> make;
};

// EachAnswerDoesWhatItSays uses the first entry as its sample change, so whatever stands there
// must alter the map.
const Change CHANGES[] = {
    {"learned",
     [](TestMainFrame& f, ScriptedMidiDevice& midi) {
         midi.queue(0, {note_on(0, 36, 127), note_off(0, 36, 0)});
         f.tick();
     }},
    {"simulated", [](TestMainFrame& f, ScriptedMidiDevice&) { f.new_midi_key_used(2, 2, 0); }},
    {"deleted", [](TestMainFrame& f, ScriptedMidiDevice&) { f.click(f.button_delete); }},
    {"action",
     [](TestMainFrame& f, ScriptedMidiDevice&) {
         // The hook has to surround the click, since the click opens the modal dialog and returns
         // only once that has been answered.
         wxTEST_DIALOG(f.click(f.button_set_action),
                       ExpectDialog<DialogActions>([](DialogActions& dialog) {
                           choose_action(dialog, "BUTTON_GO3");
                           return wxID_OK;
                       }));
     }},
    {"message kind",
     [](TestMainFrame& f, ScriptedMidiDevice&) { f.choose_message_kind(MESSAGE_VALUE); }},
};

// A way out of the map: it is dropped, or the window with it.
struct WayOut
{
    const char* name;
    // True where the way ends the window; New and Load keep it open with another map.
    bool closes;
    std::function<void(TestMainFrame&)> take;
};

} // namespace

class UnsavedWorkTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Added before the refresh, as a refresh made earlier could not have found it.
        midi.add_device("Pads", true);
        frame->menu(frame->menu_item_refresh_midi);
        write("show.cvmidi", OLD_MAP);
        write("other.cvmidi", OTHER_MAP);
        ways = {
            {"New", false, [](TestMainFrame& f) { f.menu(f.menu_item_new); }},
            {"Load", false,
             [this](TestMainFrame& f) {
                 // The answer goes to the chooser of the window opened last. One that is left
                 // unused goes away with that window and cannot reach the next case.
                 window_chooser->answers.push_back(path("other.cvmidi"));
                 f.menu(f.menu_item_load);
             }},
            {"Ctrl+Q", true, [](TestMainFrame& f) { f.command(TestMainFrame::ID_QUIT); }},
            {"close box", true, [](TestMainFrame& f) { f.Close(); }},
        };
    }

    // A window of its own, as a way out may close it, showing the user's map
    // as opened from its file, with nothing unsaved.
    TestMainFrame* open_window()
    {
        // The raw pointer is taken before the chooser moves into the window, which then owns it.
        // It is good only while that window lives.
        auto scripted = std::make_unique<ScriptedFileChooser>();
        window_chooser = scripted.get();
        auto* window = new TestMainFrame(midi, std::move(scripted));
        window->Show();
        window->activate();
        EXPECT_TRUE(window->load(path("show.cvmidi")));
        // Selects the third row, 2/5, which the changes to an existing button work on.
        window->click_cell(2);
        return window;
    }

    // Whether the window closed; it is gone afterwards either way.
    static bool close_and_forget(TestMainFrame* window)
    {
        // Closing a top-level window only schedules its deletion, so it can still be asked about
        // here. A window that stayed open is scheduled too, and ProcessIdle then deletes it. The
        // pointer must not be used after this call.
        const bool closed = wxTheApp->IsScheduledForDestruction(window);
        if ( !closed )
            window->Destroy();
        wxTheApp->ProcessIdle();
        return closed;
    }

    // Filled for each test rather than kept as a constant like CHANGES, because the Load entry
    // captures the fixture.
    std::vector<WayOut> ways;
    ScriptedFileChooser* window_chooser = nullptr;
};

TEST_F(UnsavedWorkTest, EveryChangeIsAskedAboutOnEveryWayOut)
{
    for ( const Change& change : CHANGES )
    {
        for ( const WayOut& way : ways )
        {
            SCOPED_TRACE(std::string(change.name) + ", " + way.name);
            TestMainFrame* window = open_window();
            change.make(*window, midi);
            // Stops the test at once, since a change that did not count as one would make the
            // missing question look like the fault.
            ASSERT_TRUE(window->document().modified());
            const std::vector<std::string> entries = window->entries();

            with_boxes({unsaved_changes_question("show.cvmidi", wxID_CANCEL)},
                       [&] { way.take(*window); });

            // Cancel: the window, its map and the file are as they were.
            EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(window));
            EXPECT_EQ(window->entries(), entries);
            EXPECT_TRUE(window->document().modified());
            EXPECT_EQ(window->filename(), path("show.cvmidi"));
            EXPECT_EQ(read_file(folder / "show.cvmidi"), OLD_MAP);
            close_and_forget(window);
        }
    }
}

TEST_F(UnsavedWorkTest, EachAnswerDoesWhatItSays)
{
    const ExpectMessageBox replace_yes("File already exists", "File exists over write?",
                                       wxICON_QUESTION, wxID_YES);
    const ExpectMessageBox replace_no("File already exists", "File exists over write?",
                                      wxICON_QUESTION, wxID_NO);
    const struct
    {
        const char* name;
        // The boxes expected, in order, with the answer given to each. An empty list also tells
        // the loop to make no change.
        std::vector<ExpectMessageBox> boxes;
        // Kept apart from saved because Don't Save goes on without writing the file.
        bool goes_on;
        bool saved;
    } answers[] = {
        {"Save", {unsaved_changes_question("show.cvmidi", wxID_YES), replace_yes}, true, true},
        // A save that does not happen keeps the map, and so the way out.
        {"Save, then not replacing the file",
         {unsaved_changes_question("show.cvmidi", wxID_YES), replace_no}, false, false},
        {"Don't Save", {unsaved_changes_question("show.cvmidi", wxID_NO)}, true, false},
        {"Cancel", {unsaved_changes_question("show.cvmidi", wxID_CANCEL)}, false, false},
        // Nothing unsaved: nothing asks.
        {"no change", {}, true, false},
    };
    for ( const auto& answer : answers )
    {
        for ( const WayOut& way : ways )
        {
            SCOPED_TRACE(std::string(answer.name) + ", " + way.name);
            // A case that saves overwrites the file, so each one starts by putting the old map
            // back.
            write("show.cvmidi", OLD_MAP);
            TestMainFrame* window = open_window();
            if ( !answer.boxes.empty() )
                CHANGES[0].make(*window, midi);
            // Taken before the way out, which may replace the document; after a save the file must
            // hold exactly this text.
            const std::string changed = create_xml(window->document().midi_keys());
            const std::vector<std::string> entries = window->entries();

            with_boxes(answer.boxes, [&] { way.take(*window); });

            EXPECT_EQ(read_file(folder / "show.cvmidi"), answer.saved ? changed : OLD_MAP);
            const bool closed = wxTheApp->IsScheduledForDestruction(window);
            // Save with Ctrl+Q closes the window; Save with New goes on but leaves it open; Cancel
            // with Ctrl+Q leaves it open too.
            EXPECT_EQ(closed, answer.goes_on && way.closes);
            if ( !closed && answer.goes_on )
            {
                // The map was replaced: by a new one, or by the one loaded.
                EXPECT_EQ(window->entries(), way.name == std::string("New")
                                                 ? std::vector<std::string>({"0/0/0"})
                                                 : std::vector<std::string>({"9/9/0"}));
                EXPECT_FALSE(window->document().modified());
            }
            if ( !answer.goes_on )
            {
                EXPECT_EQ(window->entries(), entries);
                EXPECT_TRUE(window->document().modified());
            }
            close_and_forget(window);
        }
    }
}

TEST_F(UnsavedWorkTest, TitleNamesTheMapAndMarksUnsavedChanges)
{
    EXPECT_EQ(frame->GetTitle(), "Tonvik");
    load_from_menu("show.cvmidi");
    frame->click_cell(2);
    const std::string loaded = create_xml(frame->document().midi_keys());
    EXPECT_EQ(frame->GetTitle(), "show.cvmidi" + DASH + "Tonvik");

    for ( const Change& change : CHANGES )
    {
        SCOPED_TRACE(change.name);
        change.make(*frame, midi);
        EXPECT_EQ(frame->GetTitle(), "*show.cvmidi" + DASH + "Tonvik");
        // Undoing back to the map as loaded clears the mark.
        frame->menu(frame->menu_item_undo);
        EXPECT_EQ(frame->GetTitle(), "show.cvmidi" + DASH + "Tonvik");
        EXPECT_EQ(create_xml(frame->document().midi_keys()), loaded);
        // Selects 2/5 again, as the change and its undo may have moved the selection the next
        // change relies on.
        frame->click_cell(2);
    }

    new_map();
    // An untouched new map shows the program's name alone; Untitled appears only once there is
    // something to save.
    EXPECT_EQ(frame->GetTitle(), "Tonvik");
    frame->new_midi_key_used(0, 5, MESSAGE_PRESS);
    EXPECT_EQ(frame->GetTitle(), "*Untitled" + DASH + "Tonvik");
    // Given without an extension, yet the title below shows that the map is saved as new.cvmidi.
    chooser->answers.push_back(path("new"));
    command(Command::SaveAs);
    EXPECT_EQ(frame->GetTitle(), "new.cvmidi" + DASH + "Tonvik");
}

TEST_F(UnsavedWorkTest, EditMenuNamesWhatItUndoesAndRedoes)
{
    load_from_menu("show.cvmidi");
    // Pairs the full label, with its mnemonic and shortcut, with the enabled state, so one
    // comparison checks both.
    const auto label = [](wxMenuItem* item) {
        return std::make_pair(item->GetItemLabel(), item->IsEnabled());
    };
    using Label = std::pair<wxString, bool>;
    EXPECT_EQ(label(frame->menu_item_undo), Label("&Undo\tCtrl+Z", false));
    EXPECT_EQ(label(frame->menu_item_redo), Label("&Redo\tShift+Ctrl+Z", false));

    frame->click_cell(0);
    frame->click(frame->button_delete);
    EXPECT_EQ(label(frame->menu_item_undo), Label("&Undo Delete 0/9\tCtrl+Z", true));
    EXPECT_EQ(label(frame->menu_item_redo), Label("&Redo\tShift+Ctrl+Z", false));

    frame->menu(frame->menu_item_undo);
    // Undo brings back the row in its old place with its action, and also the selection and the
    // note shown for it.
    EXPECT_EQ(frame->grid_rows()[0], "Button|0/9|BUTTON_DBO| ");
    EXPECT_EQ(frame->document().selected_mkey(), 0);
    EXPECT_EQ(frame->note_text->GetLabel(), "9");
    EXPECT_EQ(label(frame->menu_item_undo), Label("&Undo\tCtrl+Z", false));
    EXPECT_EQ(label(frame->menu_item_redo), Label("&Redo Delete 0/9\tShift+Ctrl+Z", true));

    // Ctrl+Y redoes as well.
    frame->command(wxID_REDO);
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"1/7/4", "2/5/0"}));
    EXPECT_EQ(label(frame->menu_item_undo), Label("&Undo Delete 0/9\tCtrl+Z", true));

    // A new map starts a new history.
    new_map();
    EXPECT_EQ(label(frame->menu_item_undo), Label("&Undo\tCtrl+Z", false));
}

TEST_F(UnsavedWorkTest, UndoLeavesLearningsMemoryAlone)
{
    midi.queue(0, {note_on(0, 36, 127)});
    frame->tick();
    // Holds the press of 0/36, still waiting for its release. Undo must restore the map without
    // rolling this back.
    const PreviousMidiKey remembered = frame->previo_midi_key;
    frame->new_midi_key_used(1, 1, MESSAGE_PRESS);
    frame->menu(frame->menu_item_undo);
    EXPECT_EQ(frame->previo_midi_key, remembered);
    // The press that began before the undo is learned after it.
    midi.queue(0, {note_off(0, 36, 0)});
    frame->tick();
    // The key 1/1 is gone through the undo, while 0/36 has joined the new map's own 0/0.
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "0/36/0"}));
}

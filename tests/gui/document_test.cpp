/*
 * Drives the main window through New, Load, Save and Save as, and compares the document, its grid,
 * the file name, the overwrite flag and the files on disk with what is expected. File dialogs take
 * their replies from chooser->answers and record what they were asked in chooser->requests, so
 * replies must be queued before the command that opens the dialog. Message boxes are matched by
 * wxTEST_DIALOG or with_boxes around the call that raises them. Table-driven save tests empty the
 * folder and start a new map before each case, while the steps within a case build on one another.
 * Files are checked by comparing a snapshot of the folder taken before the command, with any
 * expected write added, to one taken after.
 */
#include "document_test.h"

#include "core/map_writer.h"
#include "core/notify.h"
#include "gui/port/accessibility.h"
#include "support/map_text.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>

TEST_F(DocumentTest, FileDialogsAskAsStatedAndCancelChangesNothing)
{
    // Taken before any dialog opens, because it serves twice: as the folder each dialog should
    // start in, and as proof that a cancelled Load, whose style includes wxFD_CHANGE_DIR, leaves
    // the working folder alone.
    const wxString cwd = wxGetCwd();
    // One cancelled reply for each of the three commands. Save needs one too: the new map has no
    // file yet, so Save has to ask for a name.
    chooser->answers = {std::nullopt, std::nullopt, std::nullopt};
    frame->menu(frame->menu_item_load);
    frame->menu(frame->menu_item_save_as);
    frame->menu(frame->menu_item_save);

    // Must stop the test on failure, since the lines below index requests 0 to 2.
    ASSERT_EQ(chooser->requests.size(), 3u);
    EXPECT_EQ(chooser->requests[0].message, "Choose a file");
    EXPECT_EQ(chooser->requests[0].style,
              wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW | wxFD_CHANGE_DIR);
    for ( const FileChooser::Request& request : chooser->requests )
    {
        EXPECT_EQ(request.default_dir, cwd);
        EXPECT_EQ(request.wildcard, WILDCARD);
    }
    // Request 1 comes from Save as and request 2 from Save. Both must look the same to the user,
    // as Save without a file is a Save as.
    for ( int i : {1, 2} )
    {
        EXPECT_EQ(chooser->requests[i].message, "Save file as ...");
        EXPECT_EQ(chooser->requests[i].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    }

    EXPECT_EQ(frame->grid_rows(), std::vector<std::string>({"Button|0/0|BUTTON_DBO| "}));
    EXPECT_EQ(frame->filename(), "");
    EXPECT_FALSE(frame->over_write());
    EXPECT_EQ(wxGetCwd(), cwd);
    EXPECT_TRUE(snapshot().empty());
}

TEST_F(DocumentTest, LoadReplacesSortsAndShowsThePath)
{
    // The map goes in a subfolder so that the change of working folder checked at the end can be
    // told from staying where the test began.
    fs::create_directory(folder / "maps");
    write("maps/show.xml", OLD_MAP);
    // A save first, so that the load has an overwrite flag to clear.
    chooser->answers.push_back(path("first"));
    command(Command::SaveAs);
    ASSERT_TRUE(frame->over_write());

    load_from_menu("maps/show.xml");

    // Entries and grid rows describe the same three controls in the same order, by channel and
    // then note: entry 0/9/2 is the row with 0/9, entry 1/7/4 the row with 1/7. A selected index
    // therefore means the same control in both.
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/9/2", "1/7/4", "2/5/0"}));
    EXPECT_EQ(frame->grid_rows(),
              std::vector<std::string>({"Button|0/9|BUTTON_DBO| ", "Fader|1/7|FADER_PLAYBACK_4| ",
                                        "Button|2/5|BUTTON_GO1| "}));
    EXPECT_EQ(frame->filename(), path("maps/show.xml"));
    EXPECT_FALSE(frame->over_write());
    EXPECT_EQ(frame->status_bar->GetStatusText(), path("maps/show.xml"));
    // The first control is selected after a load, so the note label shows the 9 of 0/9.
    EXPECT_EQ(frame->document().selected_mkey(), 0);
    EXPECT_EQ(frame->note_text->GetLabel(), "9");
    // Later relative paths depend on this: a load makes the map's folder the working one.
    // fs::equivalent compares the folders themselves, so a different spelling of the same path,
    // such as one through a symbolic link, still passes.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder / "maps"));
}

TEST_F(DocumentTest, EmptySectionsThenDeleteThenNew)
{
    // All three ways of writing an empty section here are valid and give a map with no controls,
    // which is a successful load: the grid has no rows, but the status bar names the file.
    write("empty.cvmidi", "<MIDIMAP><BUTTONS/><FADERS>\n</FADERS><ENCODERS/></MIDIMAP>");
    load_from_menu("empty.cvmidi");
    EXPECT_TRUE(frame->document().midi_keys().empty());
    EXPECT_EQ(frame->grid->GetNumberRows(), 0);
    EXPECT_EQ(frame->status_bar->GetStatusText(), path("empty.cvmidi"));

    // With no controls there is nothing to delete, and the command must leave the empty map as it
    // is instead of reaching for a row that does not exist.
    frame->click(frame->button_delete);
    EXPECT_TRUE(frame->document().midi_keys().empty());
    EXPECT_EQ(frame->grid->GetNumberRows(), 0);

    // New does not give an empty map but one default button at 0/0, already selected, and it
    // clears both the file name and the status bar text left by the load.
    frame->menu(frame->menu_item_new);
    EXPECT_EQ(frame->grid_rows(), std::vector<std::string>({"Button|0/0|BUTTON_DBO| "}));
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
    EXPECT_EQ(frame->document().selected_mkey(), 0);
    EXPECT_EQ(frame->action_text->GetLabel(), "BUTTON_DBO");
    EXPECT_EQ(frame->filename(), "");
    EXPECT_FALSE(frame->over_write());
    EXPECT_EQ(frame->status_bar->GetStatusText(), "");
}

TEST_F(DocumentTest, SaveAsksBeforeReplacingAndWritesTheMap)
{
    const char* const NO_DIALOG = nullptr;
    // Recognised below by its address, not its text, so the table must use this constant: another
    // empty literal need not have the same address. NO_DIALOG is null and means that no file
    // dialog may open at all.
    const char* const CANCEL = "";
    const int YES = wxID_YES;
    const int NO = wxID_NO;

    struct Step
    {
        Command command;
        const char* chosen;        // in the "Save as" dialog; NO_DIALOG, CANCEL or a name
        std::vector<Question> answers;  // to the overwrite questions, in order
        const char* writes;        // the file written, or nullptr
    };
    // The cases turn on the overwrite flag. A load clears it, so the first Save asks before
    // replacing the map, and a successful save sets it, so the next Save is silent. That silence
    // covers the map's own file and no other: after saving a.cvmidi, Save as to an existing
    // b.cvmidi still asks. The extension is added unless the name ends in exactly .cvmidi, so
    // show.xml becomes show.xml.cvmidi, and if that file exists too, a second question follows the
    // first.
    const struct
    {
        const char* name;
        std::vector<std::string> existing;  // files holding OLD_MAP beforehand
        const char* loaded;                 // loaded first, or nullptr for a new document
        std::vector<Step> steps;
        const char* filename;  // afterwards; "" for none
        bool over_write;
    } cases[] = {
        {"Save of a new document opens Save as and appends the extension", {}, nullptr,
         {{Command::Save, "show", {}, "show.cvmidi"}}, "show.cvmidi", true},
        {"a name with the extension is kept", {}, nullptr,
         {{Command::SaveAs, "show.cvmidi", {}, "show.cvmidi"}}, "show.cvmidi", true},
        {"the extension is matched case-sensitively", {}, nullptr,
         {{Command::SaveAs, "show.CVMIDI", {}, "show.CVMIDI.cvmidi"}}, "show.CVMIDI.cvmidi",
         true},
        {"a cancelled dialog saves nothing", {}, nullptr,
         {{Command::Save, CANCEL, {}, nullptr}}, "", false},
        {"after a load Save asks once, later saves do not", {"show.cvmidi"}, "show.cvmidi",
         {{Command::Save, NO_DIALOG, {asked(YES)}, "show.cvmidi"},
          {Command::Save, NO_DIALOG, {}, "show.cvmidi"}},
         "show.cvmidi", true},
        {"after a load No keeps everything", {"show.cvmidi"}, "show.cvmidi",
         {{Command::Save, NO_DIALOG, {asked(NO)}, nullptr}}, "show.cvmidi", false},
        {"show.xml is asked about and show.xml.cvmidi written", {"show.xml"}, "show.xml",
         {{Command::Save, NO_DIALOG, {asked(YES)}, "show.xml.cvmidi"},
          {Command::Save, NO_DIALOG, {}, "show.xml.cvmidi"}},
         "show.xml.cvmidi", true},
        {"an existing show.xml.cvmidi is asked about too", {"show.xml", "show.xml.cvmidi"},
         "show.xml",
         {{Command::Save, NO_DIALOG, {asked(YES), asked_about("show.xml.cvmidi", YES)},
           "show.xml.cvmidi"}},
         "show.xml.cvmidi", true},
        {"No about show.xml.cvmidi keeps everything", {"show.xml", "show.xml.cvmidi"},
         "show.xml",
         {{Command::Save, NO_DIALOG, {asked(YES), asked_about("show.xml.cvmidi", NO)}, nullptr}},
         "show.xml", false},
        {"Save as show over an existing show.cvmidi asks", {"show.cvmidi"}, nullptr,
         {{Command::SaveAs, "show", {asked_about("show.cvmidi", YES)}, "show.cvmidi"}},
         "show.cvmidi", true},
        {"Save as show over an existing show.cvmidi, No", {"show.cvmidi"}, nullptr,
         {{Command::SaveAs, "show", {asked_about("show.cvmidi", NO)}, nullptr}}, "", false},
        {"an exact existing name is asked about once", {"show.cvmidi"}, nullptr,
         {{Command::SaveAs, "show.cvmidi", {asked(YES)}, "show.cvmidi"}}, "show.cvmidi", true},
        {"after a save, Save as to a new name does not ask", {}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"}, {Command::SaveAs, "b", {}, "b.cvmidi"}},
         "b.cvmidi", true},
        {"after a save, Save as onto another existing map asks", {"b.cvmidi"}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"},
          {Command::SaveAs, "b", {asked_about("b.cvmidi", YES)}, "b.cvmidi"}},
         "b.cvmidi", true},
        {"after a save, No about another map keeps the own file", {"b.cvmidi"}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"},
          {Command::SaveAs, "b", {asked_about("b.cvmidi", NO)}, nullptr}},
         "a.cvmidi", true},
        {"after a save, Save as of the own name does not ask", {}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"}, {Command::SaveAs, "a", {}, "a.cvmidi"}},
         "a.cvmidi", true},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        empty_folder();
        new_map();
        for ( const std::string& name : c.existing )
            write(name, OLD_MAP);
        if ( c.loaded )
            load_from_menu(c.loaded);

        // Steps share one window, so the file name and overwrite flag left by one step are the
        // starting point of the next.
        for ( std::size_t i = 0; i < c.steps.size(); ++i )
        {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // Each step saves a different document, so that a file written
            // by an earlier step does not pass for this one's.
            frame->new_midi_key_used(static_cast<int>(i) + 1, 60, MESSAGE_PRESS);

            // Taken after the key is added, so create_xml gives the text this step should write,
            // and before the command, so all other files keep their earlier contents. For a step
            // that writes show.cvmidi, that one entry is added or replaced. With writes null the
            // folder must come out unchanged.
            auto expected = snapshot();
            if ( step.writes )
                expected[step.writes] = create_xml(frame->document().midi_keys());
            if ( step.chosen == CANCEL )
                chooser->answers.push_back(std::nullopt);
            else if ( step.chosen )
                chooser->answers.push_back(path(step.chosen));
            // Requests pile up over the steps and cases, so the check below looks at the increase:
            // one for a step with a chosen name or a cancel, none for NO_DIALOG.
            const std::size_t requests = chooser->requests.size();

            // "File exists over write?" is about the name chosen, or the
            // map's own file for "Save".
            const char* const given = step.chosen ? step.chosen : c.loaded;
            // Questions made with asked() carry no name and get the one given here, while
            // asked_about() brings its own. After loading show.xml, a Save with both kinds expects
            // a box about show.xml and then one about show.xml.cvmidi, in that order.
            std::vector<ExpectMessageBox> questions;
            for ( const Question& answer : step.answers )
                questions.push_back(box_for(answer, given ? given : ""));
            with_boxes(questions, [&] { command(step.command); });

            EXPECT_EQ(chooser->requests.size(), requests + (step.chosen ? 1 : 0));
            // A reply still queued would mean that the dialog did not open, and it would be handed
            // to a later step.
            EXPECT_TRUE(chooser->answers.empty());
            EXPECT_EQ(snapshot(), expected);
        }

        EXPECT_EQ(frame->filename(), *c.filename ? path(c.filename) : wxString());
        EXPECT_EQ(frame->over_write(), c.over_write);
        // Saving never changes the status bar.
        EXPECT_EQ(frame->status_bar->GetStatusText(), c.loaded ? path(c.loaded) : wxString());
        // A failed expectation does not end the loop, so a reply left over from this case is
        // dropped here before it can answer the next case's dialog.
        chooser->answers.clear();
    }
}

TEST_F(DocumentTest, FailedSaveLeavesEveryFileAsItWas)
{
    // Each case makes the write fail for a different reason. A folder named show.cvmidi counts as
    // an existing name, so the overwrite question comes first and needs a Yes before the failure
    // is reached. The missing folder and the plain file used as a folder have nothing to replace,
    // so no question is expected. The outcome is a wxString because one of them includes a path in
    // the test folder.
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        const char* chosen;
        std::vector<Question> answers;
        const char* reason;
        wxString outcome;
    } cases[] = {
        {"the target is a folder",
         [](const fs::path& folder) { fs::create_directory(folder / "show.cvmidi"); }, "show",
         {asked_about("show.cvmidi", wxID_YES)}, "Is a directory", MAP_UNCHANGED},
        // No map was there: there is none that could be unchanged.
        {"a missing folder", [](const fs::path&) {}, "missing/show", {},
         "No such file or directory", folder_missing(path("missing"))},
        {"a parent that is a file",
         [](const fs::path& folder) { write_plain_file(folder / "plain", "text"); },
         "plain/show", {}, "Not a directory", NOTHING_WRITTEN},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        empty_folder();
        new_map();
        // A bystander: a failed save must not touch other maps in the folder either.
        write("keep.cvmidi", OLD_MAP);
        c.prepare(folder);

        expect_save_fails(c.chosen, c.answers, c.reason, c.outcome);
    }

    // After a map was saved, a failed Save as leaves it belonging to its file.
    empty_folder();
    chooser->answers.push_back(path("first"));
    command(Command::SaveAs);
    // Changes the map after its save, so that the failing Save as has unsaved work to hold on to.
    frame->new_midi_key_used(3, 3, MESSAGE_PRESS);
    expect_save_fails("missing/show", {}, "No such file or directory",
                      folder_missing(path("missing")));
    EXPECT_EQ(frame->filename(), path("first.cvmidi"));
}

TEST_F(DocumentTest, FailedLoadIsToldAndChangesNothing)
{
    const struct
    {
        const char* name;
        const char* text;  // nullptr: no such file
        const char* where_and_what;
    } cases[] = {
        {"malformed",
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON octave=\"1\" note=\"2\"></FADER>\n</BUTTONS>\n</MIDIMAP>\n",
         "line 3, column 31: mismatched tag"},
        {"an invalid token before an entry that would raise a box",
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON action=\"NOPE\"/>\n<BUTTON action=\"a<b\"/>\n"
         "</BUTTONS>\n</MIDIMAP>\n",
         "line 4, column 18: not well-formed (invalid token)"},
        {"a note of x",
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON octave=\"1\" note=\"2\"/>\n\n<BUTTON note=\"x\"/>\n"
         "</BUTTONS>\n</MIDIMAP>\n",
         "line 5: the note value \"x\" is not a whole number"},
        {"missing", nullptr, "the file cannot be opened: No such file or directory"},
    };

    // Sets up state that differs from a new map in each respect checked below: the file name is
    // saved.cvmidi while the status bar still says good.cvmidi, the overwrite flag is set, and the
    // third row is selected, not the first. A failed load that reset or half replaced the map
    // would show in at least one of them.
    write("good.cvmidi", OLD_MAP);
    load_from_menu("good.cvmidi");
    chooser->answers.push_back(path("saved"));
    command(Command::SaveAs);
    frame->click_cell(2);
    const auto entries = frame->entries();
    const auto rows = frame->grid_rows();
    ASSERT_EQ(rows.size(), 3u);

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // The case name doubles as the file name. For "missing" nothing is written, so bad-missing
        // does not exist when it is loaded.
        const std::string name = std::string("bad-") + c.name;
        if ( c.text )
            write(name, c.text);

        // Expects this one box alone. In the invalid token case the unknown action NOPE stands a
        // line before the error, so a load that told of actions while still reading would raise a
        // box too early.
        wxTEST_DIALOG(load_from_menu(name), load_problem(path(name), c.where_and_what));

        EXPECT_EQ(frame->entries(), entries);
        EXPECT_EQ(frame->grid_rows(), rows);
        EXPECT_EQ(frame->document().selected_mkey(), 2);
        EXPECT_EQ(frame->filename(), path("saved.cvmidi"));
        EXPECT_TRUE(frame->over_write());
        EXPECT_EQ(frame->status_bar->GetStatusText(), path("good.cvmidi"));
    }
}
TEST_F(DocumentTest, UnknownActionBoxShowsNonAsciiText)
{
    // Read from a Latin-1 file, the action reaches the box decoded.
    write("latin1.cvmidi", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                           "<BUTTONS><BUTTON note=\"3\" action=\"BUTTON_G\xD6\"/></BUTTONS>\n");
    wxTEST_DIALOG(load_from_menu("latin1.cvmidi"),
                  ExpectMessageBox("Error seting value",
                                   wxString::FromUTF8("This map has an action that Tonvik does not "
                                                      "know for its kind of control: BUTTON_G\xC3\x96 "
                                                      "on 0/3.\nIt is kept, saved as it was read, and "
                                                      "marked \"(unknown)\" in the list of controls."),
                                   wxICON_INFORMATION));
    // The box only informs: the load goes through and the map is kept. The button has no octave
    // attribute, which reads as 0 and gives the 0/3 in the message.
    EXPECT_EQ(frame->status_bar->GetStatusText(), path("latin1.cvmidi"));

    // Text that is not UTF-8 is shown as Latin-1 rather than as nothing.
    wxTEST_DIALOG(notify_user("Error seting value",
                              "Error action not valid for object type'BUTTON_G\xD6' 0"),
                  ExpectMessageBox("Error seting value",
                                   wxString::FromUTF8("Error action not valid for object "
                                                      "type'BUTTON_G\xC3\x96' 0"),
                                   wxICON_INFORMATION));
}

namespace
{

// A map as the program writes it, with a button and a fader on one channel
// and note, a master fader, and actions the catalogue lacks on a button, a
// fader and an encoder.
const std::string SAVED_MAP = map_text(
    "\t\t<BUTTON octave=\"0\" note=\"7\" on_press=\"False\" on_release=\"True\" "
    "action=\"BUTTON_GO1\"/>\n"
    "\t\t<BUTTON octave=\"0\" note=\"36\" on_press=\"False\" on_release=\"True\" "
    "action=\"BUTTON_FUTURE_7\"/>\n",
    "\t\t<FADER octave=\"0\" note=\"7\" playback_number=\"2\"/>\n"
    "\t\t<FADER octave=\"1\" note=\"8\" playback_number=\"0\" master=\"True\"/>\n"
    "\t\t<FADER octave=\"1\" note=\"9\" action=\"FADER_GRAND\"/>\n",
    "\t\t<ENCODER octave=\"2\" note=\"1\" action=\"BUTTON_DBO\" up_only=\"True\" "
    "down_only=\"False\"/>\n");

} // namespace

// A map reopened to be finished: one box tells of the actions the catalogue
// lacks, which stay marked; moving its faders selects them; and the map is
// saved as it was read.
TEST_F(DocumentTest, ReopenedMapIsFinishedWithoutLoss)
{
    // The device has to exist before the refresh, which is what makes the window find it and open
    // an input. Without that input the queued events below would never arrive.
    const int pads = midi.add_device("Pads", true);
    frame->menu(frame->menu_item_refresh_midi);
    ASSERT_TRUE(frame->midi_input);
    write("show.cvmidi", SAVED_MAP);

    wxTEST_DIALOG(load_from_menu("show.cvmidi"),
                  ExpectMessageBox("Error seting value",
                                   "This map has 3 actions that Tonvik does not know for their "
                                   "kind of control: BUTTON_FUTURE_7 on 0/36, FADER_GRAND on 1/9, "
                                   "BUTTON_DBO on 2/1.\nThey are kept, saved as they were read, "
                                   "and marked \"(unknown)\" in the list of controls.",
                                   wxICON_INFORMATION));
    // Sorted by channel and then note, with the button ahead of the fader where both are 0/7. The
    // selected values in the table below are indexes into this list.
    const std::vector<std::string> entries = {"0/7/0", "0/7/4", "0/36/0", "1/8/4", "1/9/4",
                                              "2/1/0"};
    ASSERT_EQ(frame->entries(), entries);
    EXPECT_EQ(frame->grid_rows(),
              std::vector<std::string>({"Button|0/7|BUTTON_GO1| ",
                                        "Fader|0/7|FADER_PLAYBACK_2| ",
                                        "Button|0/36|BUTTON_FUTURE_7 (unknown)| ",
                                        "Fader|1/8|FADER_MASTER| ",
                                        "Fader|1/9|FADER_GRAND (unknown)| ",
                                        "Encoder|2/1|BUTTON_DBO (unknown)| "}));

    // The kind of message decides between controls that share a number: control changes on 0/7
    // select the fader at index 1, not the button at index 0. Controls with an unknown action are
    // found in the same way as the others.
    const struct
    {
        const char* control;
        std::vector<MidiEvent> events;
        int selected;
        const char* name;  // the grid's accessible name, or nullptr
    } uses[] = {
        {"the fader moved", {control_change(0, 7, 10), control_change(0, 7, 11)}, 1, nullptr},
        {"the master fader moved", {control_change(1, 8, 90), control_change(1, 8, 80)}, 3,
         nullptr},
        {"the button of the unknown action pressed", {note_on(0, 36, 127), note_off(0, 36, 0)},
         2, "Button, 0/36, BUTTON_FUTURE_7 (unknown)"},
        {"the fader of the unknown action moved",
         {control_change(1, 9, 1), control_change(1, 9, 2)}, 4,
         "Fader, 1/9, FADER_GRAND (unknown)"},
    };
    for ( const auto& use : uses )
    {
        SCOPED_TRACE(use.control);
        // Events wait in the queue until tick() makes the window read them.
        midi.queue(pads, use.events);
        frame->tick();
        // Using a control that the map already has must select it without adding a second entry.
        EXPECT_EQ(frame->entries(), entries);
        EXPECT_EQ(frame->document().selected_mkey(), use.selected);
        if ( use.name && accessibility::supported() )
        {
            EXPECT_EQ(accessibility::name(*frame->grid->GetGridWindow()).utf8_string(),
                      use.name);
        }
    }
    // Selecting by playing is not an edit, so the map does not count as changed.
    EXPECT_FALSE(frame->document().modified());

    chooser->answers.push_back(path("copy"));
    command(Command::SaveAs);
    // Compared as whole text, so a lost unknown action, master flag or up_only value would show,
    // as would a change in order or layout.
    EXPECT_EQ(read_file(folder / "copy.cvmidi"), SAVED_MAP);
    EXPECT_EQ(read_file(folder / "show.cvmidi"), SAVED_MAP);
}

// "tonvik MAP" opens MAP once the window is set up, as "Load" would; a map
// that cannot be read is told and leaves the new map.
TEST_F(DocumentTest, MapNamedAtStartIsOpenedAfterTheSetUp)
{
    write("show.cvmidi", OLD_MAP);
    // Both elements are left open after 18 characters, so the text ends where column 19 would be,
    // the position given in the expected message.
    write("torn.cvmidi", "<MIDIMAP><BUTTONS>");
    fs::create_directory(folder / "folder.cvmidi");
    const struct
    {
        const char* name;
        std::vector<std::string> entries;
        const char* problem;  // the load's box, or nullptr
    } cases[] = {
        {"show.cvmidi", {"0/9/2", "1/7/4", "2/5/0"}, nullptr},
        {"missing.cvmidi", {"0/0/0"}, "the file cannot be opened: No such file or directory"},
        {"torn.cvmidi", {"0/0/0"}, "line 1, column 19: no element found"},
        {"folder.cvmidi", {"0/0/0"}, "the file cannot be opened: Is a directory"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        auto* window = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        // Names the map without loading it yet. The load happens in activate(), which is why that
        // call is the one wrapped in with_boxes: a problem box must appear there.
        window->open_at_start(path(c.name));
        window->Show();
        std::vector<ExpectMessageBox> boxes;
        if ( c.problem )
            boxes.push_back(load_problem(path(c.name), c.problem));
        with_boxes(boxes, [&] { window->activate(); });

        EXPECT_EQ(window->entries(), c.entries);
        EXPECT_EQ(window->grid->GetNumberRows(), static_cast<int>(c.entries.size()));
        EXPECT_EQ(window->filename(), c.problem ? wxString() : path(c.name));
        EXPECT_FALSE(window->document().modified());
        // wxWidgets deletes a destroyed top-level window at idle time, so idle processing is run
        // by hand to have it gone before the next case makes another.
        window->Destroy();
        wxTheApp->ProcessIdle();
    }
}

// A map named from the working folder, which the load then moves to the
// map's own folder, is the map saved: not another of the user's maps that
// the same words name from there ("../map.cvmidi" from top/sub is top's map,
// and from top the one above it), nor a file that is not there ("a/show"
// from a). The window names it from the root.
TEST_F(DocumentTest, AMapNamedFromTheWorkingFolderIsSavedWhereItCameFrom)
{
    // Differs from OLD_MAP in its one control at 9/9, so loading or overwriting the wrong file
    // cannot go unnoticed.
    const std::string DECOY =
        "<MIDIMAP><BUTTONS><BUTTON octave=\"9\" note=\"9\"/></BUTTONS></MIDIMAP>\n";
    // "tonvik MAP": a window of its own.
    const auto at_start = [this](const wxString& named) {
        auto* window = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        window->open_at_start(named);
        window->Show();
        window->activate();
        return window;
    };
    const struct
    {
        const char* how;
        const char* named;  // from top/sub
        const char* map;    // the file it names, in the test folder
        // Returns the window that now holds the map: a new one for the command line, which the
        // test must destroy, or the fixture's own frame for Load and a drop.
        std::function<TestMainFrame*(const wxString&)> open;
    } cases[] = {
        {"the command line", "../map.cvmidi", "top/map.cvmidi",
         at_start},
        {"the command line, a map further down", "a/show.cvmidi", "top/sub/a/show.cvmidi",
         at_start},
        {"Load", "../map.cvmidi", "top/map.cvmidi",
         [this](const wxString& named) {
             chooser->answers.push_back(named);
             frame->menu(frame->menu_item_load);
             return frame;
         }},
        {"a drop", "../map.cvmidi", "top/map.cvmidi",
         [this](const wxString& named) {
             frame->drop({named});
             return frame;
         }},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.how);
        empty_folder();
        new_map();
        fs::create_directories(folder / "top/sub/a");
        write("map.cvmidi", DECOY);
        write("top/map.cvmidi", OLD_MAP);
        write("top/sub/a/show.cvmidi", OLD_MAP);
        // Set anew in each case and just before opening, since the load moves the working folder
        // to the map's own. For ../map.cvmidi that is top, from where the same words would name
        // the decoy.
        fs::current_path(folder / "top/sub");

        TestMainFrame* const window = c.open(c.named);
        const wxString whole = path(c.map);
        EXPECT_EQ(window->filename(), whole);
        EXPECT_EQ(window->status_bar->GetStatusText(), whole);
        EXPECT_EQ(window->recent_maps().paths().front(), whole.utf8_string());
        EXPECT_EQ(window->GetTitle(), wxFileName(whole).GetFullName() + L" \u2013 Tonvik");

        // Removes a control so that the saved text differs from the text loaded. Otherwise a save
        // that wrote nothing would look like a correct one.
        window->click(window->button_delete);
        auto expected = snapshot();
        // Snapshot keys use the platform's separator, so the table's forward slashes are converted
        // first. Without that, a platform with another separator would get an extra entry instead
        // of a replaced one.
        expected[fs::path(c.map).make_preferred().string()] =
            create_xml(window->document().midi_keys());
        with_boxes({ExpectMessageBox("File already exists", "File exists over write?",
                                     wxICON_QUESTION, wxID_YES, whole)},
                   [&] { window->menu(window->menu_item_save); });

        EXPECT_EQ(snapshot(), expected);
        EXPECT_EQ(read_file(folder / "map.cvmidi"), DECOY);
        EXPECT_FALSE(window->document().modified());
        EXPECT_EQ(window->filename(), whole);
        if ( window != frame )
        {
            window->Destroy();
            wxTheApp->ProcessIdle();
        }
    }
}

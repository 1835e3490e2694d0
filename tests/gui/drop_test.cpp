/*
 * Checks what dropping files on the window does to the open map, by handing paths straight to the
 * frame and comparing the boxes shown, the entries, the file name and the modified flag. The two
 * table tests run all their cases in one window, so each case first loads show.cvmidi from the
 * menu and leaves no unsaved changes for the next. The last test drops while a modal dialog is
 * open, then again after it has closed.
 */
#include "document_test.h"

#include "core/map_reader.h"
#include "gui/dialog_actions.h"

#include <wx/app.h>

#include <functional>

namespace
{

const char* const OTHER_MAP = "<MIDIMAP><BUTTONS><BUTTON octave=\"9\" note=\"9\"/></BUTTONS></MIDIMAP>";

ExpectMessageBox told(const wxString& text)
{
    return ExpectMessageBox("Tonvik", text, wxICON_INFORMATION);
}

} // namespace

using DropTest = DocumentTest;

TEST_F(DropTest, AMapDroppedIsLoadedAndAnythingElseIsToldPlainly)
{
    write("show.cvmidi", OLD_MAP);
    write("other.cvmidi", OTHER_MAP);
    write("Old Show.XML", OTHER_MAP);
    // Holds a readable map, so only its name can be the reason it is refused.
    write("notes.txt", OTHER_MAP);
    write("torn.cvmidi", "<MIDIMAP><BUTTONS>");
    // Has a map's extension, so the name alone cannot tell it from a map.
    fs::create_directory(folder / "maps.cvmidi");
    // Octave, note and message kind, sorted by octave although the file lists 2/5 first:
    // change_note gives 0/9 the kind 2, the fader has 4 and the plain button 0.
    const std::vector<std::string> shown = {"0/9/2", "1/7/4", "2/5/0"};
    const std::vector<std::string> other = {"9/9/0"};
    const struct
    {
        const char* name;
        std::vector<const char*> dropped;
        // In order; with none listed, a box that appears fails the case.
        std::vector<ExpectMessageBox> boxes;
        std::vector<std::string> entries;  // afterwards
    } cases[] = {
        {"a map", {"other.cvmidi"}, {}, other},
        {"a map named .xml, in capitals", {"Old Show.XML"}, {}, other},
        {"several maps", {"other.cvmidi", "show.cvmidi", "notes.txt"},
         {told("Only other.cvmidi was opened: one map is opened at a time.")}, other},
        {"a folder, even named as a map", {"maps.cvmidi"},
         {told("maps.cvmidi is a folder, not a map.")}, shown},
        {"a folder first", {"maps.cvmidi", "other.cvmidi"},
         {told("maps.cvmidi is a folder, not a map.")}, shown},
        {"another file type", {"notes.txt"},
         {told("notes.txt is not a map: a map's name ends in .cvmidi or .xml.")}, shown},
        // What the file holds is the load's to say.
        {"a map that cannot be read", {"torn.cvmidi"},
         {load_problem(path("torn.cvmidi"), "line 1, column 19: no element found")}, shown},
        {"a map that is gone", {"gone.cvmidi"},
         {load_problem(path("gone.cvmidi"), "the file cannot be opened: No such file or directory")}, shown},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        load_from_menu("show.cvmidi");
        std::vector<wxString> files;
        for ( const char* name : c.dropped )
            files.push_back(path(name));
        // A drop counts as handled even when it ends in a refusal or a failed load.
        with_boxes(c.boxes, [&] { EXPECT_TRUE(frame->drop(files)); });
        EXPECT_EQ(frame->entries(), c.entries);
        // Only the first path dropped can become the map's file; a refusal or failed load keeps
        // the old name.
        EXPECT_EQ(frame->filename(), path(c.entries == other ? c.dropped[0] : "show.cvmidi"));
        EXPECT_FALSE(frame->document().modified());
    }
}

TEST_F(DropTest, UnsavedChangesAreAskedAboutOnlyForAMapThatIsOpened)
{
    write("show.cvmidi", OLD_MAP);
    write("other.cvmidi", OTHER_MAP);
    write("notes.txt", OTHER_MAP);
    const struct
    {
        const char* name;
        const char* dropped;
        std::vector<ExpectMessageBox> boxes;
        bool opened;
    } cases[] = {
        {"Cancel", "other.cvmidi", {unsaved_changes_question("show.cvmidi", wxID_CANCEL)}, false},
        {"Don't Save", "other.cvmidi", {unsaved_changes_question("show.cvmidi", wxID_NO)}, true},
        {"not a map", "notes.txt",
         {told("notes.txt is not a map: a map's name ends in .cvmidi or .xml.")}, false},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        load_from_menu("show.cvmidi");
        // OLD_MAP has no 0/5, so this adds an entry and leaves the map modified.
        frame->new_midi_key_used(0, 5, MESSAGE_PRESS);
        const std::vector<std::string> changed = frame->entries();
        with_boxes(c.boxes, [&] { frame->drop({path(c.dropped)}); });
        EXPECT_EQ(frame->entries(), c.opened ? std::vector<std::string>{"9/9/0"} : changed);
        EXPECT_EQ(frame->document().modified(), !c.opened);
        // Neither answer may write the old map, and a refused file must not either.
        EXPECT_EQ(read_file(folder / "show.cvmidi"), OLD_MAP);
        // Drops the key learned above where the map was kept, so the next case loads over an
        // unmodified map.
        new_map();
    }
}

TEST_F(DropTest, NoMapIsOpenedUnderTheActionChooser)
{
    write("other.cvmidi", OTHER_MAP);
    write("show.cvmidi", OLD_MAP);
    load_from_menu("show.cvmidi");
    RealModalDialog<DialogActions> chooser([&](DialogActions& dialog) {
        // The chooser works on the map in the window, which the drop would
        // replace while the chooser's own loop runs.
        frame->drop({path("other.cvmidi")});
        EXPECT_EQ(frame->filename(), path("show.cvmidi"));
        dialog.EndModal(wxID_CANCEL);
    });
    frame->click(frame->button_set_action);
    ASSERT_TRUE(chooser.shown());
    // Runs whatever is still queued, so a drop merely postponed until the chooser closed would
    // show in the next check.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame->filename(), path("show.cvmidi"));
    // Once it has closed, a drop opens the map.
    frame->drop({path("other.cvmidi")});
    EXPECT_EQ(frame->filename(), path("other.cvmidi"));
}

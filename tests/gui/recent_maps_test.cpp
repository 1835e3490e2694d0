/*
 * Follows the list of recent maps through the ways a map can be opened or saved, across windows,
 * and up to its limit of eight. The tests load and save through the menu or the window, then
 * compare the list, newest first, with the names expected. Positions in the menu count from 1, and
 * choosing one moves that map to the front. Failures, vanished files and a cancelled question are
 * covered too, since those must not bring a map to the front.
 */
#include "recent_maps_test.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <functional>

TEST_F(RecentMapsTest, EveryMapLoadedOrSavedGoesFirst)
{
    write("a.cvmidi", OLD_MAP);
    write("c.cvmidi", OLD_MAP);
    // Ends after 18 characters with both elements open, hence the problem reported at column 19.
    write("torn.cvmidi", "<MIDIMAP><BUTTONS>");
    // The steps build on each other: each starts from the list and the map the one before it left,
    // so they cannot be reordered or run alone.
    const struct
    {
        const char* name;
        std::function<void()> act;
        // Newest first, each map once. Choosing the third of c, a, b, for instance, gives b, c, a:
        // the map moves up and is not listed twice.
        std::vector<std::string> recent;
        const char* map;  // the window's map afterwards
    } steps[] = {
        {"nothing yet", [] {}, {}, ""},
        {"Load", [&] { load_from_menu("a.cvmidi"); }, {"a.cvmidi"}, "a.cvmidi"},
        {"Save as",
         [&] {
             // Chosen without an ending; the list must show the name the file really got,
             // "b.cvmidi".
             chooser->answers.push_back(path("b"));
             command(Command::SaveAs);
         },
         {"b.cvmidi", "a.cvmidi"}, "b.cvmidi"},
        {"Save, of the map already first",
         [&] {
             frame->new_midi_key_used(0, 5, MESSAGE_PRESS);
             command(Command::Save);
         },
         {"b.cvmidi", "a.cvmidi"}, "b.cvmidi"},
        {"Load of a map listed", [&] { load_from_menu("a.cvmidi"); }, {"a.cvmidi", "b.cvmidi"},
         "a.cvmidi"},
        {"dropped", [&] { frame->drop({path("c.cvmidi")}); },
         {"c.cvmidi", "a.cvmidi", "b.cvmidi"}, "c.cvmidi"},
        {"Open Recent", [&] { choose_recent(3); }, {"b.cvmidi", "c.cvmidi", "a.cvmidi"},
         "b.cvmidi"},
        {"a load that fails",
         [&] {
             with_boxes({load_problem(path("torn.cvmidi"), "line 1, column 19: no element found")},
                        [&] { load_from_menu("torn.cvmidi"); });
         },
         {"b.cvmidi", "c.cvmidi", "a.cvmidi"}, "b.cvmidi"},
        {"a save that fails",
         [&] {
             // The failed save leaves both the list and the window's map name as they were, so the
             // new name is taken over after writing succeeds, not before.
             with_boxes({save_problem(path("gone/x.cvmidi"), "No such file or directory",
                                      folder_missing(path("gone")))},
                        [&] {
                            chooser->answers.push_back(path("gone/x"));
                            command(Command::SaveAs);
                        });
         },
         {"b.cvmidi", "c.cvmidi", "a.cvmidi"}, "b.cvmidi"},
        // Kept from the root: the working folder moves with each load.
        {"a path from the working folder",
         [&] {
             fs::create_directory(folder / "sub");
             // From here "../a.cvmidi" means the a.cvmidi already listed. It has to be recognised
             // as that map and moved to the front, not added under a second spelling.
             fs::current_path(folder / "sub");
             chooser->answers.push_back("../a.cvmidi");
             frame->menu(frame->menu_item_load);
         },
         {"a.cvmidi", "b.cvmidi", "c.cvmidi"}, "a.cvmidi"},
    };
    for ( const auto& step : steps )
    {
        SCOPED_TRACE(step.name);
        step.act();
        expect_recent(step.recent);
        EXPECT_EQ(frame->map_name(), *step.map ? wxString(step.map) : wxString("Untitled"));
    }
    // An answer left over would mean that some step never asked for a file.
    EXPECT_TRUE(chooser->answers.empty());
}

TEST_F(RecentMapsTest, TheNextWindowListsTheMapsAndAddsTheOneItOpensAtStart)
{
    write("a.cvmidi", OLD_MAP);
    write("b.cvmidi", OLD_MAP);
    load_from_menu("a.cvmidi");
    load_from_menu("b.cvmidi");

    // As "tonvik b.cvmidi" would start, after a run that loaded a and b.
    for ( const char* start : {"", "a.cvmidi"} )
    {
        // The pass without a map comes first and must leave the stored order b, a alone; the
        // second then opens a and turns it into a, b.
        SCOPED_TRACE(start);
        auto* window = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        if ( *start )
            window->open_at_start(path(start));
        window->Show();
        window->activate();
        const std::vector<std::string> expected =
            *start ? std::vector<std::string>{whole("a.cvmidi"), whole("b.cvmidi")}
                   : std::vector<std::string>{whole("b.cvmidi"), whole("a.cvmidi")};
        EXPECT_EQ(window->recent_maps().paths(), expected);
        EXPECT_EQ(window->recent_labels().size(), 2u);
        // The file is compared as well as the window, because the following window will start from
        // it.
        EXPECT_EQ(settings::read_list(RECENT_MAPS), expected);
        window->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(RecentMapsTest, AMapThatIsGoneIsToldAndTakenOffWithoutDroppingTheMapOpen)
{
    write("a.cvmidi", OLD_MAP);
    write("b.cvmidi", OLD_MAP);
    load_from_menu("a.cvmidi");
    load_from_menu("b.cvmidi");
    fs::remove(folder / "a.cvmidi");
    // Unsaved changes: nothing asks about them, as nothing is dropped.
    frame->new_midi_key_used(0, 5, MESSAGE_PRESS);
    // Taken after the change, so the comparison below also shows that the unsaved entry is still
    // there.
    const std::vector<std::string> entries = frame->entries();

    with_boxes({ExpectMessageBox("Open Recent",
                                 path("a.cvmidi") + "\nno longer exists. It is taken off the recent maps.",
                                 wxICON_WARNING)},
               [&] { choose_recent(2); });

    // Just the missing map goes; b stays first and open.
    expect_recent({"b.cvmidi"});
    EXPECT_EQ(frame->entries(), entries);
    EXPECT_TRUE(frame->document().modified());
    EXPECT_EQ(frame->filename(), path("b.cvmidi"));
}

TEST_F(RecentMapsTest, AMapChosenAsksAboutUnsavedChangesFirst)
{
    write("a.cvmidi", OLD_MAP);
    // Differs from the other map, so opening it really replaces the contents.
    write("b.cvmidi", "<MIDIMAP><BUTTONS><BUTTON octave=\"9\" note=\"9\"/></BUTTONS></MIDIMAP>");
    const struct
    {
        int answer;
        const char* map;
        std::vector<std::string> recent;
    } answers[] = {
        {wxID_CANCEL, "a.cvmidi", {"a.cvmidi", "b.cvmidi"}},
        {wxID_NO, "b.cvmidi", {"b.cvmidi", "a.cvmidi"}},
    };
    for ( const auto& a : answers )
    {
        SCOPED_TRACE(a.answer);
        // Loading b and then a makes the list a, b in both passes, so position 2 is b.
        load_from_menu("b.cvmidi");
        load_from_menu("a.cvmidi");
        frame->new_midi_key_used(0, 5, MESSAGE_PRESS);
        with_boxes({unsaved_changes_question("a.cvmidi", a.answer)}, [&] { choose_recent(2); });
        EXPECT_EQ(frame->map_name(), a.map);
        // Cancel keeps the map and its change; No drops the change and opens b. In neither case is
        // a.cvmidi written, as the check of its bytes shows.
        EXPECT_EQ(frame->document().modified(), a.answer == wxID_CANCEL);
        expect_recent(a.recent);
        EXPECT_EQ(read_file(folder / "a.cvmidi"), OLD_MAP);
        // After Cancel the change is still there, and the next pass's load would bring up a
        // question that no one expects.
        if ( frame->document().modified() )
            new_map();
    }
}

TEST_F(RecentMapsTest, TheNewestEightAreListed)
{
    // Ten saves under new names, two more than the list holds: m10 down to m3 remain, while m1 and
    // m2 fall off the end.
    for ( int n = 1; n <= 10; ++n )
    {
        chooser->answers.push_back(path("m" + std::to_string(n)));
        command(Command::SaveAs);
    }
    std::vector<std::string> newest;
    for ( int n = 10; n >= 3; --n )
        newest.push_back("m" + std::to_string(n) + ".cvmidi");
    expect_recent(newest);

    // The eighth is still there to choose, and comes first.
    choose_recent(8);
    EXPECT_EQ(frame->map_name(), "m3.cvmidi");
    // m3 was last and moves to the front, so the length stays eight and m2 does not come back.
    newest.pop_back();
    newest.insert(newest.begin(), "m3.cvmidi");
    expect_recent(newest);
}

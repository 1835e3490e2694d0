/*
 * Exercises keeping an unsaved map in a folder and offering it again once the store that kept it
 * is gone. The first tests turn a map into text with kept_map_text and read it back with
 * read_kept_map, for good and for damaged input. The store tests put RecoveryStore objects on one
 * temporary folder: ending a store's scope stands for a window that went, and a store still alive
 * stands for one that runs. A further store then calls find_orphans, and the maps it returns hold
 * their claims for as long as they live, so scopes and declaration order matter here. The last
 * test checks ProcessLock by itself.
 */
#include "core/map_document.h"
#include "core/map_reader.h"
#include "core/map_writer.h"
#include "core/recovery.h"
#include "platform/native_path.h"
#include "platform/process_lock.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Each triple goes to new_mkey in its order, with the message kind last. A triple with fewer
// values would compile and be filled up with zeros.
MidiKeyList controls(const std::vector<std::array<int, 3>>& triples)
{
    MidiKeyList list;
    for ( const auto& values : triples )
        list.push_back(new_mkey(values[0], values[1], values[2]));
    return list;
}

// What an offer says, as "filename|controls|time" or "problem: ...".
std::vector<std::string> described(const std::vector<KeptMap>& maps)
{
    std::vector<std::string> texts;
    for ( const KeptMap& map : maps )
    {
        // A problem takes precedence over the other fields, and just the file's name is shown,
        // because the temporary folder's path differs from run to run.
        if ( !map.problem.empty() )
            texts.push_back("problem: " + fs::path(map.path).filename().string());
        else
            texts.push_back(map.filename + "|" + std::to_string(map.entries.size()) + "|"
                            + std::to_string(map.time));
    }
    return texts;
}

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    for ( const auto& entry : fs::directory_iterator(folder) )
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before lists are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Made after the action catalogue, which a fader's default action needs.
MidiKeyList three()
{
    // Builds a new list on each call; the tests therefore compare maps by their create_xml text.
    return controls({{0, 36, MESSAGE_PRESS}, {1, 7, MESSAGE_FADER}, {0, 40, MESSAGE_VALUE}});
}

} // namespace

TEST(KeptMapText, IsTheSavedMapAndANoteOfItsFileAndTime)
{
    // The names hold what could break a note written as an XML processing instruction: a quote,
    // the closing "?>", markup characters, a tab, and "%", which also starts an escape in the
    // note. The last name has a two-byte UTF-8 letter.
    const char* const filenames[] = {
        "",
        "/home/light/show.cvmidi",
        "C:\\Shows\\Friday night.cvmidi",
        "/odd/\"?>%25 & <name>\t.cvmidi",
        "/shows/L\xc3\xb8rdag.cvmidi",
    };
    TemporaryFolder folder;
    for ( const char* filename : filenames )
    {
        SCOPED_TRACE(filename);
        const std::string text = kept_map_text(three(), filename, 1765822000);
        // The map part is what Save writes, so that Load reads the file as
        // a map of its own.
        EXPECT_EQ(text.rfind(create_xml(three()), 0), 0u);
        // The note after the map must not disturb the ordinary reader, which has to give the same
        // three entries back.
        EXPECT_EQ(create_xml(read_map_text(text, "kept")), create_xml(three()));

        write_plain_file(folder.path("kept.cvmidi"), text);
        const KeptMap kept = read_kept_map(folder.path("kept.cvmidi"));
        EXPECT_EQ(kept.problem, "");
        EXPECT_EQ(kept.filename, filename);
        EXPECT_EQ(kept.time, 1765822000);
        EXPECT_EQ(create_xml(kept.entries), create_xml(three()));
    }
}

TEST(KeptMapText, FilesThatCannotBeReadSayWhy)
{
    const std::string good = kept_map_text(three(), "/shows/a.cvmidi", 1765822000);
    // `problem` is searched for within the message, so it may be a part of it. The cut text asks
    // for just "line ", since where the cut falls depends on the length of the whole text.
    const struct
    {
        const char* name;
        std::string text;
        std::string problem;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "line "},
        {"not XML", "kept map\n", "line 1, column 1: syntax error"},
        {"empty", "", "no element found"},
        {"a map without the note", create_xml(three()),
         "it does not say which map it holds and when it was kept"},
        {"a note without the time",
         create_xml(three()) + "<?tonvik-kept file=\"/shows/a.cvmidi\"?>",
         "it does not say which map it holds and when it was kept"},
        {"a time that is not a number",
         create_xml(three()) + "<?tonvik-kept file=\"a\" time=\"noon\"?>",
         "it does not say which map it holds and when it was kept"},
        {"a broken escape", create_xml(three()) + "<?tonvik-kept file=\"a%4\" time=\"1\"?>",
         "it does not say which map it holds and when it was kept"},
        {"an entry number that is not one",
         "<MIDIMAP><BUTTONS><BUTTON octave=\"x\" note=\"1\"/></BUTTONS></MIDIMAP>"
         "<?tonvik-kept file=\"\" time=\"1\"?>",
         "line 1: the octave value \"x\" is not a whole number"},
    };
    TemporaryFolder folder;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        write_plain_file(folder.path("kept.cvmidi"), c.text);
        const KeptMap kept = read_kept_map(folder.path("kept.cvmidi"));
        EXPECT_NE(kept.problem.find(c.problem), std::string::npos) << kept.problem;
        // A problem leaves the other fields empty even when the map part could be read, as in the
        // case of a whole map without its note.
        EXPECT_TRUE(kept.entries.empty());
        EXPECT_EQ(kept.filename, "");
    }
    const KeptMap missing = read_kept_map(folder.path("missing.cvmidi"));
    EXPECT_NE(missing.problem.find("cannot be opened"), std::string::npos) << missing.problem;
}

// Whose maps are offered: only those whose window's program no longer runs,
// as its lock tells, not this window's own and not one another window has
// claimed.
TEST(RecoveryStore, OffersTheMapsOfWindowsThatAreGone)
{
    const struct
    {
        const char* name;
        // Prepares the folder before the search. A store put into the vector stays alive during
        // the search; a local one ends when the function returns, which lets go of its lock but
        // leaves its kept map.
        std::function<void(const std::string& folder, std::vector<std::unique_ptr<RecoveryStore>>&)>
            before;
        std::vector<std::string> offered;
    } cases[] = {
        {"a window that still runs",
         [](const std::string& folder, auto& alive) {
             alive.push_back(std::make_unique<RecoveryStore>(folder));
             alive.back()->keep(three(), "/shows/a.cvmidi", 100);
         },
         {}},
        {"a window that went",
         [](const std::string& folder, auto&) {
             RecoveryStore gone(folder);
             gone.keep(three(), "/shows/a.cvmidi", 100);
         },
         {"/shows/a.cvmidi|3|100"}},
        {"a window that kept twice keeps one map, the last",
         [](const std::string& folder, auto&) {
             RecoveryStore gone(folder);
             gone.keep(controls({{0, 1, 0}}), "", 100);
             // The second keep replaces the first, so one offer is left, with three entries and
             // time 160 rather than one entry and time 100.
             gone.keep(three(), "/shows/b.cvmidi", 160);
         },
         {"/shows/b.cvmidi|3|160"}},
        {"a window whose map was saved or dropped",
         [](const std::string& folder, auto&) {
             RecoveryStore gone(folder);
             gone.keep(three(), "", 100);
             gone.drop();
         },
         {}},
        {"a window that never kept anything",
         [](const std::string& folder, auto&) {
             RecoveryStore gone(folder);
             gone.drop();
         },
         {}},
        {"a map claimed by another window until it lets go",
         [](const std::string& folder, auto&) {
             { RecoveryStore gone(folder); gone.keep(three(), "", 100); }
             auto first = std::make_unique<RecoveryStore>(folder);
             std::vector<KeptMap> claimed = first->find_orphans();
             // A failed ASSERT leaves just this lambda; the search below still runs.
             ASSERT_EQ(claimed.size(), 1u);
             // Another window sees nothing while it is held.
             EXPECT_TRUE(RecoveryStore(folder).find_orphans().empty());
         },
         {"|3|100"}},
        {"three windows that went, and one that runs, in time order",
         [](const std::string& folder, auto& alive) {
             // Kept out of order, so that the result shows sorting by time. The running window's
             // time of 50 would put it first if it were wrongly offered.
             for ( const int time : {300, 100, 200} )
             {
                 RecoveryStore gone(folder);
                 gone.keep(controls({{0, time / 100, 0}}), "/t" + std::to_string(time), time);
             }
             alive.push_back(std::make_unique<RecoveryStore>(folder));
             alive.back()->keep(three(), "/running", 50);
         },
         {"/t100|1|100", "/t200|1|200", "/t300|1|300"}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        // Declared after the folder, so the stores are destroyed before the folder they have files
        // in.
        std::vector<std::unique_ptr<RecoveryStore>> alive;
        c.before(folder.path(), alive);
        RecoveryStore finder(folder.path());
        EXPECT_EQ(described(finder.find_orphans()), c.offered);
    }
}

TEST(RecoveryStore, TheWindowsOwnMapIsNotOffered)
{
    TemporaryFolder folder;
    RecoveryStore store(folder.path());
    store.keep(three(), "", 100);
    EXPECT_TRUE(store.find_orphans().empty());
    EXPECT_TRUE(fs::exists(store.kept_path()));
}

TEST(RecoveryStore, UnreadableMapsComeLastAndStayWhereTheyAre)
{
    TemporaryFolder folder;
    {
        RecoveryStore gone(folder.path());
        gone.keep(three(), "/shows/a.cvmidi", 100);
    }
    // Both names fit the pattern of a kept map, but the first text has no closing tag and the
    // second is a whole map without the note.
    write_plain_file(folder.path("unsaved-1-00000000000000aa.cvmidi"), "<MIDIMAP>");
    write_plain_file(folder.path("unsaved-1-00000000000000bb.cvmidi"), create_xml(three()));

    RecoveryStore finder(folder.path());
    // Taken once the finder exists, so that whatever its making changes in the folder counts as
    // the starting state.
    const auto names_before = names_in(folder.path());
    {
        // The inner block ends the claims before the folder is looked at again.
        const std::vector<KeptMap> found = finder.find_orphans();
        EXPECT_EQ(described(found),
                  std::vector<std::string>({"/shows/a.cvmidi|3|100",
                                            "problem: unsaved-1-00000000000000aa.cvmidi",
                                            "problem: unsaved-1-00000000000000bb.cvmidi"}));
    }
    // Their claims gone, the maps are as they were, for the next start.
    EXPECT_EQ(names_in(folder.path()), names_before);
    // Finding all three again shows that the first search neither removed a map nor left one
    // claimed.
    EXPECT_EQ(finder.find_orphans().size(), 3u);
}

TEST(RecoveryStore, LeavesOtherFilesAloneAndRemovesLocksWithoutAMap)
{
    TemporaryFolder folder;
    // A backup of the safe save, the save's temporary file of a kept map,
    // names that are not a kept map's, and a lock that a run ended by a
    // crash left without having kept anything.
    const std::vector<std::string> others = {
        "%2Fshows%2Fa.cvmidi", ".unsaved-1-ab.cvmidi.tonvik-save", "unsaved-.cvmidi",
        "unsaved-Show.cvmidi", "unsaved-1-ab.cvmidi~", "notes.txt",
    };
    // A map without a note would be offered as a problem, so an empty result means that the names
    // alone ruled these files out.
    for ( const std::string& name : others )
        write_plain_file(folder.path(name), create_xml(three()));
    write_plain_file(folder.path("unsaved-1-cd.lock"), "");

    RecoveryStore finder(folder.path());
    EXPECT_TRUE(finder.find_orphans().empty());
    // The lock is not expected any more. The finder is still alive here, so a store that has kept
    // nothing may not show a file of its own either.
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(folder.path()), expected);
}

TEST(RecoveryStore, RemovingAnOfferedMapLeavesNothing)
{
    TemporaryFolder folder;
    {
        RecoveryStore gone(folder.path());
        gone.keep(three(), "", 100);
    }
    RecoveryStore finder(folder.path());
    std::vector<KeptMap> found = finder.find_orphans();
    ASSERT_EQ(found.size(), 1u);
    // Removing also gives up the claim, and both the map and its lock must be gone while the
    // finder still lives.
    RecoveryStore::remove(found[0]);
    EXPECT_EQ(found[0].claim, nullptr);
    EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(RecoveryStore, KeepsIntoAFolderItMakes)
{
    TemporaryFolder base;
    // Neither of the two nested folders exists yet: searching there must give nothing rather than
    // fail, and keep has to make both.
    const std::string folder = path_in_folder(path_in_folder(base.path(), "state"), "tonvik");
    RecoveryStore store(folder);
    EXPECT_TRUE(store.find_orphans().empty());

    store.keep(three(), "/shows/a.cvmidi", 100);
    EXPECT_EQ(read_file(store.kept_path()), kept_map_text(three(), "/shows/a.cvmidi", 100));
    store.drop();
    EXPECT_FALSE(fs::exists(store.kept_path()));
    // A second drop finds no file to delete and must pass quietly.
    store.drop();
}

TEST(ProcessLock, OneHolderAtATime)
{
    TemporaryFolder folder;
    const std::string path = folder.path("a.lock");
    std::unique_ptr<ProcessLock> first = ProcessLock::take(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ProcessLock::take(path), nullptr);
    // Letting go of the lock also deletes its file, and the path can then be locked anew.
    first.reset();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(ProcessLock::take(path), nullptr);
}

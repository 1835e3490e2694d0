/*
 * Checks write_file_safely by recording a whole folder before and after a save, so that a stray
 * temporary file, a replaced link or a changed mode shows up as a difference. The first tests save
 * in this process and compare text snapshots. The later ones build a Home, save through save_as in
 * a child process with its own identity and limits, get any error back as text, and compare
 * inventories that also hold owners and inodes. Further tests look for backups with find_backup,
 * and the last ones run saves against a held lock and against each other.
 */
#include "platform/safe_file.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/home.h"
#include "support/inventory.h"
#include "support/save_report.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// The umask belongs to the whole process, so it is put back when the scope ends. Declare it before
// the files whose modes depend on it are made.
class UmaskSetting
{
public:
    explicit UmaskSetting(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskSetting() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Makes writes beyond `bytes` fail with EFBIG, the way a full disk fails them.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        // Just the soft limit is lowered, and not above the hard one, which setrlimit would
        // refuse. With the hard limit untouched, the destructor can raise the soft one again
        // without privileges.
        limit.rlim_cur = std::min(bytes, limit.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write returns EFBIG instead.
        m_previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previous_handler);
    }

private:
    rlimit m_previous;
    void (*m_previous_handler)(int);
};

// Everything under a folder: kind, permission bits, link targets and file
// contents, by relative path.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for ( const fs::directory_entry& entry : fs::recursive_directory_iterator(folder) )
    {
        const std::string name = entry.path().lexically_relative(folder).string();
        // The status of the entry itself, not of what a link leads to, so that dangling and
        // looping links can be recorded too.
        const fs::file_status status = entry.symlink_status();
        std::ostringstream description;
        description << std::oct << static_cast<int>(status.permissions()) << " ";
        if ( fs::is_symlink(status) )
            description << "link to " << fs::read_symlink(entry.path()).string();
        else if ( fs::is_directory(status) )
            description << "folder";
        else if ( fs::is_regular_file(status) )
            description << "file " << read_file(entry.path());
        else
            description << "other";
        entries[name] = description.str();
    }
    return entries;
}

// Has to give the same form as snapshot does: mode 0640 with text "x" becomes "640 file x", octal
// without a leading zero.
std::string file_entry(mode_t mode, const std::string& text)
{
    std::ostringstream description;
    description << std::oct << mode << " file " << text;
    return description.str();
}

std::string map_text()
{
    std::string text;
    // Whole lines are added until there are at least 65536 bytes, far more than the 4096 that the
    // full-disk cases allow, so those writes fail partway.
    while ( text.size() < 64 * 1024 )
        text += "\t\t<BUTTON octave=\"0\" note=\"36\" on_press=\"True\" on_release=\"True\"/>\n";
    return text;
}

} // namespace

TEST(SafeFile, CreatesANewFileAsAPlainCreateWould)
{
    // A plain create asks for 0666, and 0666 without the bits of 027 leaves 0640, the mode
    // expected below.
    const UmaskSetting umask(027);
    TemporaryFolder folder;
    const std::string text = map_text();

    write_file_safely(folder.path("new.cvmidi"), text);

    EXPECT_EQ(snapshot(folder.path()),
              (std::map<std::string, std::string>{{"new.cvmidi", file_entry(0640, text)}}));
}

TEST(SafeFile, ReplacesAFileKeepingItsPermissions)
{
    const UmaskSetting umask(022);
    TemporaryFolder folder;
    const std::string path = folder.path("show.cvmidi");
    write_plain_file(path, "an old map that is longer than the new one\n");
    // A new file under umask 022 would get 0604 from nowhere but the old file, as its own mode
    // would be 0644. The old text is the longer one, so a missing truncation would leave a tail.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);

    write_file_safely(path, "new\n");

    EXPECT_EQ(snapshot(folder.path()),
              (std::map<std::string, std::string>{{"show.cvmidi", file_entry(0604, "new\n")}}));
}

TEST(SafeFile, WritesTheTargetOfSymbolicLinks)
{
    const UmaskSetting umask(022);
    const struct
    {
        const char* name;
        // Runs on an empty folder, before the snapshot that the result is compared with.
        std::function<void(const TemporaryFolder&)> prepare;  // makes "map.cvmidi" a link
        const char* target;                                   // what the write must replace
    } cases[] = {
        {"relative link in the same folder",
         [](const TemporaryFolder& folder)
         {
             write_plain_file(folder.path("real.cvmidi"), "old");
             fs::create_symlink("real.cvmidi", folder.path("map.cvmidi"));
         },
         "real.cvmidi"},
        {"chain of links into another folder",
         [](const TemporaryFolder& folder)
         {
             fs::create_directory(folder.path("sub"));
             write_plain_file(folder.path("sub/real.cvmidi"), "old");
             // A relative link counts from the folder that holds it, so this one means
             // sub/real.cvmidi, although the save starts from a link one level higher.
             fs::create_symlink("real.cvmidi", folder.path("sub/hop"));
             fs::create_symlink(folder.path("sub/hop"), folder.path("map.cvmidi"));
         },
         "sub/real.cvmidi"},
        {"dangling link",
         [](const TemporaryFolder& folder)
         {
             fs::create_directory(folder.path("sub"));
             // The target does not exist yet; the save has to create it where the link points and
             // leave the link in place.
             fs::create_symlink("sub/new.cvmidi", folder.path("map.cvmidi"));
         },
         "sub/new.cvmidi"},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        c.prepare(folder);
        std::map<std::string, std::string> expected = snapshot(folder.path());
        // Just the target's entry changes, or is added for the dangling link; the links must stay
        // links. Mode 0644 follows from umask 022.
        expected[c.target] = file_entry(0644, "new map");

        write_file_safely(folder.path("map.cvmidi"), "new map");

        EXPECT_EQ(snapshot(folder.path()), expected);
    }
}

TEST(SafeFile, FailuresLeaveEverythingAsItWas)
{
    const struct
    {
        const char* name;
        // Called after show.cvmidi has been written, which the case with a regular file as parent
        // relies on.
        std::function<std::string(const TemporaryFolder&)> prepare;  // returns the path to write
        int error;
        bool limit_file_size = false;
    } cases[] = {
        {"target in a missing folder",
         [](const TemporaryFolder& folder) { return folder.path("missing/show.cvmidi"); }, ENOENT},
        {"parent is a regular file",
         [](const TemporaryFolder& folder) { return folder.path("show.cvmidi/inner.cvmidi"); },
         ENOTDIR},
        {"target is a folder",
         [](const TemporaryFolder& folder)
         {
             fs::create_directory(folder.path("maps.cvmidi"));
             // A file inside shows that the folder survives together with its contents.
             write_plain_file(folder.path("maps.cvmidi/inside"), "kept");
             return folder.path("maps.cvmidi");
         },
         EISDIR},
        {"link to a folder",
         [](const TemporaryFolder& folder)
         {
             fs::create_directory(folder.path("maps"));
             fs::create_symlink("maps", folder.path("link.cvmidi"));
             return folder.path("link.cvmidi");
         },
         EISDIR},
        {"loop of links",
         [](const TemporaryFolder& folder)
         {
             // The two links point at each other, so following them does not end at a file.
             fs::create_symlink("b.cvmidi", folder.path("a.cvmidi"));
             fs::create_symlink("a.cvmidi", folder.path("b.cvmidi"));
             return folder.path("a.cvmidi");
         },
         ELOOP},
        {"target is a pipe",
         [](const TemporaryFolder& folder)
         {
             const std::string path = folder.path("pipe.cvmidi");
             // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
             // has to return a string. A plain open of the pipe for writing would wait for a
             // reader, and none comes.
             EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
             return path;
         },
         EINVAL},
        {"disk full while writing",
         [](const TemporaryFolder& folder) { return folder.path("show.cvmidi"); }, EFBIG, true},
    };

    const std::string text = map_text();
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        write_plain_file(folder.path("show.cvmidi"), "the old map\n");
        const std::string path = c.prepare(folder);
        // Taken after prepare, so that the case's own links and folders belong to the state that
        // must last.
        const std::map<std::string, std::string> before = snapshot(folder.path());

        try
        {
            // Being local to the try block, the limit is lifted before the handler runs and before
            // the folder is read again.
            std::optional<FileSizeLimit> limit;
            if ( c.limit_file_size )
                limit.emplace(4096);
            write_file_safely(path, text);
            ADD_FAILURE() << "no error";
        }
        catch ( const SaveError& e )
        {
            EXPECT_EQ(e.code().value(), c.error) << e.what();
            // The error names the path that the caller gave, even where that is a link to
            // something else.
            EXPECT_EQ(e.path(), path);
            EXPECT_EQ(e.reason(), std::strerror(c.error));
            EXPECT_EQ(e.outcome(), SaveError::Outcome::Unchanged);
            EXPECT_EQ(e.kept_path(), "");
        }

        EXPECT_EQ(snapshot(folder.path()), before);
    }
}

namespace
{

// The defaults describe an ordinary save, which a case gets by writing {}. Cases fill the fields
// by position, as in {Person::User, 022, true}, so their order matters.
struct SaveConditions
{
    Person saver = Person::User;
    mode_t umask = 022;
    bool disk_full = false;
};

// Saves in a child process that takes on the saver's identity, umask and file
// size limit, so that none of them reaches this process.
SaveReport save_as(const SaveConditions& conditions, const Home& home, const std::string& path,
                const std::string& text)
{
    const Account account = account_of(conditions.saver);
    std::optional<Account> other_user;
    // Taking on another identity needs root. Without it, or when root is the saver, the child
    // stays who this process is.
    if ( running_as_root() && account.uid != 0 )
        other_user = account;

    // The child answers with a status and a message: 0 for a finished save, 1 for a SaveError
    // whose report is in the message.
    const ChildResult result = run_in_child(other_user, [&](std::string& message) {
        ::umask(conditions.umask);
        ::setenv("XDG_STATE_HOME", home.state().c_str(), 1);
        if ( conditions.disk_full )
        {
            std::signal(SIGXFSZ, SIG_IGN);
            // The hard limit may be lowered as well here, since the child ends after this one save
            // and does not have to raise it again.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        try
        {
            write_file_safely(path, text);
        }
        catch ( const SaveError& e )
        {
            // An exception cannot cross into the parent process, so its details travel as text and
            // are rebuilt by report_from_text.
            message = text_of(report_of(e));
            return 1;
        }
        return 0;
    });
    if ( result.status == 0 )
        return SaveReport();
    SaveReport report = report_from_text(result.message);
    // Any other status means that the child did not end by one of its two returns. The value -1 is
    // no system error number, so it fails both the checks for success and those for a refusal.
    if ( result.status != 1 )
        report.error = -1;
    return report;
}

// That a refused save said so plainly: which map, why in the system's words,
// and that it left the map as it was.
void expect_refused(const SaveReport& report, const std::string& path, int error)
{
    EXPECT_EQ(report.error, error) << report.message;
    EXPECT_EQ(report.path, path);
    EXPECT_EQ(report.reason, std::strerror(error));
    EXPECT_EQ(report.outcome, SaveError::Outcome::Unchanged);
    EXPECT_EQ(report.kept_path, "");
}

} // namespace

TEST(SafeFile, SavesWhatAPlainWriteWouldAndKeepsOwnersLinksAndModes)
{
    enum class Result
    {
        Unchanged,  // the save fails with `error` and changes nothing
        Renamed,    // a new file takes the old one's name, mode, owner and group
        InPlace,    // the same file, under all its names, holds the new text
        Created,
    };
    // `error` counts just for Unchanged and `created_mode` just for Created. `saved` and `reaches`
    // differ where the save goes through a link. Mode 0444 tells the two savers apart: the user is
    // refused, although a rename in an own folder would be possible, while root's save goes
    // through.
    const struct
    {
        const char* name;
        std::function<void(const Home&)> prepare;
        const char* saved;    // the name given to the save
        const char* reaches;  // the file that it writes
        SaveConditions conditions;
        Result result;
        int error = 0;
        mode_t created_mode = 0;
    } cases[] = {
        {"the user's map",
         [](const Home& home) { home.file("map.cvmidi", Person::User, 0644); },
         "map.cvmidi", "map.cvmidi", {}, Result::Renamed},
        {"the user's read-only map",
         [](const Home& home) { home.file("map.cvmidi", Person::User, 0444); },
         "map.cvmidi", "map.cvmidi", {}, Result::Unchanged, EACCES},
        {"the user's write-only map",
         [](const Home& home) { home.file("map.cvmidi", Person::User, 0200); },
         "map.cvmidi", "map.cvmidi", {}, Result::Renamed},
        {"another user's map",
         [](const Home& home) { home.file("map.cvmidi", Person::Other, 0644); },
         "map.cvmidi", "map.cvmidi", {}, Result::Unchanged, EACCES},
        {"another user's map that anyone may write",
         [](const Home& home) { home.file("map.cvmidi", Person::Other, 0666); },
         "map.cvmidi", "map.cvmidi", {}, Result::InPlace},
        {"the user's map in a read-only folder",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             // With the folder closed, no new file can be put beside the map and renamed over it,
             // but the map itself can still be written.
             home.close();
         },
         "map.cvmidi", "map.cvmidi", {}, Result::InPlace},
        {"the user's write-only map in a read-only folder, whose old text cannot be kept",
         [](const Home& home)
         {
             // Writing in place needs a copy of the old text first, and mode 0200 does not let the
             // user read it. The same mode in an open folder is no obstacle, as the rename leaves
             // the old file whole until it is replaced.
             home.file("map.cvmidi", Person::User, 0200);
             home.close();
         },
         "map.cvmidi", "map.cvmidi", {}, Result::Unchanged, EACCES},
        {"a map with a second hard link",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             // A rename would give the new text to one name and leave the old file under the
             // other, so a map with two names is written in place.
             home.hard_link("map.cvmidi", "backup.cvmidi");
         },
         "map.cvmidi", "map.cvmidi", {}, Result::InPlace},
        {"a map with an extended attribute",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             home.attribute("map.cvmidi", "user.tonvik", "kept");
         },
         "map.cvmidi", "map.cvmidi", {}, Result::Renamed},
        {"a map in a read-only folder whose backup cannot be written",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             home.close();
             // The closed folder rules out a backup beside the map and the closed state folder
             // rules out one there, so the save has to refuse before it touches the map.
             home.close_state();
         },
         "map.cvmidi", "map.cvmidi", {}, Result::Unchanged, EACCES},
        // The backup goes elsewhere; the editor's file keeps its name, inode
        // and text.
        {"a map with a second hard link beside an editor's backup",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             home.hard_link("map.cvmidi", "backup.cvmidi");
             home.file("map.cvmidi~", Person::User, 0644, "an editor's backup\n");
         },
         "map.cvmidi", "map.cvmidi", {}, Result::InPlace},
        {"a map with a second hard link whose backup's names are a folder's and a link's",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             home.hard_link("map.cvmidi", "backup.cvmidi");
             home.folder("map.cvmidi.tonvik-backup", Person::User, 0755);
             home.file("notes.txt", Person::User, 0644, "the user's notes\n");
             // Writing a backup through this link would overwrite the user's notes, and the
             // folder's name cannot be used for a file. Both entries must come out unchanged.
             home.symbolic_link("notes.txt", "map.cvmidi.tonvik-backup-2");
         },
         "map.cvmidi", "map.cvmidi", {}, Result::InPlace},
        {"a chain of symbolic links",
         [](const Home& home)
         {
             home.folder("maps", Person::User, 0755);
             home.file("maps/real.cvmidi", Person::User, 0640);
             home.symbolic_link("real.cvmidi", "maps/hop");
             // From map.cvmidi by way of maps/hop to maps/real.cvmidi: the file at the end is
             // replaced and keeps its mode of 0640, while both links stay.
             home.symbolic_link("maps/hop", "map.cvmidi");
         },
         "map.cvmidi", "maps/real.cvmidi", {}, Result::Renamed},
        {"root saving another user's map",
         [](const Home& home) { home.file("map.cvmidi", Person::Other, 0640); },
         "map.cvmidi", "map.cvmidi", {Person::Root}, Result::Renamed},
        {"root saving a read-only map",
         [](const Home& home) { home.file("map.cvmidi", Person::Other, 0444); },
         "map.cvmidi", "map.cvmidi", {Person::Root}, Result::Renamed},
        {"a full disk on the rename path",
         [](const Home& home) { home.file("map.cvmidi", Person::User, 0644); },
         "map.cvmidi", "map.cvmidi", {Person::User, 022, true}, Result::Unchanged, EFBIG},
        {"a full disk on the in-place path",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             // The old text of 12 bytes fits under the limit of 4096 and the new one does not, so
             // there is room to keep or put back the old text when the write in place fails.
             home.close();
         },
         "map.cvmidi", "map.cvmidi", {Person::User, 022, true}, Result::Unchanged, EFBIG},
        {"a full disk on the in-place path beside an editor's backup",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::User, 0644);
             home.hard_link("map.cvmidi", "backup.cvmidi");
             home.file("map.cvmidi~", Person::User, 0644, "an editor's backup\n");
         },
         "map.cvmidi", "map.cvmidi", {Person::User, 022, true}, Result::Unchanged, EFBIG},
        {"a full disk on root's in-place path",
         [](const Home& home)
         {
             home.file("map.cvmidi", Person::Other, 0640);
             // Root is not held back by a folder's mode, so here the second hard link is what asks
             // for writing in place. The size limit does apply to root.
             home.hard_link("map.cvmidi", "backup.cvmidi");
         },
         "map.cvmidi", "map.cvmidi", {Person::Root, 022, true}, Result::Unchanged, EFBIG},
        {"a new map under umask 022", [](const Home&) {}, "new.cvmidi", "new.cvmidi",
         {Person::User, 022}, Result::Created, 0, 0644},
        {"a new map under umask 077", [](const Home&) {}, "new.cvmidi", "new.cvmidi",
         {Person::User, 077}, Result::Created, 0, 0600},
        {"a new map in a read-only folder", [](const Home& home) { home.close(); },
         "new.cvmidi", "new.cvmidi", {}, Result::Unchanged, EACCES},
    };

    const std::string text = map_text();
    std::vector<std::string> left_out;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // A process without root cannot save as root, so the case is noted and the rest still run.
        if ( !running_as_root() && c.conditions.saver == Person::Root )
        {
            left_out.push_back(c.name);
            continue;
        }
        // A function of its own, so that a failed ASSERT ends this case only.
        [&]
        {
            const Home home;
            try
            {
                c.prepare(home);
            }
            catch ( const NeedsRoot& )
            {
                // Thrown when a file would have to be given to another user. The return leaves
                // just the lambda, and the loop goes on to the next case.
                left_out.push_back(c.name);
                return;
            }
            const std::map<std::string, Item> before = inventory(home.path());

            const SaveReport report = save_as(c.conditions, home, home.path(c.saved), text);

            const std::map<std::string, Item> after = inventory(home.path());
            // Starts from the old state and changes just what the result allows, so any other
            // difference in the folder fails the comparison below.
            std::map<std::string, Item> expected = before;
            switch ( c.result )
            {
                case Result::Unchanged:
                    expect_refused(report, home.path(c.saved), c.error);
                    break;
                case Result::Renamed:
                    ASSERT_EQ(report.error, 0) << report.message;
                    ASSERT_EQ(after.count(c.reaches), 1u);
                    // A different inode tells a rename from a write in place. Its number cannot be
                    // known beforehand, so it is copied into the expectation.
                    EXPECT_NE(after.at(c.reaches).inode, before.at(c.reaches).inode);
                    expected[c.reaches].inode = after.at(c.reaches).inode;
                    expected[c.reaches].content = text;
                    break;
                case Result::InPlace:
                    ASSERT_EQ(report.error, 0) << report.message;
                    for ( auto& [name, item] : expected )
                    {
                        // Names with the same inode are the same file, so the new text is expected
                        // under each of them. The inode, owner and mode must be the old ones.
                        if ( item.inode == before.at(c.reaches).inode )
                            item.content = text;
                    }
                    break;
                case Result::Created:
                {
                    ASSERT_EQ(report.error, 0) << report.message;
                    ASSERT_EQ(after.count(c.reaches), 1u);
                    const Account user = account_of(c.conditions.saver);
                    // The new file belongs to the saver and its mode comes from the umask: 0666
                    // without 022 gives 0644, and without 077 gives 0600. The inode is again taken
                    // from the result.
                    expected[c.reaches] = {'f', c.created_mode, user.uid, user.gid,
                                           after.at(c.reaches).inode, 1, text, {}};
                    break;
                }
            }
            // Names, owners, groups, modes, links and texts of all in the folder.
            EXPECT_EQ(after, expected);
            // No backup outlasts the save.
            for ( const auto& [name, item] : inventory(home.state()) )
                EXPECT_NE(item.kind, 'f') << name;
        }();
    }

    // Reported once the loop is through, so that the cases that can run without root have been
    // checked by then.
    if ( !left_out.empty() )
        GTEST_SKIP() << left_out.size() << " cases need root to give files to other users";
}

// The box about a map that cannot be read names the backup that an
// interrupted save left, and no file of the user's.
TEST(SafeFile, FindsOnlyTheBackupThatAnInterruptedSaveLeft)
{
    const auto map = [](const Home& home) { home.file("map.cvmidi"); };
    // The state folder's backup is named after the map's whole path.
    const auto in_state_folder = [](const Home& home)
    {
        std::string name;
        // Each slash becomes %2F, so that a whole path fits into one file name: /home/a/map.cvmidi
        // gives %2Fhome%2Fa%2Fmap.cvmidi.
        for ( const char c : home.path("map.cvmidi") )
            name += c == '/' ? std::string("%2F") : std::string(1, c);
        return home.state() + "/tonvik/" + name;
    };
    // An empty string is the answer for no backup.
    const auto none = [](const Home&) { return std::string(); };
    const auto in_home = [](const char* name)
    { return [name](const Home& home) { return home.path(name); }; };
    const struct
    {
        const char* name;
        std::function<void(const Home&)> prepare;  // makes "map.cvmidi" and its backups
        // A function, because each case has a Home of its own and the full path is known only once
        // that exists.
        std::function<std::string(const Home&)> found;
    } cases[] = {
        {"no backup", map, none},
        {"an editor's backup", [&](const Home& home)
         {
             map(home);
             home.file("map.cvmidi~", Person::User, 0644, "an editor's backup\n");
         },
         none},
        {"a backup beside the map", [&](const Home& home)
         {
             map(home);
             home.file("map.cvmidi.tonvik-backup");
         },
         in_home("map.cvmidi.tonvik-backup")},
        {"a backup under the next number, the first name being a folder's",
         [&](const Home& home)
         {
             map(home);
             home.folder("map.cvmidi.tonvik-backup");
             // The folder under the first name must not end the search, which goes on to the name
             // with -2.
             home.file("map.cvmidi.tonvik-backup-2");
         },
         in_home("map.cvmidi.tonvik-backup-2")},
        {"a link of a backup's name to a file of the user's", [&](const Home& home)
         {
             map(home);
             home.file("notes.txt", Person::User, 0644, "the user's notes\n");
             // Following this link would offer the user's notes as if they were the old map.
             home.symbolic_link("notes.txt", "map.cvmidi.tonvik-backup");
         },
         none},
        {"a backup beside the map that a link leads to", [](const Home& home)
         {
             home.folder("maps");
             home.file("maps/real.cvmidi");
             home.file("maps/real.cvmidi.tonvik-backup");
             // Backups lie beside the file that a save writes, so the search has to follow the
             // link into maps first.
             home.symbolic_link("maps/real.cvmidi", "map.cvmidi");
         },
         in_home("maps/real.cvmidi.tonvik-backup")},
        {"a backup of a map in a folder that takes no new file", [&](const Home& home)
         {
             map(home);
             home.close();
             // No save has run in this case, so the folder and the backup in it are made by hand.
             fs::create_directory(home.state() + "/tonvik");
             write_plain_file(in_state_folder(home), "the old map\n");
         },
         in_state_folder},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        const Home home;
        c.prepare(home);
        // In a child, so that the changed XDG_STATE_HOME does not reach this process. The message
        // carries the path that was found.
        const ChildResult found = run_in_child(std::nullopt, [&](std::string& message) {
            ::setenv("XDG_STATE_HOME", home.state().c_str(), 1);
            message = find_backup(home.path("map.cvmidi"));
            return 0;
        });
        ASSERT_EQ(found.status, 0) << found.message;
        EXPECT_EQ(found.message, c.found(home));
        if ( !found.message.empty() )
        {
            // The path must lead to a readable file with the old map's text, not just have the
            // right name.
            EXPECT_EQ(read_file(found.message), "the old map\n");
        }
    }
}

namespace
{

// Holds the lock that saves in `folder` take, in a process of its own, for
// `milliseconds`; returns once the lock is held.
class LockHolder
{
public:
    // The child locks the folder itself, not a file in it. The lock belongs to the child's open
    // descriptor and goes when the child ends, after the given time.
    LockHolder(const std::string& folder, int milliseconds)
        : m_child(std::nullopt, {},
                  [&folder, milliseconds]
                  {
                      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
                      const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
                      // One byte is sent in either case, so that a failed lock is reported instead
                      // of leaving the constructor waiting.
                      [[maybe_unused]] const ssize_t sent = ::write(STDOUT_FILENO, held ? "y" : "n", 1);
                      ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
                      return 0;
                  })
    {
        // Blocks until the child has answered, so a save started after the constructor surely
        // meets the lock.
        if ( m_child.receive(1) != "y" )
            throw std::runtime_error("cannot lock " + folder);
    }

private:
    ChildProcess m_child;
};

// Another program that saves `text` to the map at `path` each time it is told
// to, as the ordinary user.
class SavingProgram
{
public:
    // Root would not be stopped by a closed folder, and its saves would not have to be written in
    // place; hence the ordinary user.
    SavingProgram(const Home& home, const std::string& path, const std::string& text)
        : m_child(ordinary_user_to_become(), {"XDG_STATE_HOME=" + home.state()},
                  [&path, &text]
                  {
                      char order;
                      // One byte orders one save and one byte answers it. The loop, and with it
                      // the program, ends when the input is closed or another byte arrives.
                      while ( ::read(STDIN_FILENO, &order, 1) == 1 && order == 'g' )
                      {
                          char saved = 'y';
                          try
                          {
                              write_file_safely(path, text);
                          }
                          catch ( const std::system_error& )
                          {
                              saved = 'n';
                          }
                          if ( ::write(STDOUT_FILENO, &saved, 1) != 1 )
                              break;
                      }
                      return 0;
                  })
    {
    }

    // Returns without waiting for the save, so that two programs can be set off together. Each
    // call needs one call of saved() after it, or the answers fall out of step with the orders.
    void start_save() const { m_child.send("g"); }
    bool saved() const { return m_child.receive(1) == "y"; }

private:
    ChildProcess m_child;
};

} // namespace

// The lock is waited for a short while, then the save gives up untouched.
TEST(SafeFile, SaveWaitsForAnotherSaveInTheFolder)
{
    // The save's patience has to lie between the two times: longer than 300 milliseconds, so that
    // the first case succeeds, and shorter than 3000, so that the second gives up while the lock
    // is still held.
    const struct
    {
        const char* name;
        int held_milliseconds;
        int error;
    } cases[] = {
        {"a save that finishes soon", 300, 0},
        {"a save that hangs", 3000, EWOULDBLOCK},
    };

    const std::string text = map_text();
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        const Home home;
        home.file("map.cvmidi", Person::User, 0644);
        const std::map<std::string, Item> before = inventory(home.path());

        // Declared outside the block, so that it outlives the lock holder and is checked after
        // that has gone.
        SaveReport report;
        {
            const LockHolder other_save(home.path(), c.held_milliseconds);
            report = save_as({}, home, home.path("map.cvmidi"), text);
        }

        EXPECT_EQ(read_file(home.path("map.cvmidi")), c.error == 0 ? text : "the old map\n");
        if ( c.error != 0 )
        {
            expect_refused(report, home.path("map.cvmidi"), c.error);
            EXPECT_EQ(inventory(home.path()), before);
        }
        else
        {
            EXPECT_EQ(report.error, 0) << report.message;
        }
    }
}

// Written in place, two saves of one map at once would leave a mix of both.
TEST(SafeFile, TwoProgramsSavingOneMapAtOnceTakeTurns)
{
    const Home home;
    home.file("map.cvmidi", Person::User, 0644);
    // Closing the folder makes both programs write into the same file rather than rename a new one
    // over it, which is where their writes could mix.
    home.close();
    // A long write and a short one, so that the short save can fall between
    // the long one's write and its truncation.
    const std::string texts[] = {std::string(1 << 20, 'a') + "\n", std::string(3000, 'x') + "\n"};
    const SavingProgram first(home, home.path("map.cvmidi"), texts[0]);
    const SavingProgram second(home, home.path("map.cvmidi"), texts[1]);

    int mixed = 0;
    // Whether the two saves overlap is a matter of timing, so one round would prove little.
    for ( int round = 0; round < 100; ++round )
    {
        first.start_save();
        second.start_save();
        // Both answers are awaited before the map is read, so that no save is under way then.
        EXPECT_TRUE(first.saved());
        EXPECT_TRUE(second.saved());
        const std::string saved = read_file(home.path("map.cvmidi"));
        // Either program may be the last to save, so both texts are right. A mix would be, for
        // example, 3000 x's followed by the rest of the a's.
        if ( saved != texts[0] && saved != texts[1] )
            ++mixed;
    }

    EXPECT_EQ(mixed, 0) << "rounds after which the map held neither text";
    // The map is the one entry left in the folder, without a temporary file or a backup beside it.
    EXPECT_EQ(inventory(home.path()).size(), 1u);
    for ( const auto& [name, item] : inventory(home.state()) )
        EXPECT_NE(item.kind, 'f') << name;
}

// Saves that fail for real, not through an injected fault, say which map, why
// in the system's words and what they left. A read-only mount and a small
// full disk are made in a child with a mount namespace of its own, which
// needs root; the save itself runs as the ordinary user.

#include "platform/safe_file.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/home.h"
#include "support/save_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

void check(int result, const std::string& what)
{
    if ( result != 0 )
        throw std::system_error(errno, std::generic_category(), what);
}

// Texts of any bytes, each after its length, so that file contents cross the
// pipe from the child as they are.
std::string packed(const std::vector<std::string>& parts)
{
    std::string text;
    for ( const std::string& part : parts )
        text += std::to_string(part.size()) + ":" + part;
    return text;
}

std::vector<std::string> unpacked(const std::string& text)
{
    std::vector<std::string> parts;
    for ( std::size_t at = 0; at < text.size(); )
    {
        const std::size_t colon = text.find(':', at);
        if ( colon == std::string::npos )
            throw std::runtime_error("not packed: " + text.substr(at, 200));
        const std::size_t size = std::stoul(text.substr(at, colon - at));
        parts.push_back(text.substr(colon + 1, size));
        at = colon + 1 + size;
    }
    return parts;
}

// Every regular file below `folder` with its text, by relative path.
using Files = std::map<std::string, std::string>;

Files files_below(const std::string& folder)
{
    Files files;
    for ( const fs::directory_entry& entry : fs::recursive_directory_iterator(folder) )
    {
        if ( !entry.is_symlink() && entry.is_regular_file() )
            files[entry.path().lexically_relative(folder).string()] = read_file(entry.path());
    }
    return files;
}

std::string packed(const Files& files)
{
    std::vector<std::string> parts;
    for ( const auto& [name, text] : files )
    {
        parts.push_back(name);
        parts.push_back(text);
    }
    return packed(parts);
}

Files files_from(const std::string& text)
{
    const std::vector<std::string> parts = unpacked(text);
    Files files;
    for ( std::size_t i = 0; i + 1 < parts.size(); i += 2 )
        files[parts[i]] = parts[i + 1];
    return files;
}

constexpr std::size_t PAGE = 4096;

// Fills the file system that holds `path` with a file of that name until no
// page is left, then gives `pages` back.
void fill_disk(const std::string& path, std::size_t pages)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    check(fd < 0 ? -1 : 0, "open " + path);
    const std::string chunk(PAGE, 'f');
    off_t size = 0;
    ssize_t written;
    while ( (written = ::write(fd, chunk.data(), chunk.size())) > 0 )
        size += written;
    const int error = errno;
    if ( written == 0 || error != ENOSPC )
    {
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "filling " + path);
    }
    check(::ftruncate(fd, size - static_cast<off_t>(pages * PAGE)), "ftruncate " + path);
    check(::close(fd), "close " + path);
}

// A file of `hole` zero bytes that take no room on disk, then `tail`.
void sparse_file(const std::string& path, std::size_t hole, const std::string& tail)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    check(fd < 0 ? -1 : 0, "open " + path);
    const bool written = ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(hole)) ==
                         static_cast<ssize_t>(tail.size());
    ::close(fd);
    if ( !written )
        throw std::system_error(errno, std::generic_category(), "pwrite " + path);
}

std::string lines(const char* line, std::size_t bytes)
{
    std::string text;
    while ( text.size() < bytes )
        text += line;
    return text;
}

// Where the saved folder, "disk" in the home, lies.
enum class Disk
{
    Home,           // on the home's own file system
    ReadOnlyMount,  // a read-only bind mount of itself, made after `prepare`
    SmallDisk,      // a 64 KiB file system, made before `prepare`
};

// What the child saw: the save's report and every file of the home and the
// state folder just before and just after it.
struct Seen
{
    SaveReport report;
    Files before;
    Files after;
};

const int CANNOT_MOUNT = 77;

// Prepares the home, saves `text` to `saved` as the ordinary user, and
// reports, all in a child, so that its mounts go with it.
ChildResult save_in_child(const Home& home, Disk disk,
                          const std::function<void(const Home&)>& prepare,
                          const std::string& saved, const std::string& text)
{
    return run_in_child(std::nullopt, [&](std::string& message) {
        const std::string folder = home.path("disk");
        if ( disk != Disk::Home )
        {
            if ( ::unshare(CLONE_NEWNS) != 0 ||
                 ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 )
            {
                message = std::string("cannot have mounts of its own: ") + std::strerror(errno);
                return CANNOT_MOUNT;
            }
        }
        if ( disk == Disk::SmallDisk )
        {
            const Account user = ordinary_user();
            const std::string options = "size=64k,mode=0755,uid=" + std::to_string(user.uid) +
                                        ",gid=" + std::to_string(user.gid);
            check(::mount("tonvik-test", folder.c_str(), "tmpfs", 0, options.c_str()),
                  "mount tmpfs");
        }
        prepare(home);
        if ( disk == Disk::ReadOnlyMount )
        {
            check(::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), "bind");
            check(::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                          nullptr),
                  "remount read-only");
        }

        const Files before = files_below(home.root());
        const ChildResult save = run_in_child(ordinary_user_to_become(), [&](std::string& report) {
            ::setenv("XDG_STATE_HOME", home.state().c_str(), 1);
            try
            {
                write_file_safely(home.path(saved), text);
            }
            catch ( const SaveError& error )
            {
                report = text_of(report_of(error));
                return 1;
            }
            return 0;
        });
        if ( save.status != 1 )
        {
            message = "the save ended with " + std::to_string(save.status) + " " + save.message;
            return 2;
        }
        message = packed({save.message, packed(before), packed(files_below(home.root()))});
        return 0;
    });
}

} // namespace

TEST(SafeFile, RealFailuresSayWhyAndWhatTheyLeft)
{
    using Outcome = SaveError::Outcome;
    const std::string old_page = lines("\t\t<BUTTON octave=\"0\" note=\"36\" action=\"BUTTON_GO1\"/>\n",
                                       2 * PAGE);
    const struct
    {
        const char* name;
        Disk disk;
        std::function<void(const Home&)> prepare;  // fills "disk" in the home
        const char* saved;                         // in the home
        int error;
        const char* reason;
        Outcome outcome;
        const char* kept_in = "";  // the folder of the kept file, in the state folder
    } cases[] = {
        {"a map on a read-only mount", Disk::ReadOnlyMount,
         [](const Home& home) { home.file("disk/map.cvmidi"); },
         "disk/map.cvmidi", EROFS, "Read-only file system", Outcome::Unchanged},
        {"a new map on a read-only mount", Disk::ReadOnlyMount, [](const Home&) {},
         "disk/new.cvmidi", EROFS, "Read-only file system", Outcome::Unchanged},
        {"a map replaced by a new file on a full disk", Disk::SmallDisk,
         [](const Home& home)
         {
             home.file("disk/map.cvmidi");
             fill_disk(home.path("disk/filler"), 0);
         },
         "disk/map.cvmidi", ENOSPC, "No space left on device", Outcome::Unchanged},
        {"a map with a second link on a full disk, its old text written back", Disk::SmallDisk,
         [&](const Home& home)
         {
             home.file("disk/map.cvmidi", Person::User, 0644, old_page);
             home.hard_link("disk/map.cvmidi", "disk/copy.cvmidi");
             // Room for the backup beside it, not for the new text.
             fill_disk(home.path("disk/filler"), 3);
         },
         "disk/map.cvmidi", ENOSPC, "No space left on device", Outcome::Unchanged},
        // As on a copy-on-write file system, where writing the old text back
        // needs new room too.
        {"a map with holes in a closed folder on a full disk, with no room for its old text",
         Disk::SmallDisk,
         [&](const Home& home)
         {
             sparse_file(home.path("disk/map.cvmidi"), 10 * PAGE, "the old map\n");
             // The new text takes these two pages, then finds no more.
             fill_disk(home.path("disk/filler"), 2);
             const Account user = ordinary_user();
             check(::chown(home.path("disk/map.cvmidi").c_str(), user.uid, user.gid), "chown");
             home.close("disk");
         },
         "disk/map.cvmidi", ENOSPC, "No space left on device", Outcome::BackupKept,
         "state/tonvik/"},
        {"a map whose folder was removed", Disk::Home,
         [](const Home& home)
         {
             home.folder("disk/shows");
             home.file("disk/shows/map.cvmidi");
             fs::remove_all(home.path("disk/shows"));
         },
         "disk/shows/map.cvmidi", ENOENT, "No such file or directory", Outcome::Unchanged},
        {"a map the user may not write", Disk::Home,
         [](const Home& home) { home.file("disk/map.cvmidi", Person::User, 0444); },
         "disk/map.cvmidi", EACCES, "Permission denied", Outcome::Unchanged},
        {"a new map in a folder the user may not write to", Disk::Home,
         [](const Home& home) { home.close("disk"); },
         "disk/new.cvmidi", EACCES, "Permission denied", Outcome::Unchanged},
    };

    const std::string text = lines("\t\t<BUTTON octave=\"0\" note=\"36\" action=\"BUTTON_DBO\"/>\n",
                                   64 * 1024);
    std::vector<std::string> left_out;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        if ( c.disk != Disk::Home && !running_as_root() )
        {
            left_out.push_back(std::string(c.name) + ": mounts need root");
            continue;
        }
        [&]
        {
            const Home home;
            home.folder("disk");
            const ChildResult result = save_in_child(home, c.disk, c.prepare, c.saved, text);
            if ( result.status == CANNOT_MOUNT )
            {
                left_out.push_back(std::string(c.name) + ": " + result.message);
                return;
            }
            ASSERT_EQ(result.status, 0) << result.message;
            const std::vector<std::string> parts = unpacked(result.message);
            ASSERT_EQ(parts.size(), 3u);
            const SaveReport report = report_from_text(parts[0]);
            const Files before = files_from(parts[1]);
            const Files after = files_from(parts[2]);

            EXPECT_EQ(report.error, c.error) << report.message;
            EXPECT_EQ(report.path, home.path(c.saved));
            EXPECT_EQ(report.reason, c.reason);
            EXPECT_EQ(report.outcome, c.outcome);

            const std::string map = std::string("home/") + c.saved;
            Files expected = before;
            if ( c.outcome == Outcome::Unchanged )
            {
                EXPECT_EQ(report.kept_path, "");
            }
            else
            {
                // The map may hold anything; the backup holds its old text.
                const std::string kept_in = home.root() + "/" + c.kept_in;
                ASSERT_EQ(report.kept_path.rfind(kept_in, 0), 0u) << report.kept_path;
                expected[report.kept_path.substr(home.root().size() + 1)] = before.at(map);
                if ( after.count(map) != 0 )
                    expected[map] = after.at(map);
            }
            // Byte for byte, and nothing left beside them.
            EXPECT_EQ(after, expected);
        }();
    }
    if ( !left_out.empty() )
    {
        std::string reasons;
        for ( const std::string& reason : left_out )
            reasons += "\n" + reason;
        GTEST_SKIP() << left_out.size() << " cases left out:" << reasons;
    }
}

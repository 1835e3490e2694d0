#include "mapfile/safe_file.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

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
        limit.rlim_cur = std::min(bytes, limit.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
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

void write_plain_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Everything under a folder: kind, permission bits, link targets and file
// contents, by relative path.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for ( const fs::directory_entry& entry : fs::recursive_directory_iterator(folder) )
    {
        const std::string name = entry.path().lexically_relative(folder).string();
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

std::string file_entry(mode_t mode, const std::string& text)
{
    std::ostringstream description;
    description << std::oct << mode << " file " << text;
    return description.str();
}

std::string map_text()
{
    std::string text;
    while ( text.size() < 64 * 1024 )
        text += "\t\t<BUTTON octave=\"0\" note=\"36\" on_press=\"True\" on_release=\"True\"/>\n";
    return text;
}

} // namespace

TEST(SafeFile, CreatesANewFileAsAPlainCreateWould)
{
    const UmaskSetting umask(027);
    TemporaryFolder folder;
    const std::string text = map_text();

    write_file_atomically(folder.path("new.cvmidi"), text);

    EXPECT_EQ(snapshot(folder.path()),
              (std::map<std::string, std::string>{{"new.cvmidi", file_entry(0640, text)}}));
}

TEST(SafeFile, ReplacesAFileKeepingItsPermissions)
{
    const UmaskSetting umask(022);
    TemporaryFolder folder;
    const std::string path = folder.path("show.cvmidi");
    write_plain_file(path, "an old map that is longer than the new one\n");
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);

    write_file_atomically(path, "new\n");

    EXPECT_EQ(snapshot(folder.path()),
              (std::map<std::string, std::string>{{"show.cvmidi", file_entry(0604, "new\n")}}));
}

TEST(SafeFile, WritesTheTargetOfSymbolicLinks)
{
    const UmaskSetting umask(022);
    const struct
    {
        const char* name;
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
             fs::create_symlink("real.cvmidi", folder.path("sub/hop"));
             fs::create_symlink(folder.path("sub/hop"), folder.path("map.cvmidi"));
         },
         "sub/real.cvmidi"},
        {"dangling link",
         [](const TemporaryFolder& folder)
         {
             fs::create_directory(folder.path("sub"));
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
        expected[c.target] = file_entry(0644, "new map");

        write_file_atomically(folder.path("map.cvmidi"), "new map");

        EXPECT_EQ(snapshot(folder.path()), expected);
    }
}

TEST(SafeFile, FailuresLeaveEverythingAsItWas)
{
    const struct
    {
        const char* name;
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
             fs::create_symlink("b.cvmidi", folder.path("a.cvmidi"));
             fs::create_symlink("a.cvmidi", folder.path("b.cvmidi"));
             return folder.path("a.cvmidi");
         },
         ELOOP},
        {"target is a pipe",
         [](const TemporaryFolder& folder)
         {
             const std::string path = folder.path("pipe.cvmidi");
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
        const std::map<std::string, std::string> before = snapshot(folder.path());

        try
        {
            std::optional<FileSizeLimit> limit;
            if ( c.limit_file_size )
                limit.emplace(4096);
            write_file_atomically(path, text);
            ADD_FAILURE() << "no error";
        }
        catch ( const std::system_error& e )
        {
            EXPECT_EQ(e.code().value(), c.error) << e.what();
        }

        EXPECT_EQ(snapshot(folder.path()), before);
    }
}

TEST(SafeFile, ReadOnlyFolderFailsAndKeepsTheFile)
{
    if ( ::geteuid() == 0 )
        GTEST_SKIP() << "root may write into a read-only folder";

    TemporaryFolder folder;
    const std::string path = folder.path("show.cvmidi");
    write_plain_file(path, "the old map\n");
    const std::map<std::string, std::string> before = snapshot(folder.path());
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);

    try
    {
        write_file_atomically(path, map_text());
        ADD_FAILURE() << "no error";
    }
    catch ( const std::system_error& e )
    {
        EXPECT_EQ(e.code().value(), EACCES) << e.what();
    }

    ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
    EXPECT_EQ(snapshot(folder.path()), before);
}

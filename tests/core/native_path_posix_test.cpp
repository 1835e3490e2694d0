// Paths from the working folder made absolute as POSIX systems resolve them.
#include "platform/native_path.h"
#include "support/files.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The path names, from the root, the file the system opens for it from the
// working folder: "." and ".." are taken out after a folder, but a ".."
// after a link leads out of the folder the link leads to, and one after a
// name that is no folder stays for the system to refuse.
TEST(AbsolutePath, NamesFromTheRootWhatThePathNamesFromTheWorkingFolder)
{
    const TemporaryFolder temporary;
    const std::string root = temporary.path();
    fs::create_directories(root + "/top/sub/a");
    fs::create_directories(root + "/elsewhere/inner");
    fs::create_directory_symlink(root + "/elsewhere/inner", root + "/top/link");
    for ( const char* file : {"/top/map.cvmidi", "/top/sub/map.cvmidi", "/top/sub/a/b.cvmidi",
                              "/elsewhere/x.cvmidi", "/top/x.cvmidi"} )
        write_plain_file(root + file, file);
    const WorkingFolder working(root + "/top/sub");

    const struct
    {
        std::string path;
        std::string absolute;
    } cases[] = {
        {"map.cvmidi", root + "/top/sub/map.cvmidi"},
        {"../map.cvmidi", root + "/top/map.cvmidi"},
        {"./a/./b.cvmidi", root + "/top/sub/a/b.cvmidi"},
        {"a//b.cvmidi", root + "/top/sub/a/b.cvmidi"},
        {"a/../../map.cvmidi", root + "/top/map.cvmidi"},
        {"../link/../x.cvmidi", root + "/top/link/../x.cvmidi"},
        {"../link/../../top/x.cvmidi", root + "/top/link/../../top/x.cvmidi"},
        {"map.cvmidi/../map.cvmidi", root + "/top/sub/map.cvmidi/../map.cvmidi"},
        {"missing/../map.cvmidi", root + "/top/sub/missing/../map.cvmidi"},
        {root + "/top/sub/../x.cvmidi", root + "/top/x.cvmidi"},
        {"/../" + root.substr(1) + "/top/x.cvmidi", root + "/top/x.cvmidi"},
        {"/", "/"},
        {"", ""},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.path);
        const std::string absolute = absolute_path(c.path);
        EXPECT_EQ(absolute, c.absolute);
        std::error_code error;
        if ( fs::exists(c.path, error) )
        {
            EXPECT_TRUE(fs::equivalent(absolute, c.path)) << "another file than the system's";
        }
    }
}

// The working folder removed: nothing is known to put in front of the path.
TEST(AbsolutePath, IsThePathItselfWhenTheWorkingFolderIsGone)
{
    const TemporaryFolder temporary;
    fs::create_directory(temporary.path("gone"));
    fs::create_directory(temporary.path("maps"));
    const WorkingFolder working(temporary.path("gone"));
    fs::remove(temporary.path("gone"));

    EXPECT_EQ(absolute_path("../map.cvmidi"), "../map.cvmidi");
    EXPECT_EQ(absolute_path(temporary.path("maps/../show.cvmidi")), temporary.path("show.cvmidi"));
}

// Paths from the working folder made absolute as Windows reads them.
#include "platform/native_path.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Drive letters, UNC names, either slash and text beyond ASCII: "." and ".."
// are taken out, as Windows itself reads them, and slashes become
// backslashes.
TEST(AbsolutePath, IsThePathWindowsReadsFromTheWorkingFolder)
{
    const TemporaryFolder temporary;
    const std::string sub = temporary.path() + "\\top\\sub";
    fs::create_directories(path_from_utf8(sub));
    const WorkingFolder working(path_from_utf8(sub));
    const std::string top = temporary.path() + "\\top";

    const struct
    {
        std::string path;
        std::string absolute;
    } cases[] = {
        {"map.cvmidi", sub + "\\map.cvmidi"},
        {"..\\map.cvmidi", top + "\\map.cvmidi"},
        {"../map.cvmidi", top + "\\map.cvmidi"},
        {".\\a\\.\\b.cvmidi", sub + "\\a\\b.cvmidi"},
        {"Show \xc3\xa9 \xe2\x89\xa1.cvmidi", sub + "\\Show \xc3\xa9 \xe2\x89\xa1.cvmidi"},
        {"C:\\maps\\sub\\..\\show.cvmidi", "C:\\maps\\show.cvmidi"},
        {"C:/maps/show.cvmidi", "C:\\maps\\show.cvmidi"},
        {"\\\\server\\share\\maps\\..\\show.cvmidi", "\\\\server\\share\\show.cvmidi"},
        {"", ""},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(absolute_path(c.path), c.absolute);
    }
}

#include "core/dialog_folder.h"
#include "platform/native_path.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The map's folder, or the nearest folder above it that is still there (a
// USB stick pulled out); the working folder for a map without a file.
TEST(DialogFolder, IsTheMapsFolderOrTheNearestOneLeft)
{
    const TemporaryFolder temporary;
    const std::string stick = path_in_folder(temporary.path(), "stick");
    const std::string maps = path_in_folder(stick, "maps");
    fs::create_directories(path_from_utf8(maps));
    const std::string home = path_in_folder(temporary.path(), "home");
    const WorkingFolder working(path_from_utf8(stick));

    const struct
    {
        const char* name;
        std::string map;
        std::string removed;  // before, or empty
        std::string folder;
    } cases[] = {
        {"the map's folder", path_in_folder(maps, "show.cvmidi"), "", maps},
        {"a map not yet written there", path_in_folder(maps, "new.cvmidi"), "", maps},
        {"its folder removed", path_in_folder(maps, "show.cvmidi"), maps, stick},
        {"folders below removed too",
         path_in_folder(path_in_folder(path_in_folder(maps, "a"), "b"), "show.cvmidi"), "", maps},
        {"a map without a file", "", "", stick},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        if ( !c.removed.empty() )
            fs::remove_all(path_from_utf8(c.removed));
        const std::string folder = dialog_folder(c.map, home);
        // The working folder is as the system gives it, which may differ
        // in its words (a link in the temporary folder's path).
        EXPECT_TRUE(fs::equivalent(path_from_utf8(folder), path_from_utf8(c.folder))) << folder;
        if ( !c.map.empty() )
        {
            EXPECT_EQ(folder, c.folder);
        }
        fs::create_directories(path_from_utf8(maps));
    }
}

// Reads that depend on POSIX permissions and users; Windows has neither a
// root that reads everything nor fork, so these are built on Linux only.
#include "core/map_reader.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

TEST(MapReader, UnreadableFileSaysWhyForAnOrdinaryUser)
{
    TemporaryFolder folder;
    const std::string path = folder.path("locked.cvmidi");
    write_plain_file(path, "<BUTTONS/>");
    // The folder lets anyone in; only the file itself is closed.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all
                                                    | std::filesystem::perms::group_exec
                                                    | std::filesystem::perms::others_exec);
    std::filesystem::permissions(path, std::filesystem::perms::none);

    // Root reads anything, so the read runs in a child that has dropped to
    // nobody; it sends back the reason.
    const ChildResult result = run_in_child(ordinary_user_to_become(), [&](std::string& reason) {
        reason = "read";
        try
        {
            read_map_file(path);
        }
        catch ( const MapFileError& e )
        {
            reason = e.reason();
        }
        return 0;
    });
    EXPECT_EQ(result.status, 0) << result.message;
    const std::string& reason = result.message;
    EXPECT_EQ(reason, "the file cannot be opened: Permission denied");
}

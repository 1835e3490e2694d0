// Reads that depend on POSIX permissions and users; Windows has neither a
// root that reads everything nor fork, so these are built on Linux only.
#include "mapfile/map_reader.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

namespace
{

void write_plain_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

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
    std::optional<Account> nobody;
    if ( ::geteuid() == 0 )
        nobody = Account{65534, 65534};
    const ChildResult result = run_in_child(nobody, [&](std::string& reason) {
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

#include "core/dialog_folder.h"

#include "platform/native_path.h"

#include <filesystem>
#include <system_error>

namespace
{

namespace fs = std::filesystem;

// `folder`, or the nearest folder above it that exists; empty when none does.
fs::path nearest_folder(fs::path folder)
{
    while ( !folder.empty() )
    {
        std::error_code ignored;
        if ( fs::is_directory(folder, ignored) )
            return folder;
        if ( !folder.has_relative_path() )
            break;
        folder = folder.parent_path();
    }
    return fs::path();
}

} // namespace

std::string dialog_folder(const std::string& map, const std::string& home)
{
    fs::path start;
    if ( !map.empty() )
    {
        start = path_from_utf8(map).parent_path();
    }
    else
    {
        // Fails when the working folder was removed; the toolkit's own call
        // would say so in a box.
        std::error_code error;
        start = fs::current_path(error);
        if ( error )
            start.clear();
    }
    const fs::path found = nearest_folder(start);
    return found.empty() ? home : found.u8string();
}

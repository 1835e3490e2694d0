#include "platform/native_path.h"

#include <system_error>

std::filesystem::path path_from_utf8(const std::string& path)
{
    return std::filesystem::path(path);
}

std::FILE* open_file(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

std::string path_in_folder(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

std::string absolute_path(const std::string& path)
{
    namespace fs = std::filesystem;
    if ( path.empty() )
        return path;
    std::error_code error;
    const fs::path whole = fs::absolute(path, error);
    if ( error )
        return path;

    fs::path result;
    for ( const fs::path& part : whole )
    {
        if ( part.empty() || part == "." )
            continue;
        if ( part == ".." && result.has_relative_path() && result.filename() != ".." )
        {
            // Only the folder itself, not where a link leads, is left; a
            // name that is no folder keeps its "..", which the system
            // refuses as it would have.
            std::error_code ignored;
            if ( fs::symlink_status(result, ignored).type() == fs::file_type::directory )
            {
                result = result.parent_path();
                continue;
            }
        }
        else if ( part == ".." && !result.has_relative_path() )
        {
            // "/.." is "/".
            continue;
        }
        result /= part;
    }
    return result.string();
}

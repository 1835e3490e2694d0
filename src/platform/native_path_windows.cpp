/*
 * Converts the program's UTF-8 paths to UTF-16 for the system and back for results. A
 * std::system_error from the conversion passes through path_from_utf8, while open_file and
 * absolute_path turn it into a null file and the unchanged path.
 */
#include "platform/native_path.h"
#include "platform/windows_text.h"

#include <cerrno>
#include <string>
#include <system_error>

std::filesystem::path path_from_utf8(const std::string& path)
{
    return std::filesystem::path(wide_path(path));
}

std::FILE* open_file(const std::string& path, const char* mode)
{
    std::wstring native;
    try
    {
        native = wide_path(path);
    }
    catch ( const std::system_error& error )
    {
        errno = error.code().value();
        return nullptr;
    }
    const std::string narrow_mode(mode);
    // Widening the mode char by char is enough for ASCII modes such as "rb".
    return ::_wfopen(native.c_str(), std::wstring(narrow_mode.begin(), narrow_mode.end()).c_str());
}

std::string path_in_folder(const std::string& folder, const std::string& name)
{
    return folder + "\\" + name;
}

std::string absolute_path(const std::string& path)
{
    if ( path.empty() )
        return path;
    try
    {
        return utf8_from_wide(full_path_name(wide_from_utf8(path)));
    }
    catch ( const std::system_error& )
    {
        return path;
    }
}

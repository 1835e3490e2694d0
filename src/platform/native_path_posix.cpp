#include "platform/native_path.h"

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

#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The program keeps paths as UTF-8. Linux takes those bytes as they are;
// Windows wants UTF-16, which its narrow calls (fopen, std::filesystem::path
// from a std::string) would not give, as they read the bytes in the ANSI code
// page.

std::filesystem::path path_from_utf8(const std::string& path);

// std::fopen with a UTF-8 path.
std::FILE* open_file(const std::string& path, const char* mode);

// The path of the file `name` in `folder`, with the system's separator.
std::string path_in_folder(const std::string& folder, const std::string& name);

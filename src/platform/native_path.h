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

// The path from the root of the file system to what `path` names from the
// working folder now, so that it names the same file after the working
// folder has moved. "." and ".." are taken out where that names the same
// file: on Windows always, as Windows itself reads them; on POSIX systems
// only after a folder that is not a symbolic link, since there ".." leaves
// the folder a link leads to. `path` as it is when the working folder
// cannot be found.
std::string absolute_path(const std::string& path);

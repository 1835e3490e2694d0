#pragma once

// POSIX only: the XDG base folders.

#include <cstdlib>
#include <string>

// $`variable` when it is an absolute path, else $HOME/`under_home`; empty
// when neither names a folder. Relative paths are to be ignored, as in every
// XDG base directory.
inline std::string xdg_base_folder(const char* variable, const char* under_home)
{
    const char* base = std::getenv(variable);
    if ( base && base[0] == '/' )
        return base;
    const char* home = std::getenv("HOME");
    if ( home && home[0] == '/' )
        return std::string(home) + "/" + under_home;
    return std::string();
}

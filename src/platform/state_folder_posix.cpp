#include "platform/state_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <sys/stat.h>

std::string user_state_folder()
{
    // Relative paths are to be ignored, as in every XDG base directory.
    const char* state = std::getenv("XDG_STATE_HOME");
    if ( state && state[0] == '/' )
        return std::string(state) + "/tonvik";
    const char* home = std::getenv("HOME");
    if ( home && home[0] == '/' )
        return std::string(home) + "/.local/state/tonvik";
    throw std::system_error(ENOENT, std::generic_category(),
                            "no state folder: neither XDG_STATE_HOME nor HOME is set");
}

void make_private_folder(const std::string& folder)
{
    if ( ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST )
        return;
    const std::size_t slash = folder.rfind('/');
    if ( errno != ENOENT || slash == std::string::npos || slash == 0 )
        throw std::system_error(errno, std::generic_category(), "cannot create the folder " + folder);
    make_private_folder(folder.substr(0, slash));
    if ( ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST )
        throw std::system_error(errno, std::generic_category(), "cannot create the folder " + folder);
}

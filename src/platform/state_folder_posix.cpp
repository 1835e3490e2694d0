/*
 * Finds the user's state folder from the environment and makes folders one level at a time. Naming
 * the folder creates nothing, so make_private_folder has to run before anything is written there.
 */
#include "platform/state_folder.h"
#include "platform/xdg_base.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

std::string user_state_folder()
{
    const std::string state = xdg_base_folder("XDG_STATE_HOME", ".local/state");
    if ( state.empty() )
        throw std::system_error(ENOENT, std::generic_category(),
                                "no state folder: neither XDG_STATE_HOME nor HOME is set");
    return state + "/tonvik";
}

void make_private_folder(const std::string& folder)
{
    if ( ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST )
        return;
    const std::size_t slash = folder.rfind('/');
    if ( errno != ENOENT || slash == std::string::npos || slash == 0 )
        throw std::system_error(errno, std::generic_category(), "cannot create the folder " + folder);
    // Parents come first: for /a/b/c with only /a present, this call makes /a/b, and the mkdir
    // below then makes c.
    make_private_folder(folder.substr(0, slash));
    // EEXIST counts as success here too, since another process may have made the folder in the
    // meantime.
    if ( ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST )
        throw std::system_error(errno, std::generic_category(), "cannot create the folder " + folder);
}

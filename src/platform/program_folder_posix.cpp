/*
 * Takes the folder from the kernel's link to the running executable.
 */
#include "platform/program_folder.h"

#include <climits>
#include <unistd.h>

std::string program_folder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts a long path without an error, so a full buffer counts as failure.
    if ( length <= 0 || static_cast<std::size_t>(length) >= sizeof path )
        return std::string();
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

/*
 * Asks the system for the executable's full path, growing the buffer as needed, and cuts off the
 * file name.
 */
#include "platform/program_folder.h"
#include "platform/windows_text.h"

#include <windows.h>

std::string program_folder()
{
    // Long paths need more than MAX_PATH; the buffer grows until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for ( ;; )
    {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if ( length == 0 )
            return std::string();
        // A name that was cut returns the buffer's full size, so a smaller length means it is
        // whole.
        if ( length < path.size() )
        {
            path.resize(length);
            break;
        }
        // Doubling from 260 reaches 33280, the last size tried.
        if ( path.size() >= 32768 )
            return std::string();
        path.resize(path.size() * 2);
    }
    const std::string program = utf8_from_wide(path);
    return program.substr(0, program.find_last_of("\\/"));
}

/*
 * Splits the process's wide command line and converts each argument to UTF-8, ignoring what main()
 * was given.
 */
#include "platform/arguments.h"

#include "platform/windows_text.h"

#include <windows.h>
#include <shellapi.h>

std::vector<std::string> program_arguments(int /* argc */, char** /* argv */)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // A failed split looks to the caller like no arguments.
    if ( !wide )
        return arguments;
    for ( int i = 1; i < count; ++i )
        arguments.push_back(utf8_from_wide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

/*
 * Asks the system for the user's UI languages and splits its null-separated list into UTF-8 names;
 * the message locale calls do nothing here.
 */
#include "platform/preferred_languages.h"
#include "platform/windows_text.h"

#include <windows.h>

std::vector<std::string> preferred_languages()
{
    // A list of names, each ended by a null, the list by another.
    ULONG count = 0;
    ULONG size = 0;
    // Without a buffer the call just reports the size needed, in characters, nulls included.
    if ( !::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0 )
        return {};
    std::wstring names(size, L'\0');
    if ( !::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) )
        return {};
    std::vector<std::string> languages;
    // For "de\0en\0\0" start goes 0, 3, 6, and the null at 6 ends the list.
    for ( std::size_t start = 0; start < names.size() && names[start] != L'\0'; )
    {
        const std::size_t end = names.find(L'\0', start);
        languages.push_back(utf8_from_wide(names.substr(start, end - start)));
        start = end + 1;
    }
    return languages;
}

void use_system_message_locale()
{
}

void use_c_message_locale()
{
}

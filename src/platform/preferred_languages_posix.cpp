/*
 * Gathers the user's languages from the environment, and switches the C library's message locale
 * for the whole process.
 */
#include "platform/preferred_languages.h"

#include <clocale>
#include <cstdlib>

std::vector<std::string> preferred_languages()
{
    std::vector<std::string> languages;
    if ( const char* list = std::getenv("LANGUAGE") )
    {
        std::string rest = list;
        while ( !rest.empty() )
        {
            // "de::en" gives "de", then an empty entry that is skipped, then "en"; without a
            // colon, substr up to npos takes all that is left.
            const std::size_t colon = rest.find(':');
            const std::string language = rest.substr(0, colon);
            if ( !language.empty() )
                languages.push_back(language);
            rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        }
    }
    // A variable set to nothing counts as unset: with LC_ALL empty and LANG "pt", "pt" is added,
    // after LANGUAGE's entries.
    for ( const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"} )
    {
        const char* value = std::getenv(variable);
        if ( value && *value )
        {
            languages.push_back(value);
            break;
        }
    }
    return languages;
}

void use_system_message_locale()
{
    // Only the messages, so that nothing the program reads or writes
    // changes with the locale.
    std::setlocale(LC_MESSAGES, "");
}

void use_c_message_locale()
{
    std::setlocale(LC_MESSAGES, "C");
}

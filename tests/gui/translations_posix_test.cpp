// The language chosen from the environment's variables, as gettext reads
// them; Windows asks the user's UI languages instead.

#include "core/translate.h"
#include "gui/translations.h"

#include <gtest/gtest.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <map>
#include <optional>
#include <string>

TEST(Translations, SystemLanguageIsTheFirstPreferredWithACatalogue)
{
    const struct
    {
        std::map<std::string, std::string> environment;
        const char* language;
    } cases[] = {
        {{}, ""},
        {{{"LANG", "C"}}, ""},
        {{{"LANGUAGE", "de"}}, "de"},
        {{{"LANG", "it_IT.UTF-8"}}, "it"},
        {{{"LANG", "es_ES@euro"}}, "es"},
        {{{"LC_ALL", "de_AT.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, "fr"},
        // LANGUAGE's list comes first, and its first language with a
        // catalogue wins; English needs none.
        {{{"LANGUAGE", "pt:de"}, {"LANG", "it_IT.UTF-8"}}, "de"},
        {{{"LANGUAGE", "en"}, {"LANG", "de_DE.UTF-8"}}, ""},
        {{{"LANGUAGE", "en_GB:de"}}, ""},
        {{{"LANGUAGE", "pt"}}, ""},
        {{{"LANGUAGE", ":"}, {"LANG", "es_ES.UTF-8"}}, "es"},
    };
    const char* const variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<wxString>> saved;
    for ( const char* variable : variables )
    {
        wxString value;
        saved[variable] = wxGetEnv(variable, &value) ? std::optional<wxString>(value) : std::nullopt;
    }
    add_catalogue_folder(TONVIK_BUILD_LOCALE_DIR);
    for ( const auto& c : cases )
    {
        std::string shown;
        for ( const char* variable : variables )
        {
            const auto value = c.environment.find(variable);
            if ( value == c.environment.end() )
            {
                wxUnsetEnv(variable);
            }
            else
            {
                wxSetEnv(variable, value->second);
                shown += std::string(variable) + "=" + value->second + " ";
            }
        }
        EXPECT_EQ(use_system_language(), c.language) << shown;
        // The core's texts follow the same choice.
        EXPECT_EQ(translate("Untitled") != "Untitled", *c.language != '\0') << shown;
    }
    use_english();
    for ( const auto& [variable, value] : saved )
    {
        if ( value )
            wxSetEnv(variable, *value);
        else
            wxUnsetEnv(variable);
    }
}

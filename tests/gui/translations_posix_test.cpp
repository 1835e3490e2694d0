// The language chosen from the environment's variables, as gettext reads
// them; Windows asks the user's UI languages instead.

#include "core/translate.h"
#include "gui/translations.h"

#include <gtest/gtest.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <clocale>
#include <map>
#include <optional>
#include <string>

namespace
{

const char* const LANGUAGE_VARIABLES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The variables that choose the language, as they were before the test, and
// again after it, with English.
class SavedLanguageVariables
{
public:
    SavedLanguageVariables()
    {
        for ( const char* variable : LANGUAGE_VARIABLES )
        {
            wxString value;
            m_saved[variable] =
                wxGetEnv(variable, &value) ? std::optional<wxString>(value) : std::nullopt;
        }
    }

    ~SavedLanguageVariables()
    {
        use_english();
        for ( const auto& [variable, value] : m_saved )
        {
            if ( value )
                wxSetEnv(variable, *value);
            else
                wxUnsetEnv(variable);
        }
    }

private:
    std::map<std::string, std::optional<wxString>> m_saved;
};

} // namespace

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
    const SavedLanguageVariables saved;
    add_catalogue_folder(TONVIK_BUILD_LOCALE_DIR);
    for ( const auto& c : cases )
    {
        std::string shown;
        for ( const char* variable : LANGUAGE_VARIABLES )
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
}

TEST(Translations, ToolkitMessagesFollowTheChosenLanguage)
{
    // GTK's stock buttons and dialogs speak the C library's message locale,
    // which wxWidgets leaves at "C": it must be the environment's once the
    // program speaks another language than English, and "C" again with
    // English. C.UTF-8 is built into the C library, so every machine has it.
    const struct
    {
        const char* language;
        const char* messages;
    } cases[] = {
        {"de", "C.UTF-8"},
        {"en", "C"},
        // No catalogue: English, and GTK's texts with it.
        {"pt", "C"},
        {"it:de", "C.UTF-8"},
    };
    const SavedLanguageVariables saved;
    for ( const char* variable : LANGUAGE_VARIABLES )
        wxUnsetEnv(variable);
    add_catalogue_folder(TONVIK_BUILD_LOCALE_DIR);
    wxSetEnv("LANG", "C.UTF-8");
    for ( const auto& c : cases )
    {
        wxSetEnv("LANGUAGE", c.language);
        use_system_language();
        EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), c.messages) << "LANGUAGE=" << c.language;
        use_english();
        EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C") << "LANGUAGE=" << c.language;
    }
}

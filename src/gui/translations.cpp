#include "gui/translations.h"

#include "core/translate.h"
#include "platform/preferred_languages.h"
#include "platform/program_folder.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/translation.h>

#include <algorithm>

const char* const TRANSLATION_DOMAIN = "tonvik";

namespace
{

std::vector<wxString>& extra_folders()
{
    static std::vector<wxString> folders;
    return folders;
}

// Where catalogues are looked for, first found first used: a test's, the
// build tree's (beside the executable, in locale/), Windows' (beside
// tonvik.exe, in a folder per language), the installed program's and the
// system's, where Debian keeps wxWidgets' own.
std::vector<wxString> catalogue_folders()
{
    std::vector<wxString> folders = extra_folders();
    const wxString program = wxString::FromUTF8(program_folder());
    if ( !program.empty() )
    {
        folders.push_back(program + "/locale");
        folders.push_back(program);
    }
    for ( const char* folder : {TONVIK_LOCALE_DIR, TONVIK_SYSTEM_LOCALE_DIR} )
    {
        if ( *folder )
            folders.push_back(wxString::FromUTF8(folder));
    }
    return folders;
}

// wxWidgets' own loader finds its folders through the application object,
// which the command line's answers are given without.
class FolderLoader : public wxTranslationsLoader
{
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override
    {
        for ( const wxString& folder : catalogue_folders() )
        {
            for ( const wxString& place : {folder + "/" + language + "/LC_MESSAGES",
                                           folder + "/" + language} )
            {
                const wxString file = place + "/" + domain + ".mo";
                if ( wxFileExists(file) )
                    return wxMsgCatalog::CreateFromFile(file, domain);
            }
        }
        return nullptr;
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        wxArrayString languages;
        for ( const wxString& folder : catalogue_folders() )
        {
            wxDir dir;
            if ( !wxDirExists(folder) || !dir.Open(folder) )
                continue;
            wxString language;
            for ( bool found = dir.GetFirst(&language, wxString(), wxDIR_DIRS); found;
                  found = dir.GetNext(&language) )
            {
                const wxString place = folder + "/" + language;
                const bool has = wxFileExists(place + "/LC_MESSAGES/" + domain + ".mo")
                                 || wxFileExists(place + "/" + domain + ".mo");
                if ( has && languages.Index(language) == wxNOT_FOUND )
                    languages.push_back(language);
            }
        }
        return languages;
    }
};

class CatalogueTranslator : public Translator
{
public:
    std::string text(const char* context, const char* text) const override
    {
        return wxGetTranslation(wxString::FromUTF8(text), TRANSLATION_DOMAIN,
                                wxString::FromUTF8(context))
            .utf8_string();
    }

    std::string plural(const char* context, const char* singular, const char* plural,
                       unsigned long count) const override
    {
        return wxGetTranslation(wxString::FromUTF8(singular), wxString::FromUTF8(plural),
                                static_cast<unsigned>(std::min<unsigned long>(count, UINT_MAX)),
                                TRANSLATION_DOMAIN, wxString::FromUTF8(context))
            .utf8_string();
    }
};

const CatalogueTranslator g_translator;

bool is_english(const wxString& language)
{
    return language.empty() || language == "en" || language.StartsWith("en_");
}

// Loads `language`'s catalogues, wxWidgets' first so that the program's own
// texts win where both have one.
wxString load(wxTranslations* translations, const wxString& language)
{
    use_english();
    if ( is_english(language) )
    {
        delete translations;
        return wxString();
    }
    translations->SetLanguage(language);
    translations->AddStdCatalog();
    const bool loaded = translations->AddCatalog(TRANSLATION_DOMAIN, wxLANGUAGE_ENGLISH_US)
                        && translations->IsLoaded(TRANSLATION_DOMAIN);
    if ( !loaded )
    {
        // Buttons in one language and the rest in English would be worse
        // than English throughout.
        delete translations;
        return wxString();
    }
    wxTranslations::Set(translations);
    set_translator(&g_translator);
    return language;
}

wxTranslations* new_translations()
{
    auto* translations = new wxTranslations;
    translations->SetLoader(new FolderLoader);
    return translations;
}

} // namespace

wxString use_system_language()
{
    // The first language the user prefers that there is a catalogue for;
    // English, which needs none, counts as one, so that LANGUAGE=en gives
    // English even when LANG names another.
    wxTranslations* const translations = new_translations();
    const wxArrayString available = translations->GetAvailableTranslations(TRANSLATION_DOMAIN);
    for ( const std::string& name : preferred_languages() )
    {
        // "de_DE.UTF-8", "de-DE" (Windows) and "de_DE@euro" are all "de_DE".
        wxString language = wxString::FromUTF8(name).BeforeFirst('.').BeforeFirst('@');
        language.Replace("-", "_");
        if ( is_english(language) )
            break;
        for ( const wxString& candidate : {language, language.BeforeFirst('_')} )
        {
            if ( available.Index(candidate) == wxNOT_FOUND )
                continue;
            const wxString loaded = load(translations, candidate);
            // The toolkit's own texts in the program's language, and never
            // in another one beside English texts.
            if ( !loaded.empty() )
                use_system_message_locale();
            return loaded;
        }
    }
    delete translations;
    use_english();
    return wxString();
}

wxString format_translated(const wxString& pattern, std::initializer_list<wxString> arguments)
{
    std::vector<std::string> values;
    for ( const wxString& argument : arguments )
        values.push_back(argument.utf8_string());
    return wxString::FromUTF8(format_text(pattern.utf8_string(), values));
}

wxString use_language(const wxString& language)
{
    wxTranslations* const translations = new_translations();
    if ( translations->GetAvailableTranslations(TRANSLATION_DOMAIN).Index(language) == wxNOT_FOUND )
    {
        delete translations;
        use_english();
        return wxString();
    }
    return load(translations, language);
}

void use_english()
{
    use_c_message_locale();
    set_translator(nullptr);
    wxTranslations::Set(nullptr);
}

void add_catalogue_folder(const wxString& folder)
{
    std::vector<wxString>& folders = extra_folders();
    if ( std::find(folders.begin(), folders.end(), folder) == folders.end() )
        folders.push_back(folder);
}

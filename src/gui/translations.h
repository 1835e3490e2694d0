#pragma once

#include <wx/string.h>

#include <initializer_list>
#include <vector>

// The program's catalogues are those of this domain (tonvik.mo).
extern const char* const TRANSLATION_DOMAIN;

// Shows the program's texts and the toolkit's own (stock buttons, file
// dialogs) in the language the system asks for: LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG on Linux, the user's UI languages on Windows. Of
// those, the first that the program has a catalogue for is taken; English
// when none. The core's texts go through the same catalogue. Needs no
// application object or display, so the command line's answers use it too.
// Returns the language chosen ("de"), or an empty text for English.
wxString use_system_language();

// The same for one language, such as "de" or a test's made-up one; an
// unknown language gives English. Returns the language loaded, or empty.
wxString use_language(const wxString& language);

// A translated text with its placeholders filled ("%s", "%d", "%u", and
// "%2$s" where a translator put the words in another order). Unlike
// wxString::Format, the same on every system: the C library MinGW links
// with knows no "%2$s".
wxString format_translated(const wxString& pattern, std::initializer_list<wxString> arguments);

// English, with no catalogue, as when the program starts.
void use_english();

// Folders searched for catalogues before the usual ones: a test's own, or
// the build tree's. Each holds LANGUAGE/LC_MESSAGES/DOMAIN.mo or
// LANGUAGE/DOMAIN.mo.
void add_catalogue_folder(const wxString& folder);

#pragma once

#include <string>
#include <vector>

// The languages the user asks programs to speak, most preferred first, as
// the system names them ("de_DE.UTF-8", "pt", "de-DE"). On POSIX: each of
// LANGUAGE's colon-separated list, then the first of LC_ALL, LC_MESSAGES and
// LANG that is set, as gettext reads them; on Windows: the user's UI
// languages. Empty when none is set.
std::vector<std::string> preferred_languages();

// The C library's message locale, which the toolkit's own texts follow on
// Linux (GTK's stock buttons, file chooser and dialogs' names): the one the
// environment names, or "C", English, as a program starts. wxWidgets keeps
// GTK from setting it. Windows' dialogs follow the user's UI language by
// themselves.
void use_system_message_locale();
void use_c_message_locale();

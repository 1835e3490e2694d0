#pragma once

#include <string>
#include <vector>

// The languages the user asks programs to speak, most preferred first, as
// the system names them ("de_DE.UTF-8", "pt", "de-DE"). On POSIX: each of
// LANGUAGE's colon-separated list, then the first of LC_ALL, LC_MESSAGES and
// LANG that is set, as gettext reads them; on Windows: the user's UI
// languages. Empty when none is set.
std::vector<std::string> preferred_languages();

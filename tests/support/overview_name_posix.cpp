#include "support/overview_files.h"

// Markup and both quotes, which the page and the table must escape.
const char* const OVERVIEW_FIXTURE_NAME = "show <1> & \"main\" 'x'.cvmidi";

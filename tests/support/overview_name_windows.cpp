#include "support/overview_files.h"

// Windows allows neither < nor " in a file's name; & and ' are left to escape.
const char* const OVERVIEW_FIXTURE_NAME = "show (1) & 'main' x.cvmidi";

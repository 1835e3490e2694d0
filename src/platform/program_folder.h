#pragma once

#include <string>

// The folder that holds the running program's executable (UTF-8), found
// without the toolkit, so that even the command line's answers can use the
// catalogues beside it; empty when the system does not say.
std::string program_folder();

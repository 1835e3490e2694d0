#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, as UTF-8. Windows gives main() its
// arguments in the ANSI code page, which cannot hold every file name; its
// wide command line can.
std::vector<std::string> program_arguments(int argc, char** argv);

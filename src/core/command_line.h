#pragma once

#include <string>
#include <vector>

// What the program was asked to do by its arguments.
struct CommandLine
{
    enum class Action
    {
        Run,      // `map` is the map to open, or empty
        Help,
        Version,
        ExportOverview,  // the overview of `map` to `output`
        Misuse,   // `problem` says what was wrong
    };

    Action action = Action::Run;
    std::string map;
    std::string output;
    std::string problem;
};

// "Usage: tonvik [--help] [--version] [MAP]", and the line of the export
// under it, in the user's language.
std::string usage_line();
std::string export_usage_line();

// The arguments after the program's name. "--" ends the options, so that a
// map whose name begins with "-" can be named.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// What --help prints, in the user's language; a misuse's `problem` is in it
// too.
std::string help_text();

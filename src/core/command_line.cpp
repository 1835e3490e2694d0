#include "core/command_line.h"

const char* const USAGE_LINE = "Usage: tonvik [--help] [--version] [MAP]";

namespace
{

CommandLine only(CommandLine::Action action)
{
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine misuse(const std::string& problem)
{
    CommandLine line = only(CommandLine::Action::Misuse);
    line.problem = problem;
    return line;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments)
{
    CommandLine line;
    bool options = true;
    for ( const std::string& argument : arguments )
    {
        if ( options && argument == "--" )
        {
            options = false;
            continue;
        }
        if ( options && (argument == "-h" || argument == "--help") )
            return only(CommandLine::Action::Help);
        if ( options && (argument == "-V" || argument == "--version") )
            return only(CommandLine::Action::Version);
        // A lone "-" is a name, as for most programs that take files.
        if ( options && argument.size() > 1 && argument[0] == '-' )
            return misuse("unknown option '" + argument + "'");
        if ( argument.empty() )
            return misuse("an empty map name");
        if ( !line.map.empty() )
            return misuse("only one map can be opened");
        line.map = argument;
    }
    return line;
}

std::string help_text()
{
    return std::string(USAGE_LINE) + "\n"
           "Builds the MIDI map of a controller for a lighting console, and opens\n"
           "MAP, a .cvmidi map file, when one is named.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n";
}

#include "core/command_line.h"

#include "core/overview.h"

const char* const USAGE_LINE = "Usage: tonvik [--help] [--version] [MAP]";
const char* const EXPORT_USAGE_LINE = "       tonvik --export-overview MAP OUT";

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
    bool export_overview = false;
    std::vector<std::string> names;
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
        if ( options && argument == "--export-overview" )
        {
            export_overview = true;
            continue;
        }
        // A lone "-" is a name, as for most programs that take files.
        if ( options && argument.size() > 1 && argument[0] == '-' )
            return misuse("unknown option '" + argument + "'");
        if ( argument.empty() )
            return misuse(export_overview ? "an empty file name" : "an empty map name");
        if ( !export_overview && !names.empty() )
            return misuse("only one map can be opened");
        names.push_back(argument);
    }

    if ( !export_overview )
    {
        if ( !names.empty() )
            line.map = names.front();
        return line;
    }
    if ( names.size() != 2 )
        return misuse("--export-overview takes the map and the file to write");
    if ( !overview_format_of(names[1]) )
        return misuse("the overview's file must end in .html or .csv: '" + names[1] + "'");
    line.action = CommandLine::Action::ExportOverview;
    line.map = names[0];
    line.output = names[1];
    return line;
}

std::string help_text()
{
    return std::string(USAGE_LINE) + "\n" + EXPORT_USAGE_LINE + "\n"
           "Builds the MIDI map of a controller for a lighting console, and opens\n"
           "MAP, a .cvmidi map file, when one is named.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --export-overview MAP OUT\n"
           "                 write the overview of MAP to OUT, a web page for a name\n"
           "                 ending in .html, a CSV table for .csv, and exit; needs\n"
           "                 no display\n";
}

#include "core/command_line.h"

#include "core/overview.h"
#include "core/translate.h"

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
            return misuse(format_text(translate("unknown option '%s'"), {argument}));
        if ( argument.empty() )
            return misuse(export_overview ? translate("an empty file name")
                                          : translate("an empty map name"));
        if ( !export_overview && !names.empty() )
            return misuse(translate("only one map can be opened"));
        names.push_back(argument);
    }

    if ( !export_overview )
    {
        if ( !names.empty() )
            line.map = names.front();
        return line;
    }
    if ( names.size() != 2 )
        return misuse(translate("--export-overview takes the map and the file to write"));
    if ( !overview_format_of(names[1]) )
        return misuse(format_text(translate("the overview's file must end in .html or .csv: '%s'"),
                                  {names[1]}));
    line.action = CommandLine::Action::ExportOverview;
    line.map = names[0];
    line.output = names[1];
    return line;
}

std::string usage_line()
{
    // TRANSLATORS: the options are typed as written; MAP names the argument
    // that the help's next lines explain.
    return translate("Usage: tonvik [--help] [--version] [MAP]");
}

std::string export_usage_line()
{
    // TRANSLATORS: indented to stand under the program's name in the line
    // above ("Usage: tonvik ..."); the option is typed as written, MAP and
    // OUT name the arguments.
    return translate("       tonvik --export-overview MAP OUT");
}

std::string help_text()
{
    // The options' column is as wide in every language; their explanations
    // follow it.
    return usage_line() + "\n" + export_usage_line() + "\n"
           + translate("Builds the MIDI map of a controller for a lighting console, and opens\n"
                       "MAP, a .cvmidi map file, when one is named.\n")
           + "\n"
           "  -h, --help     " + translate("show this help and exit") + "\n"
           "  -V, --version  " + translate("show the version and exit") + "\n"
           "  --export-overview MAP OUT\n"
           "                 "
           + translate("write the overview of MAP to OUT, a web page for a name\n"
                       "                 ending in .html, a CSV table for .csv, and exit; needs\n"
                       "                 no display\n");
}

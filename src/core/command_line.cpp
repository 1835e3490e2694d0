#include "core/command_line.h"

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
            return misuse(format_text(translate("unknown option '%s'"), {argument}));
        if ( argument.empty() )
            return misuse(translate("an empty map name"));
        if ( !line.map.empty() )
            return misuse(translate("only one map can be opened"));
        line.map = argument;
    }
    return line;
}

std::string usage_line()
{
    // TRANSLATORS: the options are typed as written; MAP names the argument
    // that the help's next lines explain.
    return translate("Usage: tonvik [--help] [--version] [MAP]");
}

std::string help_text()
{
    // The options' column is as wide in every language; their explanations
    // follow it.
    return usage_line() + "\n"
           + translate("Builds the MIDI map of a controller for a lighting console, and opens\n"
                       "MAP, a .cvmidi map file, when one is named.\n")
           + "\n"
           "  -h, --help     " + translate("show this help and exit") + "\n"
           "  -V, --version  " + translate("show the version and exit") + "\n";
}

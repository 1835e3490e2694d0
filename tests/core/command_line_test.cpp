/*
 * Gives argument lists to parse_command_line and checks the action it chooses together with the
 * map, output file and problem text that belong to it. The argument lists hold only what follows
 * the program's name. The two tables differ in the option they turn on: the first has the plain
 * run, help and version, the second the export, which needs two names.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Joins the arguments for the failure trace. The brackets tell an empty argument, "[]", from no
// arguments at all, which gives an empty text.
std::string shown(const std::vector<std::string>& arguments)
{
    std::string text;
    for ( const std::string& argument : arguments )
        text += "[" + argument + "]";
    return text;
}

} // namespace

TEST(CommandLine, OptionsAndAMap)
{
    using Action = CommandLine::Action;
    // Map and problem are checked in every row, so a row also proves that they stay empty:
    // "show.cvmidi --version" must drop the map it had already met.
    const struct
    {
        std::vector<std::string> arguments;
        Action action;
        std::string map;
        std::string problem;
    } cases[] = {
        {{}, Action::Run, "", ""},
        {{"show.cvmidi"}, Action::Run, "show.cvmidi", ""},
        {{"/maps/My show.cvmidi"}, Action::Run, "/maps/My show.cvmidi", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"-V"}, Action::Version, "", ""},
        // The first option decides, even after a map or before a bad option.
        {{"show.cvmidi", "--version"}, Action::Version, "", ""},
        {{"--help", "--bogus"}, Action::Help, "", ""},
        {{"--bogus"}, Action::Misuse, "", "unknown option '--bogus'"},
        {{"-x", "show.cvmidi"}, Action::Misuse, "", "unknown option '-x'"},
        {{"a.cvmidi", "b.cvmidi"}, Action::Misuse, "", "only one map can be opened"},
        {{""}, Action::Misuse, "", "an empty map name"},
        // After "--" every argument is a name.
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"--", "-"}, Action::Run, "-", ""},
        {{"-"}, Action::Run, "-", ""},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(shown(c.arguments));
        const CommandLine line = parse_command_line(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.map, c.map);
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(CommandLine, HelpStartsWithTheUsageLine)
{
    const std::string help = help_text();
    // Without a line break find returns npos and substr gives the whole text, so a help text of
    // one line would be compared in full.
    EXPECT_EQ(help.substr(0, help.find('\n')), usage_line());
    EXPECT_EQ(usage_line(), "Usage: tonvik [--help] [--version] [MAP]");
    EXPECT_NE(help.find("--version"), std::string::npos);
}

// Unlike --help, this option does not settle the matter when it is met. Later arguments are still
// read, so a following --help wins and a following -x is misuse.
TEST(CommandLine, ExportOverviewTakesAMapAndAFileToWrite)
{
    using Action = CommandLine::Action;
    // The option may stand before or after the map, as the two names are taken by position: map
    // first, then output. The ending is compared without regard to case, so "Show.CSV" passes and
    // "show.txt" does not. After "--" names may begin with a dash.
    const struct
    {
        std::vector<std::string> arguments;
        Action action;
        std::string map;
        std::string output;
        std::string problem;
    } cases[] = {
        {{"--export-overview", "show.cvmidi", "show.html"}, Action::ExportOverview, "show.cvmidi",
         "show.html", ""},
        {{"--export-overview", "show.cvmidi", "Show.CSV"}, Action::ExportOverview, "show.cvmidi",
         "Show.CSV", ""},
        {{"show.cvmidi", "--export-overview", "out.csv"}, Action::ExportOverview, "show.cvmidi",
         "out.csv", ""},
        {{"--export-overview", "--", "-show.cvmidi", "-out.html"}, Action::ExportOverview,
         "-show.cvmidi", "-out.html", ""},
        {{"--export-overview", "show.cvmidi", "--help"}, Action::Help, "", "", ""},
        {{"--export-overview", "show.cvmidi", "show.txt"}, Action::Misuse, "", "",
         "the overview's file must end in .html or .csv: 'show.txt'"},
        {{"--export-overview", "show.cvmidi"}, Action::Misuse, "", "",
         "--export-overview takes the map and the file to write"},
        {{"--export-overview", "a.cvmidi", "b.html", "c.html"}, Action::Misuse, "", "",
         "--export-overview takes the map and the file to write"},
        {{"--export-overview", "show.cvmidi", ""}, Action::Misuse, "", "", "an empty file name"},
        {{"--export-overview", "show.cvmidi", "-x"}, Action::Misuse, "", "", "unknown option '-x'"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(shown(c.arguments));
        const CommandLine line = parse_command_line(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.map, c.map);
        // On help and misuse this must be empty even where a file name was given, so that nothing
        // is left that looks like a file to write.
        EXPECT_EQ(line.output, c.output);
        EXPECT_EQ(line.problem, c.problem);
    }
    EXPECT_NE(help_text().find("--export-overview MAP OUT"), std::string::npos);
}

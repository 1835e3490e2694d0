#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, OptionsAndAMap)
{
    using Action = CommandLine::Action;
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
        std::string shown;
        for ( const std::string& argument : c.arguments )
            shown += "[" + argument + "]";
        SCOPED_TRACE(shown);
        const CommandLine line = parse_command_line(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.map, c.map);
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(CommandLine, HelpStartsWithTheUsageLine)
{
    const std::string help = help_text();
    EXPECT_EQ(help.substr(0, help.find('\n')), usage_line());
    EXPECT_EQ(usage_line(), "Usage: tonvik [--help] [--version] [MAP]");
    EXPECT_NE(help.find("--version"), std::string::npos);
}

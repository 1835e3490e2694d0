/*
 * Checks the lookup of translated texts, the filling of their placeholders, and that the command
 * line's messages go through that lookup. The translator is shared state: a MarkingTranslator
 * takes effect for as long as it lives and puts brackets around what it is asked for, which makes
 * a text that bypassed the lookup stand out.
 */
#include "core/command_line.h"
#include "core/translate.h"
#include "support/marking_translator.h"

#include <gtest/gtest.h>

#include <string>

TEST(Translate, EnglishUntilATranslatorIsInstalled)
{
    EXPECT_EQ(translate("Save"), "Save");
    EXPECT_EQ(translate_in_context("MIDI message", "Stop"), "Stop");
    // The count only chooses the form, the singular for 1 and the plural for 0 and 2. The %d stays
    // in the text for format_text() to fill.
    EXPECT_EQ(translate_plural("%d control", "%d controls", 1), "%d control");
    EXPECT_EQ(translate_plural("%d control", "%d controls", 0), "%d controls");
    EXPECT_EQ(translate_plural("%d control", "%d controls", 2), "%d controls");
    {
        // Installed by being constructed; the closing brace of its block removes it, and the last
        // check of this test sees English again.
        const MarkingTranslator translator;
        EXPECT_EQ(translate("Save"), "\xe2\x9f\xa6Save\xe2\x9f\xa7");
        EXPECT_EQ(translate_in_context("MIDI message", "Stop"),
                  "\xe2\x9f\xa6MIDI message|Stop\xe2\x9f\xa7");
        EXPECT_EQ(translate_plural("%d control", "%d controls", 3),
                  "\xe2\x9f\xa6%d controls#3\xe2\x9f\xa7");
        {
            // One installed over another gives the first back when it goes.
            const MarkingTranslator inner;
            EXPECT_EQ(translate("Save"), "\xe2\x9f\xa6Save\xe2\x9f\xa7");
        }
        EXPECT_EQ(translate("Save"), "\xe2\x9f\xa6Save\xe2\x9f\xa7");
    }
    EXPECT_EQ(translate("Save"), "Save");
}

TEST(Translate, PlaceholdersInAnyOrder)
{
    const struct
    {
        // Plain placeholders take the arguments in turn, numbered ones count from 1 and don't move
        // that turn on: in "(%1$u of %2$u) %u" the last still takes the first argument, giving "(1
        // of 3) 1".
        const char* pattern;
        std::initializer_list<std::string> arguments;
        const char* text;
    } cases[] = {
        {"Note On ch %d, note %d", {"1", "36"}, "Note On ch 1, note 36"},
        {"%s: not learnable", {"Clock"}, "Clock: not learnable"},
        // A translation that puts the words in its own order.
        {"%2$s %3$s \xe2\x86\x90 %1$s", {"msg", "Fader", "0/7"}, "Fader 0/7 \xe2\x86\x90 msg"},
        {"%1$s and %1$s again", {"x"}, "x and x again"},
        {"(%1$u of %2$u) %u", {"1", "3"}, "(1 of 3) 1"},
        {"100%% of %d", {"5"}, "100% of 5"},
        {"", {"unused"}, ""},
        // What a broken catalogue could hold is shown, never read past.
        {"%d and %d", {"1"}, "1 and %d"},
        {"%3$s", {"a", "b"}, "%3$s"},
        {"%0$s", {"a"}, "%0$s"},
        {"%x %", {"a"}, "%x %"},
        {"%", {}, "%"},
        {"%12", {"a"}, "%12"},
        {"%99999999999999999999$s", {"a"}, "%99999999999999999999$s"},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(format_text(c.pattern, c.arguments), c.text) << c.pattern;
}

TEST(Translate, CommandLineTextsGoThroughTheCatalogue)
{
    const MarkingTranslator translator;
    // Command lines that each lead to a problem text: an unknown option, an empty name, two maps,
    // and an export with too few or empty arguments or one too many.
    for ( const auto& arguments : {std::vector<std::string>{"--bogus"},
                                   std::vector<std::string>{""},
                                   std::vector<std::string>{"a.cvmidi", "b.cvmidi"},
                                   std::vector<std::string>{"--export-overview", ""},
                                   std::vector<std::string>{"--export-overview", "a.cvmidi"},
                                   std::vector<std::string>{"--export-overview", "a.cvmidi",
                                                            "a.txt"}} )
    {
        const CommandLine line = parse_command_line(arguments);
        EXPECT_TRUE(MarkingTranslator::marked(line.problem)) << line.problem;
    }
    // The option's name stays as typed.
    EXPECT_EQ(parse_command_line({"--bogus"}).problem,
              "\xe2\x9f\xa6unknown option '--bogus'\xe2\x9f\xa7");

    // All of the help is the catalogue's but the options, typed as written.
    const std::string help = help_text();
    // rfind() from position 0 can match only at the start, so this asks whether the help begins
    // with the usage line.
    EXPECT_EQ(help.rfind(usage_line(), 0), 0u);
    EXPECT_TRUE(MarkingTranslator::marked(usage_line()));
    EXPECT_TRUE(MarkingTranslator::marked(export_usage_line()));
    // With the marked texts cut out, only line breaks, option names and the blanks that align the
    // columns may remain. A help text added without translation would show up here.
    EXPECT_EQ(MarkingTranslator::unmarked(help),
              "\n\n\n  -h, --help     \n  -V, --version  \n  --export-overview MAP OUT\n                 ")
        << help;
}

/*
 * Checks the stepping from one action name to the next against a second reckoning that looks only
 * at the digits in the name. The first test compares the two over the whole of the three
 * catalogues; the others use cases written out by hand, follow the executor chain from its first
 * name to its last, and check shortened names and ranges.
 */
#include "core/action_series.h"
#include "core/actions.h"
#include "core/midi_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <string>

namespace
{

// Pads as the executor names do, so that 7 gives "07"; playback and encoder names carry no padding
// and use std::to_string instead.
std::string two_digits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The successor as the console numbers its controls, worked out from the
// name alone: playbacks and encoders count up to their last, executors run
// through a line and on to the next line's first.
std::string numbered_successor(const std::string& action)
{
    std::smatch match;
    if ( std::regex_match(action, match, std::regex("BUTTON_EXECUTOR_(\\d\\d)_(\\d\\d)")) )
    {
        const int line = std::stoi(match[1]);
        const int executor = std::stoi(match[2]);
        if ( executor < 6 )
            return "BUTTON_EXECUTOR_" + two_digits(line) + "_" + two_digits(executor + 1);
        // After the sixth executor the count goes on in the next line: 01_06 leads to 02_01, while
        // 16_06 has no successor.
        return line < 16 ? "BUTTON_EXECUTOR_" + two_digits(line + 1) + "_01" : "";
    }
    if ( std::regex_match(action, match, std::regex("BUTTON_EXECUTOR_LINE_(\\d\\d)")) )
    {
        const int line = std::stoi(match[1]);
        return line < 16 ? "BUTTON_EXECUTOR_LINE_" + two_digits(line + 1) : "";
    }
    if ( std::regex_match(action, match, std::regex("(ENCODER)(\\d+)")) )
    {
        const int n = std::stoi(match[2]);
        return n < 4 ? "ENCODER" + std::to_string(n + 1) : "";
    }
    // Has to come after the executor and encoder patterns, as it matches such names too: ENCODER4
    // would lead to ENCODER5, and BUTTON_EXECUTOR_LINE_01 to an unpadded BUTTON_EXECUTOR_LINE_2.
    // The letter or underscore before the digits keeps the number whole, so that BUTTON_GO10 is
    // read as 10 and not as 0.
    if ( std::regex_match(action, match, std::regex("(.*[A-Z_])(\\d+)")) )
    {
        const int n = std::stoi(match[2]);
        return n < 30 ? match[1].str() + std::to_string(n + 1) : "";
    }
    // A name without a number at its end, such as BUTTON_DBO, stands alone.
    return "";
}

} // namespace

// Runs over the real lists, so an action added with a number beyond the limits in
// numbered_successor makes this test fail until both sides agree.
TEST(ActionSeries, EveryCatalogueActionHasItsNumberedSuccessor)
{
    for ( const int kind : {MIDI_BUTTON, MIDI_FADER, MIDI_ENCODER} )
    {
        const auto& list = kind == MIDI_BUTTON ? BUTTON_ACTIONS
                           : kind == MIDI_FADER ? FADER_ACTIONS
                                                : ENCODER_ACTIONS;
        for ( std::size_t i = 0; i < list.size(); ++i )
        {
            const std::string& action = list[i];
            SCOPED_TRACE(action);
            // The kind is worked out from the name alone and must be that of the list the name
            // stands in.
            EXPECT_EQ(catalogue_kind(action), kind);
            const std::string next = next_in_series(action);
            EXPECT_EQ(next, numbered_successor(action));
            if ( next.empty() )
                continue;
            // Always a name of the same list, further on: never made up.
            const auto at = std::find(list.begin() + i + 1, list.end(), next);
            EXPECT_NE(at, list.end());
        }
    }
}

// Fixed answers that do not depend on numbered_successor, so a mistake shared by both reckonings
// would still show. The last rows ask for names outside the catalogues, which must give an empty
// string even where the number could be counted up, as in BUTTON_GO07.
TEST(ActionSeries, TellingSuccessors)
{
    const struct
    {
        const char* action;
        const char* next;
    } cases[] = {
        {"BUTTON_GO1", "BUTTON_GO2"},
        {"BUTTON_GO9", "BUTTON_GO10"},
        {"BUTTON_GO29", "BUTTON_GO30"},
        // A series ends where the catalogue's does, not in the next stem.
        {"BUTTON_GO30", ""},
        {"BUTTON_SELECT30", ""},
        {"BUTTON_PAUSE30", ""},
        // One series across the executor lines, past the lines' own entries.
        {"BUTTON_EXECUTOR_01_06", "BUTTON_EXECUTOR_02_01"},
        {"BUTTON_EXECUTOR_15_06", "BUTTON_EXECUTOR_16_01"},
        {"BUTTON_EXECUTOR_16_06", ""},
        {"BUTTON_EXECUTOR_LINE_01", "BUTTON_EXECUTOR_LINE_02"},
        {"BUTTON_EXECUTOR_LINE_16", ""},
        {"FADER_PLAYBACK_1", "FADER_PLAYBACK_2"},
        {"FADER_PLAYBACK_30", ""},
        {"ENCODER3", "ENCODER4"},
        {"ENCODER4", ""},
        // Unnumbered: a series of one.
        {"BUTTON_DBO", ""},
        {"FADER_MASTER", ""},
        {"EXECUTOR_PAGE_UP", ""},
        // Names no catalogue lists, as a map file may hold.
        {"FADER_PLAYBACK_45", ""},
        {"BUTTON_GO31", ""},
        {"BUTTON_GO07", ""},
        {"", ""},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(next_in_series(c.action), c.next) << c.action;
}

TEST(ActionSeries, ExecutorsRunThroughEveryLine)
{
    std::set<std::string> seen;
    std::string action = "BUTTON_EXECUTOR_01_01";
    std::string last;
    // The insert fails on a name met before, which ends the loop if the successors ever run in a
    // circle; action is then not empty and the check below names the place.
    while ( !action.empty() && seen.insert(action).second )
    {
        last = action;
        action = next_in_series(action);
    }
    EXPECT_TRUE(action.empty()) << "comes back to " << action;
    EXPECT_EQ(last, "BUTTON_EXECUTOR_16_06");
    // Reaching the last name is not enough, since a chain could skip some on the way; each of the
    // 16 x 6 = 96 names must have been passed.
    for ( int line = 1; line <= 16; ++line )
    {
        for ( int executor = 1; executor <= 6; ++executor )
        {
            const std::string name =
                "BUTTON_EXECUTOR_" + two_digits(line) + "_" + two_digits(executor);
            EXPECT_TRUE(seen.count(name)) << name;
        }
    }
}

// A leading BUTTON_ or FADER_ is dropped and other names stay whole. BUTTON_ by itself is kept, as
// nothing would be left of it.
TEST(ActionSeries, NamesAsTheUserSaysThem)
{
    const struct
    {
        const char* action;
        const char* short_name;
    } names[] = {
        {"BUTTON_GO5", "GO5"},
        {"BUTTON_EXECUTOR_02_01", "EXECUTOR_02_01"},
        {"FADER_PLAYBACK_3", "PLAYBACK_3"},
        {"EXECUTOR_PAGE_UP", "EXECUTOR_PAGE_UP"},
        {"ENCODER1", "ENCODER1"},
        {"BUTTON_", "BUTTON_"},
    };
    for ( const auto& n : names )
        EXPECT_EQ(short_action_name(n.action), n.short_name) << n.action;

    // The bytes are an en dash in UTF-8. The literal is split after them because the B of BUTTON
    // is a hexadecimal digit and would be read as part of the \x93 escape.
    EXPECT_EQ(action_range("BUTTON_GO1", "BUTTON_GO16"), "BUTTON_GO1\xe2\x80\x93" "BUTTON_GO16");
    // A range with the same first and last action is written as the single name.
    EXPECT_EQ(action_range("BUTTON_GO4", "BUTTON_GO4"), "BUTTON_GO4");
}

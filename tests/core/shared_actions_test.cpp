/*
 * Checks how entries with the same action are counted and found, and how a list of rows is put
 * into words. Rows are indexes into the list, and buttons() makes them equal to the notes, so row
 * 2 is control 0/2.
 */
#include "core/map_document.h"
#include "core/shared_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Buttons 0/0, 0/1, ... with the given actions.
MidiKeyList buttons(const std::vector<std::string>& actions)
{
    MidiKeyList entries;
    int note = 0;
    for ( const std::string& action : actions )
    {
        auto entry = new_mkey(0, note++, MESSAGE_PRESS);
        entry->action = action;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

TEST(SharedActions, CountsAndRows)
{
    const MidiKeyList entries =
        buttons({"BUTTON_DBO", "BUTTON_GO1", "BUTTON_DBO", "", "", "BUTTON_DBO", "BUTTON_GO2"});

    // Each entry gets the count of its own action: BUTTON_DBO stands in rows 0, 2 and 5, so each
    // of them says 3.
    EXPECT_EQ(action_counts(entries), (std::vector<int>{3, 1, 3, 0, 0, 3, 1}));
    // The row asked about is left out of the answer.
    EXPECT_EQ(rows_sharing_action(entries, 2), (std::vector<int>{0, 5}));
    EXPECT_TRUE(rows_sharing_action(entries, 1).empty());
    // Entries without an action share nothing.
    EXPECT_TRUE(rows_sharing_action(entries, 3).empty());
    // Seven entries end at row 6, so 7 is just past the end.
    EXPECT_TRUE(rows_sharing_action(entries, 7).empty());
    EXPECT_TRUE(rows_sharing_action(entries, -1).empty());
    EXPECT_TRUE(action_counts(MidiKeyList()).empty());
}

TEST(SharedActions, ListOfRows)
{
    MidiKeyList entries = buttons({"A", "B", "C", "D", "E", "F"});
    entries[4]->octave = 12;
    entries[4]->note = 127;

    const struct
    {
        std::vector<int> rows;
        // How many rows are written out before the rest is counted: six rows with a limit of 4 end
        // in "and 2 more", four rows need no such ending.
        std::size_t most;
        std::string text;
    } cases[] = {
        {{}, 4, ""},
        {{1}, 4, "0/1"},
        {{1, 4}, 4, "0/1, 12/127"},
        {{0, 1, 2, 3}, 4, "0/0, 0/1, 0/2, 0/3"},
        {{0, 1, 2, 3, 4, 5}, 4, "0/0, 0/1, 0/2, 0/3 and 2 more"},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(list_rows(entries, c.rows, c.most), c.text);
}

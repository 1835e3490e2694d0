/*
 * Pins down the action catalogues: how many names each list holds, where chosen names stand in
 * them, and which actions act on press and on release. The expected numbers are written out by
 * hand, so adding, removing or moving an entry calls for a change here as well.
 */
#include "core/actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

// Gives -1 for a name that is not in the list, which the table of positions uses to state that a
// spelling must be absent.
int index_of(const std::vector<std::string>& list, const std::string& name)
{
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

TEST(ActionCatalogue, SizesAreDistinctNames)
{
    ASSERT_EQ(BUTTON_ACTIONS.size(), 353u);
    ASSERT_EQ(FADER_ACTIONS.size(), 31u);
    ASSERT_EQ(ENCODER_ACTIONS.size(), 4u);

    // A set drops duplicates, so its size equals the list's only when no name occurs twice. The
    // loop goes over pointers, which saves copying the lists.
    for ( const auto* list : {&BUTTON_ACTIONS, &FADER_ACTIONS, &ENCODER_ACTIONS} )
        EXPECT_EQ(std::set<std::string>(list->begin(), list->end()).size(), list->size());
}

// From position 241 on, each executor line takes seven places, its own entry and then its six
// executors. Executor e of line n stands at 241 + 7 * (n - 1) + e: 07_03 at 241 + 42 + 3 = 286,
// and 16_06 at 241 + 105 + 6 = 352, the last of the 353.
TEST(ActionCatalogue, TellingPositions)
{
    const struct
    {
        const std::vector<std::string>& list;
        const char* name;
        int position;
    } cases[] = {
        {BUTTON_ACTIONS, "BUTTON_PAGEDOWN", 0},
        {BUTTON_ACTIONS, "BUTTON_DBO", 2},
        {BUTTON_ACTIONS, "EXECUTOR_PAGE_DOWN", 30},
        {BUTTON_ACTIONS, "BUTTON_SELECT1", 31},
        {BUTTON_ACTIONS, "BUTTON_SELECT30", 60},
        {BUTTON_ACTIONS, "BUTTON_GO1", 61},
        {BUTTON_ACTIONS, "BUTTON_GO7", 67},
        {BUTTON_ACTIONS, "BUTTON_PAUSE30", 240},
        {BUTTON_ACTIONS, "BUTTON_EXECUTOR_LINE_01", 241},
        {BUTTON_ACTIONS, "BUTTON_EXECUTOR_01_01", 242},
        {BUTTON_ACTIONS, "BUTTON_EXECUTOR_01_06", 247},
        {BUTTON_ACTIONS, "BUTTON_EXECUTOR_LINE_02", 248},
        {BUTTON_ACTIONS, "BUTTON_EXECUTOR_07_03", 241 + 6 * 7 + 3},
        {BUTTON_ACTIONS, "BUTTON_EXECUTOR_16_06", 352},
        {FADER_ACTIONS, "FADER_MASTER", 0},
        {FADER_ACTIONS, "FADER_PLAYBACK_1", 1},
        {FADER_ACTIONS, "FADER_PLAYBACK_7", 7},
        {FADER_ACTIONS, "FADER_PLAYBACK_30", 30},
        {ENCODER_ACTIONS, "ENCODER1", 0},
        {ENCODER_ACTIONS, "ENCODER4", 3},
        // Playback numbers are not zero-padded.
        {BUTTON_ACTIONS, "BUTTON_GO07", -1},
        {FADER_ACTIONS, "FADER_PLAYBACK_07", -1},
        {ENCODER_ACTIONS, "ENCODER_1", -1},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(index_of(c.list, c.name), c.position) << c.name;
}

// Release is expected to be on for every row, the empty name included; only the press flag differs
// between actions.
TEST(ActionCatalogue, PressAndReleaseFlags)
{
    const struct
    {
        const char* action;
        bool on_press;
    } cases[] = {
        {"BUTTON_EXECUTOR_LINE_03", true},
        {"BUTTON_EXECUTOR_12_06", true},
        {"BUTTON_FLASH12", true},
        {"BUTTON_DBO", true},
        {"BUTTON_GO12", false},
        {"BUTTON_DEL", false},
        {"EXECUTOR_PAGE_UP", false},
        {"", false},
    };
    for ( const auto& c : cases )
    {
        EXPECT_EQ(get_on_press_by_action(c.action), c.on_press) << c.action;
        EXPECT_TRUE(get_on_release_by_action(c.action)) << c.action;
    }

    const auto pressed = std::count_if(BUTTON_ACTIONS.begin(), BUTTON_ACTIONS.end(),
                                       get_on_press_by_action);
    // The total covers the actions that the table leaves out: a press flag changed for a single
    // one of them shifts the count.
    EXPECT_EQ(pressed, 143);
}

/*
 * Builds the button, fader and encoder catalogues from fixed names and a few counts, and answers
 * press questions from how a name begins. The order of the lists matters to other code:
 * next_in_series() walks it to find the action that follows.
 */
#include "core/actions.h"

#include <cstdio>

const std::vector<std::string> VALID_ACTIONS = {
    "BUTTON_PAGEDOWN", "BUTTON_PAGEUP", "BUTTON_DBO", "BUTTON_DEL", "BUTTON_COPY",
    "BUTTON_FAN", "BUTTON_MOVE", "BUTTON_SET", "BUTTON_UPDT", "BUTTON_EDIT",
    "BUTTON_GOMASTER", "BUTTON_PAUSEMASTER", "BUTTON_NEXTMASTER", "BUTTON_PREVMASTER",
    "BUTTON_RELMASTER", "BUTTON_FIXTUREGROUP", "BUTTON_NEXTHEAD", "BUTTON_PREVHEAD",
    "BUTTON_FIND", "BUTTON_CLEAR", "BUTTON_REC", "BUTTON_DIM", "BUTTON_POS", "BUTTON_COL",
    "BUTTON_ADVANCED", "BUTTON_BEAM", "BUTTON_GOBO", "BUTTON_FX", "BUTTON_STOPALL",
    "EXECUTOR_PAGE_UP", "EXECUTOR_PAGE_DOWN",
};

const std::vector<std::string> VALID_ACTIONS_PLAYBACKS = {
    "BUTTON_SELECT", "BUTTON_GO", "BUTTON_FLASH", "BUTTON_REL",
    "BUTTON_PREV", "BUTTON_NEXT", "BUTTON_PAUSE",
};

std::vector<std::string> BUTTON_ACTIONS;
std::vector<std::string> FADER_ACTIONS;
std::vector<std::string> ENCODER_ACTIONS;

namespace
{

constexpr int PLAYBACK_COUNT = 30;
constexpr int EXECUTOR_LINES = 16;
constexpr int EXECUTORS_PER_LINE = 6;
constexpr int ENCODER_COUNT = 4;

bool starts_with(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Text beyond 63 characters would be cut by snprintf. A pattern with a single conversion leaves
// `b` unused, which C allows.
std::string format(const char* pattern, int a, int b = 0)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

} // namespace

void prepare_actions()
{
    BUTTON_ACTIONS.insert(BUTTON_ACTIONS.end(), VALID_ACTIONS.begin(), VALID_ACTIONS.end());

    for ( const std::string& stem : VALID_ACTIONS_PLAYBACKS )
    {
        for ( int n = 1; n <= PLAYBACK_COUNT; ++n )
            BUTTON_ACTIONS.push_back(stem + std::to_string(n));
    }

    for ( int line = 1; line <= EXECUTOR_LINES; ++line )
    {
        BUTTON_ACTIONS.push_back(format("BUTTON_EXECUTOR_LINE_%02d", line));
        for ( int m = 1; m <= EXECUTORS_PER_LINE; ++m )
            BUTTON_ACTIONS.push_back(format("BUTTON_EXECUTOR_%02d_%02d", line, m));
    }

    // Must stay first: new_mkey() gives a new fader entry FADER_ACTIONS.at(0).
    FADER_ACTIONS.push_back("FADER_MASTER");
    for ( int n = 1; n <= PLAYBACK_COUNT; ++n )
        FADER_ACTIONS.push_back("FADER_PLAYBACK_" + std::to_string(n));

    for ( int n = 1; n <= ENCODER_COUNT; ++n )
        ENCODER_ACTIONS.push_back("ENCODER" + std::to_string(n));
}

bool get_on_press_by_action(const std::string& action)
{
    // Prefixes cover whole families: BUTTON_EXECUTOR also takes in the executor lines, and
    // BUTTON_FLASH the numbered BUTTON_FLASH1 to BUTTON_FLASH30.
    return starts_with(action, "BUTTON_EXECUTOR")
        || starts_with(action, "BUTTON_FLASH")
        || starts_with(action, "BUTTON_DBO");
}

bool get_on_release_by_action(const std::string& /* action */)
{
    return true;
}

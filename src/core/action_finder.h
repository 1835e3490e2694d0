#pragma once

#include <chrono>
#include <string>
#include <vector>

// Finds an action by the first characters of its name as the user types
// them, like the type-ahead of a file manager. Names are compared without
// their "BUTTON_" or "FADER_" prefix and regardless of case, so "go7" finds
// BUTTON_GO7. A pause starts a new search.
class ActionFinder
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds PAUSE{1000};

    explicit ActionFinder(const std::vector<std::string>& names);

    // Adds a character typed at `now` and returns the row of the first name
    // that begins with the text typed so far, or -1 when none does.
    int type(char c, Clock::time_point now);

    const std::string& typed() const { return m_typed; }

private:
    const std::vector<std::string>& m_names;
    std::string m_typed;
    Clock::time_point m_last{};
};

/*
 * Matches typed text against action names without their kind prefix, scanning from the top so that
 * the lowest matching row wins.
 */
#include "core/action_finder.h"

#include <cctype>

namespace
{

bool starts_with(const std::string& text, const std::string& prefix, std::size_t from = 0)
{
    // The subtraction is unsigned, so `from` must not exceed the text's length; stem_start()
    // returns only lengths it has matched.
    return text.size() - from >= prefix.size() && text.compare(from, prefix.size(), prefix) == 0;
}

std::size_t stem_start(const std::string& name)
{
    for ( const char* prefix : {"BUTTON_", "FADER_"} )
    {
        if ( starts_with(name, prefix) )
            return std::char_traits<char>::length(prefix);
    }
    return 0;
}

} // namespace

ActionFinder::ActionFinder(const std::vector<std::string>& names)
    : m_names(names)
{
}

int ActionFinder::type(char c, Clock::time_point now)
{
    if ( m_typed.empty() || now - m_last >= PAUSE )
        m_typed.clear();
    m_last = now;
    m_typed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    for ( std::size_t row = 0; row < m_names.size(); ++row )
    {
        const std::string& name = m_names[row];
        if ( starts_with(name, m_typed, stem_start(name)) )
            return static_cast<int>(row);
    }
    // The unmatched character stays in the text, so further typing fails too until a pause clears
    // it.
    return -1;
}

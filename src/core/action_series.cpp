#include "core/action_series.h"

#include "core/actions.h"
#include "core/midi_key.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{

// The name with each run of digits made one '#': the actions of a series
// share it, and a name without digits has none.
std::string series_pattern(const std::string& action)
{
    std::string pattern;
    bool in_number = false;
    for ( const char c : action )
    {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if ( !digit )
            pattern += c;
        else if ( !in_number )
            pattern += '#';
        in_number = digit;
    }
    return pattern;
}

} // namespace

int catalogue_kind(const std::string& action)
{
    for ( const int kind : {MIDI_BUTTON, MIDI_FADER, MIDI_ENCODER} )
    {
        const std::vector<std::string>& list = *catalogue_of(kind);
        if ( std::find(list.begin(), list.end(), action) != list.end() )
            return kind;
    }
    return -1;
}

std::string next_in_series(const std::string& action)
{
    const std::vector<std::string>* const list = catalogue_of(catalogue_kind(action));
    if ( !list )
        return std::string();
    const std::string pattern = series_pattern(action);
    if ( pattern == action )
        return std::string();
    // The series goes on past other entries (an executor line's own entry)
    // to the next of its pattern, and ends where the catalogue has no more.
    const auto at = std::find(list->begin(), list->end(), action);
    const auto next = std::find_if(at + 1, list->end(), [&](const std::string& name) {
        return series_pattern(name) == pattern;
    });
    return next == list->end() ? std::string() : *next;
}

std::string short_action_name(const std::string& action)
{
    for ( const char* prefix : {"BUTTON_", "FADER_"} )
    {
        const std::string start(prefix);
        if ( action.size() > start.size() && action.compare(0, start.size(), start) == 0 )
            return action.substr(start.size());
    }
    return action;
}

std::string action_range(const std::string& first, const std::string& last)
{
    if ( first == last )
        return first;
    return first + "\xe2\x80\x93" + last;  // an en dash
}

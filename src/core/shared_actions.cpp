#include "core/shared_actions.h"

#include <algorithm>
#include <unordered_map>

std::vector<int> action_counts(const MidiKeyList& midi_keys)
{
    std::unordered_map<std::string, int> counts;
    for ( const auto& entry : midi_keys )
    {
        if ( !entry->action.empty() )
            ++counts[entry->action];
    }
    std::vector<int> result;
    result.reserve(midi_keys.size());
    for ( const auto& entry : midi_keys )
        result.push_back(entry->action.empty() ? 0 : counts[entry->action]);
    return result;
}

std::vector<int> rows_sharing_action(const MidiKeyList& midi_keys, int row)
{
    std::vector<int> rows;
    if ( row < 0 || row >= static_cast<int>(midi_keys.size()) )
        return rows;
    const std::string& action = midi_keys[row]->action;
    if ( action.empty() )
        return rows;
    for ( std::size_t i = 0; i < midi_keys.size(); ++i )
    {
        if ( static_cast<int>(i) != row && midi_keys[i]->action == action )
            rows.push_back(static_cast<int>(i));
    }
    return rows;
}

std::string list_rows(const MidiKeyList& midi_keys, const std::vector<int>& rows, std::size_t most)
{
    std::string text;
    const std::size_t named = std::min(rows.size(), most);
    for ( std::size_t i = 0; i < named; ++i )
    {
        const MidiKey& entry = *midi_keys[rows[i]];
        if ( i > 0 )
            text += ", ";
        text += std::to_string(entry.octave) + "/" + std::to_string(entry.note);
    }
    if ( rows.size() > named )
        text += " and " + std::to_string(rows.size() - named) + " more";
    return text;
}

/*
 * Finds the entries of a map that carry the same action and words short lists of them.
 * action_counts() covers the whole list in two passes, while rows_sharing_action() compares one
 * row with the others. Nothing is kept between calls, so results hold only until the list changes.
 */
#include "core/shared_actions.h"

#include "core/translate.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

std::vector<int> action_counts(const MidiKeyList& midi_keys)
{
    // Counted on every change to the map: each name is hashed once and not
    // copied, and each entry keeps the place of its count.
    std::unordered_map<std::string_view, int> counts;
    counts.reserve(midi_keys.size());
    std::vector<const int*> places;
    places.reserve(midi_keys.size());
    for ( const auto& entry : midi_keys )
    {
        if ( entry->action.empty() )
        {
            places.push_back(nullptr);
            continue;
        }
        // References to values of an unordered_map survive rehashing, so the stored address stays
        // good while more names are added.
        int& count = counts[entry->action];
        ++count;
        places.push_back(&count);
    }
    std::vector<int> result;
    result.reserve(midi_keys.size());
    // Read only after the counting is complete: actions A, B, A give 2, 1, 2.
    for ( const int* count : places )
        result.push_back(count ? *count : 0);
    return result;
}

std::vector<int> rows_sharing_action(const MidiKeyList& midi_keys, int row)
{
    std::vector<int> rows;
    // A row outside the list, such as -1 for no selection, shares with nothing.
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
        // The rows are not checked here; they must be valid indexes into midi_keys.
        const MidiKey& entry = *midi_keys[rows[i]];
        if ( i > 0 )
            text += ", ";
        text += std::to_string(entry.octave) + "/" + std::to_string(entry.note);
    }
    if ( rows.size() > named )
        text += more_in_list(rows.size() - named);
    return text;
}

std::string more_in_list(std::size_t more)
{
    return " " + format_text(translate_plural("and %u more", "and %u more", more),
                             {std::to_string(more)});
}

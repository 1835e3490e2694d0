#pragma once

#include "core/midi_key.h"

#include <string>
#include <vector>

// Several controls may rightly run one action, but a map made by learning
// gives every new button and fader the same default one; these say which
// entries share their action, so that the user sees it.

// For each entry, how many entries carry its action, itself included; 0 for
// an entry without an action.
std::vector<int> action_counts(const MidiKeyList& midi_keys);

// The rows of the other entries with the action of the entry at `row`, in
// list order.
std::vector<int> rows_sharing_action(const MidiKeyList& midi_keys, int row);

// The entries at `rows` as "0/37, 1/5", naming at most `most` of them and
// counting the rest: "0/1, 0/2, 0/3 and 12 more".
std::string list_rows(const MidiKeyList& midi_keys, const std::vector<int>& rows, std::size_t most);

// What ends a list that names only some of its items: " and 12 more", with
// `more` the items left unnamed.
std::string more_in_list(std::size_t more);

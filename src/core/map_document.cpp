/*
 * Keeps the list of map entries together with the selection, the action counts and an undo
 * history. A change edits the list, builds a Step that can reverse it, hands the step to record()
 * and then tells the listeners through a MapChange. Undo and redo run the same steps through
 * apply(), backward or forward. Steps know entries by address, which holds because an entry stays
 * in one place while its unique_ptr moves between the list and a step. Bulk edits gather their
 * steps in compound(), and an open group merges successive changes into one history step.
 */
#include "core/map_document.h"

#include "core/action_series.h"
#include "core/actions.h"
#include "core/map_reader.h"
#include "core/map_writer.h"
#include "core/shared_actions.h"
#include "core/notify.h"
#include "core/translate.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// One change as it was done, with what it takes to undo and redo it. The
// entry it is about is in the map whenever the step can be undone (or, for
// a deletion, redone); an entry out of the map is held by the step.
struct MapDocument::Step
{
    enum class Kind
    {
        Insert,
        Delete,
        SetAction,
        SetMessageKind,
        Reorder,
        // Several changes as one: done in order, undone in reverse.
        Group,
    };

    Step(Kind what, std::string label) : kind(what), name(std::move(label)) {}

    Kind kind;
    std::string name;
    // An identity, not a position: find_entry() looks it up wherever sorting has moved the entry
    // since.
    const MidiKey* entry = nullptr;
    // Filled while the entry is out of the map, by a deletion that is done or an insert that is
    // undone. Dropping such a step destroys the entry.
    std::unique_ptr<MidiKey> held;
    // Insert: where the entry went; Delete: the row it left.
    int row = 0;
    // When the step sorted the list (a reorder, or an insert into a list out
    // of order): the order before and after it, the inserted entry included
    // only in the latter.
    Order before;
    Order after;
    std::string action_before;
    std::string action_after;
    int kind_before = 0;
    int kind_after = 0;
    // The row undo selects again; `selected_after` is the one for redo.
    int selected_before = 0;
    int selected_after = 0;
    std::vector<std::unique_ptr<Step>> children;
};

// Collects the entries whose action or message kind the step changed, going down through nested
// groups. describe_since() needs them because it compares positions and would miss a changed
// field. An entry may be listed more than once.
void MapDocument::field_entries(const Step& step, std::vector<const MidiKey*>& entries)
{
    if ( step.kind == Step::Kind::SetAction || step.kind == Step::Kind::SetMessageKind )
        entries.push_back(step.entry);
    for ( const auto& child : step.children )
        field_entries(*child, entries);
}

std::string key_text(const MidiKey& entry)
{
    return std::to_string(entry.octave) + "/" + std::to_string(entry.note);
}

std::string unknown_actions_text(const MidiKeyList& entries)
{
    // Named with their controls, the first few: the user looks for them in
    // the list.
    constexpr std::size_t NAMED = 3;
    std::vector<int> rows;
    for ( std::size_t i = 0; i < entries.size(); ++i )
    {
        if ( has_unknown_action(*entries[i]) )
            rows.push_back(static_cast<int>(i));
    }
    if ( rows.empty() )
        return std::string();

    std::string named;
    for ( std::size_t i = 0; i < rows.size() && i < NAMED; ++i )
    {
        const MidiKey& entry = *entries[rows[i]];
        // TRANSLATORS: an action's name, then its control's channel/note ("0/36").
        named += (i > 0 ? ", " : "")
                 + format_text(translate("%1$s on %2$s"), {entry.action, key_text(entry)});
    }
    // With five unknown actions, three are named and more_in_list() is given 2.
    if ( rows.size() > NAMED )
        named += more_in_list(rows.size() - NAMED);

    if ( rows.size() == 1 )
    {
        return format_text(translate("This map has an action that Tonvik does not know for its "
                                     "kind of control: %s.\nIt is kept, saved as it was read, and "
                                     "marked \"(unknown)\" in the list of controls."),
                           {named});
    }
    // TRANSLATORS: never said of one action, which has a text of its own.
    return format_text(translate_plural("This map has %1$u action that Tonvik does not know for "
                                        "its kind of control: %2$s.\nIt is kept, saved as it was "
                                        "read, and marked \"(unknown)\" in the list of controls.",
                                        "This map has %1$u actions that Tonvik does not know for "
                                        "their kind of control: %2$s.\nThey are kept, saved as they "
                                        "were read, and marked \"(unknown)\" in the list of "
                                        "controls.",
                                        rows.size()),
                       {std::to_string(rows.size()), named});
}

// Starts from the defaults of an empty attribute map; only MESSAGE_FADER replaces the object type
// and the action. prepare_actions() must have run before, since at(0) throws on an empty
// catalogue.
std::unique_ptr<MidiKey> new_mkey(int channel, int note, int midi_message)
{
    auto entry = std::make_unique<MidiKey>(AttributeMap());
    entry->octave = channel;
    entry->note = note;
    entry->midi_message = midi_message;
    if ( midi_message == MESSAGE_FADER )
    {
        entry->object_type = MIDI_FADER;
        entry->action = FADER_ACTIONS.at(0);
    }
    return entry;
}

MapDocument::MapDocument() = default;

MapDocument::~MapDocument() = default;

// Compares addresses, not contents, so two entries for the same control are told apart. An entry
// held by a step gives -1.
int MapDocument::find_entry(const MidiKey* entry) const
{
    for ( std::size_t i = 0; i < m_midi_keys.size(); ++i )
    {
        if ( m_midi_keys[i].get() == entry )
            return static_cast<int>(i);
    }
    return -1;
}

bool MapDocument::has_selected_entry() const
{
    return m_selected_mkey >= 0 && m_selected_mkey < size();
}

// How many entries have this row's action, the row itself included, so 1 means it is not shared.
// Empty actions are left out of the table and give 0. The row is not checked and must be valid.
int MapDocument::action_count(int row) const
{
    const std::string& action = m_midi_keys[row]->action;
    if ( action.empty() )
        return 0;
    const auto found = m_action_counts.find(action);
    return found == m_action_counts.end() ? 0 : found->second;
}

void MapDocument::count_action(const std::string& action, int delta)
{
    if ( action.empty() )
        return;
    int& count = m_action_counts[action];
    const int before = count;
    count += delta;
    // An action alone on its entry is not shared; the second entry with it
    // makes both sharing.
    const auto sharing = [](int entries) { return entries > 1 ? entries : 0; };
    // Counts the entries whose action stands on another entry too. Going from 1 to 2 adds 2, from
    // 2 to 3 adds 1, and from 2 back to 1 takes away 2.
    m_sharing_entries += sharing(count) - sharing(before);
    // Names no longer in use leave the table. `count` refers into it and must not be used after
    // this.
    if ( count == 0 )
        m_action_counts.erase(action);
}

void MapDocument::count_all_actions()
{
    m_action_counts.clear();
    m_sharing_entries = 0;
    for ( const auto& entry : m_midi_keys )
        count_action(entry->action, +1);
}

// Keeps only the address, so a listener has to be removed before it is destroyed.
void MapDocument::add_listener(MapDocumentListener& listener)
{
    m_listeners.push_back(&listener);
}

void MapDocument::remove_listener(MapDocumentListener& listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener),
                      m_listeners.end());
}

void MapDocument::notify(const MapChange& change)
{
    // Set by compound() while its changes run; it sends one description of the whole afterwards.
    if ( m_quiet )
        return;
    // A copy: a listener may remove itself.
    const std::vector<MapDocumentListener*> listeners = m_listeners;
    for ( MapDocumentListener* listener : listeners )
        listener->map_changed(change);
}

MapDocument::Order MapDocument::order() const
{
    Order entries;
    entries.reserve(m_midi_keys.size());
    for ( const auto& key : m_midi_keys )
        entries.push_back(key.get());
    return entries;
}

// Puts the entries into the order `wanted`, which must name exactly the entries now in the list:
// at() throws for one that is not there, and one left out would be destroyed with the table.
void MapDocument::arrange(const Order& wanted)
{
    std::unordered_map<const MidiKey*, std::unique_ptr<MidiKey>> by_identity;
    by_identity.reserve(m_midi_keys.size());
    for ( auto& key : m_midi_keys )
    {
        const MidiKey* const identity = key.get();
        by_identity.emplace(identity, std::move(key));
    }
    for ( std::size_t i = 0; i < wanted.size(); ++i )
        m_midi_keys[i] = std::move(by_identity.at(wanted[i]));
}

// Lists the rows where a view showing `shown` differs from the list. Both must be equally long, so
// callers first work insertions and removals into `shown`. With A B C shown and A C B in the list,
// rows 1 and 2 are rewritten.
void MapDocument::report_moves(const Order& shown, MapChange& change) const
{
    for ( int i = 0; i < size(); ++i )
    {
        if ( m_midi_keys[i].get() != shown[i] )
            change.rewritten.push_back(i);
    }
}

void MapDocument::record(std::unique_ptr<Step> step)
{
    // Gathering comes before the group, so that a bulk edit made while a group is open reaches the
    // group as one child and counts as one change.
    if ( m_gathering )
    {
        m_gathering->children.push_back(std::move(step));
        return;
    }
    if ( m_group.open )
    {
        // The group's step is made with its first change, so a group in which nothing happens
        // leaves no empty undo step.
        if ( !m_group.step )
        {
            auto group = std::make_unique<Step>(Step::Kind::Group, m_group.name);
            group->selected_before = step->selected_before;
            // The history owns the step. This pointer has to be cleared whenever the step is
            // closed or removed, as end_group(), save() and take_back_to() do.
            m_group.step = group.get();
            keep_in_history(std::move(group));
        }
        // Read before the next line moves the step away.
        m_group.step->selected_after = step->selected_after;
        m_group.step->children.push_back(std::move(step));
        ++m_group.changes;
        return;
    }
    keep_in_history(std::move(step));
}

void MapDocument::keep_in_history(std::unique_ptr<Step> step)
{
    // The first m_done steps are done and the rest could be redone. A new change starts from here,
    // so the redoable steps no longer fit and are dropped.
    m_history.erase(m_history.begin() + m_done, m_history.end());
    // The saved state lay among the dropped steps and cannot be reached by undo or redo any more;
    // -1 matches no number of steps.
    if ( m_clean > m_done )
        m_clean = -1;
    m_history.push_back(std::move(step));
    ++m_done;

    if ( static_cast<int>(m_history.size()) > MAX_STEPS )
    {
        m_history.erase(m_history.begin());
        --m_done;
        // With the oldest step gone, the counts shift down: a saved state at 3 is now at 2. One at
        // 0 lay before the dropped step, which can no longer be undone, so it becomes -1.
        m_clean = m_clean > 0 ? m_clean - 1 : -1;
    }
}

// Neither records a step nor tells the listeners. A row outside the list leaves the selection as
// it was.
bool MapDocument::select(int row)
{
    if ( row < 0 || row >= size() )
        return false;
    m_selected_mkey = row;
    return true;
}

// Returns the first problem found, or null when all three values are in range. A note of 200 is
// refused here before an entry is looked up or made.
const char* MapDocument::key_problem(int channel, int note, int midi_message)
{
    if ( channel < 0 || channel > 15 )
        return TRANSLATABLE("Error midi channel must be between 0-15 ");
    if ( note < 0 || note > 127 )
        return TRANSLATABLE("Error midi note must be between 0-127 ");
    if ( midi_message < 0 || midi_message > MESSAGE_ENCODER )
        return TRANSLATABLE("Error data error ");
    return nullptr;
}

int MapDocument::get_midi_key(int channel, int note, int midi_message) const
{
    for ( std::size_t i = 0; i < m_midi_keys.size(); ++i )
    {
        if ( m_midi_keys[i]->is_equivalent(channel, note, midi_message) )
            return static_cast<int>(i);
    }
    return -1;
}

// A control already in the map is only selected, which adds nothing to the history; a new one is
// inserted and can be undone. With a problem, the map and the selection stay as they were and no
// listener is called.
KeyUse MapDocument::new_midi_key_used(int channel, int note, int midi_message)
{
    KeyUse use;
    use.problem = key_problem(channel, note, midi_message);
    if ( use.problem )
        return use;

    use.row = get_midi_key(channel, note, midi_message);
    if ( use.row >= 0 )
    {
        use.outcome = KeyUse::Outcome::Selected;
        m_selected_mkey = use.row;
        MapChange change(MapChange::Cause::KeyUse);
        change.selection_changed = true;
        notify(change);
        return use;
    }

    use.outcome = KeyUse::Outcome::Inserted;
    use.row = insert_new_mkey(channel, note, midi_message);
    return use;
}

// Adds the entry at its sorted place, selects it and returns its row. The caller has checked the
// values and found no equivalent entry.
int MapDocument::insert_new_mkey(int channel, int note, int midi_message)
{
    std::unique_ptr<MidiKey> entry = new_mkey(channel, note, midi_message);
    count_action(entry->action, +1);
    auto step = std::make_unique<Step>(Step::Kind::Insert,
                                       // TRANSLATORS: an undo step; the control's channel/note.
                                       format_text(translate("Add %s"), {key_text(*entry)}));
    // Taken while `entry` still owns the object; the address stays the same once the list owns it.
    step->entry = entry.get();
    step->selected_before = m_selected_mkey;
    MapChange change(MapChange::Cause::KeyUse);

    if ( midi_keys_in_order(m_midi_keys) )
    {
        // In a sorted list a stable sort would leave the new entry after
        // those with its key, which is where it is put directly.
        step->row = static_cast<int>(sorted_position(m_midi_keys, *entry));
        m_midi_keys.insert(m_midi_keys.begin() + step->row, std::move(entry));
    }
    else
    {
        // A message kind changed from the key panel left the list out of
        // order: sorting moves other entries too, whose rows are rewritten.
        step->before = order();
        m_midi_keys.push_back(std::move(entry));
        ::order_midi_keys(m_midi_keys);
        // Includes the new entry, unlike `before`. That `before` is not empty is what tells
        // apply() that this insert also sorted the list.
        step->after = order();
        step->row = find_entry(step->entry);
        // What a view shows once it has inserted the new row: the old order with the entry at its
        // final place. If C joins B A and sorting gives A B C, this is B A C, so rows 0 and 1 are
        // rewritten.
        Order shown = step->before;
        shown.insert(shown.begin() + step->row, step->entry);
        report_moves(shown, change);
    }
    change.inserted.push_back(step->row);

    const int row = step->row;
    m_selected_mkey = row;
    step->selected_after = row;
    change.selection_changed = true;
    // Recorded before the listeners run, so that one asking for undo_name() already finds the
    // change in the history.
    record(std::move(step));
    notify(change);
    return row;
}

bool MapDocument::delete_selected()
{
    // The last entry cannot be deleted, so a map keeps at least one row.
    if ( size() <= 1 || !has_selected_entry() )
        return false;

    const int row = m_selected_mkey;
    auto step = std::make_unique<Step>(Step::Kind::Delete,
                                       format_text(translate("Delete %s"), {key_text(entry(row))}));
    step->entry = m_midi_keys[row].get();
    step->row = row;
    // The step takes over the entry, so that undo puts back the same object and older steps that
    // name its address still find it. The slot left empty is erased at once.
    step->held = std::move(m_midi_keys[row]);
    m_midi_keys.erase(m_midi_keys.begin() + row);
    count_action(step->held->action, -1);
    // The row number stays and now means the next entry; only at the bottom does it move up.
    // Deleting row 4 of five selects row 3, deleting row 1 keeps 1.
    m_selected_mkey = row == size() ? row - 1 : row;
    step->selected_before = row;
    step->selected_after = m_selected_mkey;

    MapChange change(MapChange::Cause::Delete);
    change.removed.push_back(row);
    change.selection_changed = true;
    record(std::move(step));
    notify(change);
    return true;
}

// Takes the entry rather than its row, since rows can shift between the caller's choice and this
// call. An entry no longer in the map gives false.
bool MapDocument::set_action(const MidiKey* entry, const std::string& action)
{
    const int row = find_entry(entry);
    if ( row < 0 )
        return false;

    MidiKey& key = *m_midi_keys[row];
    // A copy, because key.set_action() overwrites the text that the counts and undo still need.
    const std::string before = key.action;
    // A refused name is told in a message box, whose loop lets learning
    // insert rows meanwhile; nothing changes then.
    if ( !key.set_action(action) || key.action == before )
        return false;

    count_action(before, -1);
    count_action(key.action, +1);
    auto step = std::make_unique<Step>(Step::Kind::SetAction,
                                       format_text(translate("Set Action %s"), {key_text(key)}));
    step->action_before = before;
    step->action_after = key.action;
    field_changed(std::move(step), row, MapChange::Cause::SetAction);
    return true;
}

// Leaves the list unsorted so that the row stays where the user sees it; insert_new_mkey() copes
// with the order this may upset.
bool MapDocument::set_midi_message(int row, int midi_message)
{
    if ( row < 0 || row >= size() )
        return false;
    MidiKey& key = *m_midi_keys[row];
    const int before = key.midi_message;
    key.set_midi_message(midi_message);
    // Compares what the entry now holds, not the argument, so a value that changes nothing makes
    // no undo step.
    if ( key.midi_message == before )
        return false;

    auto step =
        std::make_unique<Step>(Step::Kind::SetMessageKind,
                                   format_text(translate("Set Message Type %s"), {key_text(key)}));
    step->kind_before = before;
    step->kind_after = key.midi_message;
    // The grid shows no message kind; the row is rewritten all the same so
    // that a view need not know which of the entry's fields it shows.
    field_changed(std::move(step), row, MapChange::Cause::SetMessageKind);
    return true;
}

void MapDocument::field_changed(std::unique_ptr<Step> step, int row, MapChange::Cause cause)
{
    // Undoing it shows the entry it changed.
    step->entry = m_midi_keys[row].get();
    // The row number fits again when this step is undone, because the later steps have been
    // reversed by then.
    step->selected_before = step->selected_after = row;
    record(std::move(step));

    MapChange change(cause);
    change.rewritten.push_back(row);
    notify(change);
}

void MapDocument::order_midi_keys()
{
    auto step = std::make_unique<Step>(Step::Kind::Reorder, translate("Sort"));
    step->before = order();
    ::order_midi_keys(m_midi_keys);

    MapChange change(MapChange::Cause::Reorder);
    report_moves(step->before, change);
    // The list was already in order: no undo step and no notification.
    if ( change.rewritten.empty() )
        return;
    step->after = order();
    // The selection keeps its row number, not its entry. Views hear of a changed selection when
    // that row now holds another entry.
    step->selected_before = step->selected_after = m_selected_mkey;
    change.selection_changed = std::find(change.rewritten.begin(), change.rewritten.end(),
                                         m_selected_mkey) != change.rewritten.end();
    record(std::move(step));
    notify(change);
}

void MapDocument::replace(MidiKeyList entries, const std::string& filename)
{
    take(std::move(entries), filename, false);
}

// Puts a whole new map in place, sorted and with the first row selected. The history goes, as its
// steps name entries of the old list. With `unsaved`, m_clean is -1 and matches no number of steps
// until save() sets it.
void MapDocument::take(MidiKeyList entries, const std::string& filename, bool unsaved)
{
    // Before the history is cleared, since the group may point to a step in it.
    end_group();
    ::order_midi_keys(entries);
    m_midi_keys = std::move(entries);
    count_all_actions();
    m_filename = filename;
    m_over_write = false;
    m_history.clear();
    m_done = 0;
    m_clean = unsaved ? -1 : 0;

    MapChange change(MapChange::Cause::Replace);
    change.replaced = true;
    if ( !m_midi_keys.empty() )
    {
        m_selected_mkey = 0;
        change.selection_changed = true;
    }
    notify(change);
}

// Like load(), but for entries already in memory, and the map counts as unsaved from the start.
void MapDocument::restore(MidiKeyList entries, const std::string& filename)
{
    take(std::move(entries), filename, true);
    tell_unknown_actions();
}

void MapDocument::tell_unknown_actions() const
{
    // After the map is shown, so that the box names rows the user sees.
    const std::string text = unknown_actions_text(m_midi_keys);
    if ( !text.empty() )
        notify_user(translate("Error seting value"), text);
}

void MapDocument::new_map()
{
    MidiKeyList entries;
    // One default entry, because a map is not left without rows by the deletions either.
    entries.push_back(std::make_unique<MidiKey>(AttributeMap()));
    replace(std::move(entries), std::string());
}

void MapDocument::load(const std::string& path)
{
    // From the root: the working folder may move, and a path from it would
    // then lead Save to another file.
    const std::string whole = absolute_path(path);
    // The file is read before replace() is entered, so a read that throws leaves the present map
    // as it was.
    replace(read_map_file(whole), whole);
    tell_unknown_actions();
}

void MapDocument::save(const std::string& path)
{
    const std::string whole = absolute_path(path);
    // The whole text is ready before the file is touched.
    const std::string text = create_xml(m_midi_keys);
    // Until the file is written the map keeps the file it had, so that a
    // later Save does not go silently to a file that never was.
    write_file_safely(whole, text);
    // The saved map is the one with the group's changes so far; later ones
    // go into a step of their own, which undo takes back to it.
    if ( m_group.step )
    {
        // Marks the point take_back_to() may not go behind. Saved after three changes, a mark of 2
        // is refused, while later changes can still be taken back to 3.
        m_group.sealed = m_group.changes;
        m_group.step = nullptr;
    }
    m_filename = whole;
    m_over_write = true;
    // The number of steps done now stands for the saved file; undoing moves away from it and
    // redoing comes back.
    m_clean = m_done;
    notify(MapChange(MapChange::Cause::Save));
}

std::string MapDocument::undo_name() const
{
    return can_undo() ? m_history[m_done - 1]->name : std::string();
}

std::string MapDocument::redo_name() const
{
    return can_redo() ? m_history[m_done]->name : std::string();
}

bool MapDocument::undo()
{
    // Closes the group, so that it is undone as one step and a later change does not join it.
    end_group();
    if ( !can_undo() )
        return false;
    // Counts down first: with three steps done, the one at index 2 is undone. It stays in the
    // history for redo().
    Step& step = *m_history[--m_done];
    MapChange change(MapChange::Cause::Undo);
    apply(step, false, change);
    m_selected_mkey = step.selected_before;
    change.selection_changed = true;
    notify(change);
    return true;
}

bool MapDocument::redo()
{
    end_group();
    if ( !can_redo() )
        return false;
    // Counts up afterwards: with two steps done, the one at index 2 is redone and three are done.
    Step& step = *m_history[m_done++];
    MapChange change(MapChange::Cause::Redo);
    apply(step, true, change);
    m_selected_mkey = step.selected_after;
    change.selection_changed = true;
    notify(change);
    return true;
}

// Runs a step forward or backward and adds to `change` the rows that views must update. It leaves
// the selection and the notification to undo(), redo() and take_back_to().
void MapDocument::apply(Step& step, bool forward, MapChange& change)
{
    // An entry goes into the map where it was or leaves it; a step that
    // sorted the list also puts every other entry back where it was.
    const bool into_map = (step.kind == Step::Kind::Insert) == forward;
    switch ( step.kind )
    {
        case Step::Kind::Insert:
        case Step::Kind::Delete:
            if ( into_map )
            {
                // Counted while `held` still has the entry; the next line moves it into the list.
                count_action(step.held->action, +1);
                m_midi_keys.insert(m_midi_keys.begin() + step.row, std::move(step.held));
                change.inserted.push_back(step.row);
            }
            else
            {
                // Found by identity. The entry is in the list whenever a step gets here, so the
                // row needs no check.
                const int row = find_entry(step.entry);
                step.held = std::move(m_midi_keys[row]);
                m_midi_keys.erase(m_midi_keys.begin() + row);
                count_action(step.held->action, -1);
                change.removed.push_back(row);
            }
            // True only for an insert that sorted the list. The entry goes in or out first,
            // because `after` includes it and `before` does not, and arrange() needs exactly the
            // entries present.
            if ( !step.before.empty() )
            {
                const Order shown = order();
                arrange(forward ? step.after : step.before);
                report_moves(shown, change);
            }
            break;
        case Step::Kind::SetAction:
        case Step::Kind::SetMessageKind:
            set_field(step, forward, change);
            break;
        case Step::Kind::Reorder:
        {
            const Order shown = order();
            arrange(forward ? step.after : step.before);
            report_moves(shown, change);
            break;
        }
        case Step::Kind::Group:
        {
            // The rows each change reports hold only between changes; the
            // whole is described from the map before and after.
            const Order shown = order();
            MapChange scratch(change.cause);
            if ( forward )
            {
                for ( auto& child : step.children )
                    apply(*child, true, scratch);
            }
            else
            {
                // The last child goes first, since a child's row and order are right only once the
                // children after it have been reversed.
                for ( auto it = step.children.rbegin(); it != step.children.rend(); ++it )
                    apply(**it, false, scratch);
            }
            std::vector<const MidiKey*> fields;
            field_entries(step, fields);
            describe_since(shown, fields, change);
            break;
        }
    }
}

// Works out what views must do to get from `shown` to the present list: remove rows, insert rows,
// then rewrite rows, in that order. `view` plays this through. From A B C to A D C, row 1 is
// removed, row 1 is inserted and nothing is rewritten.
void MapDocument::describe_since(const Order& shown, const std::vector<const MidiKey*>& fields,
                                 MapChange& change) const
{
    const Order now = order();
    const std::unordered_set<const MidiKey*> was(shown.begin(), shown.end());
    const std::unordered_set<const MidiKey*> is(now.begin(), now.end());

    Order view;
    // Bottom up, in the old numbering, so that removing one row does not shift those still to be
    // removed.
    for ( int row = static_cast<int>(shown.size()) - 1; row >= 0; --row )
    {
        if ( !is.count(shown[row]) )
            change.removed.push_back(row);
    }
    for ( const MidiKey* entry : shown )
    {
        if ( is.count(entry) )
            view.push_back(entry);
    }
    // Top down, so that the rows above are already complete and the final row number is the right
    // place to insert at.
    for ( int row = 0; row < size(); ++row )
    {
        if ( !was.count(now[row]) )
        {
            change.inserted.push_back(row);
            view.insert(view.begin() + row, now[row]);
        }
    }
    report_moves(view, change);
    for ( const MidiKey* entry : fields )
    {
        const int row = find_entry(entry);
        // An inserted row is new to the views and needs no rewriting, and an entry that has left
        // the map has no row.
        if ( row >= 0 && was.count(entry) )
            change.rewritten.push_back(row);
    }
    // unique() drops only neighbouring duplicates, so the rows are sorted first. A row may come
    // both from a move and from a changed field.
    std::sort(change.rewritten.begin(), change.rewritten.end());
    change.rewritten.erase(std::unique(change.rewritten.begin(), change.rewritten.end()),
                           change.rewritten.end());
}

// Runs `changes` as one undo step and one notification. `selected_after` is the row to select
// afterwards, cut to the last row; a negative value keeps the earlier row. Returns false when
// nothing changed.
bool MapDocument::compound(const std::string& name, MapChange::Cause cause, int selected_after,
                           const std::function<void()>& changes)
{
    auto step = std::make_unique<Step>(Step::Kind::Group, name);
    step->selected_before = m_selected_mkey;
    const Order shown = order();
    {
        // The former values are put back afterwards, so that a call made from within another's
        // `changes` adds its step to the outer one and stays quiet.
        Step* const outer = m_gathering;
        const bool was_quiet = m_quiet;
        m_gathering = step.get();
        m_quiet = true;
        changes();
        m_gathering = outer;
        m_quiet = was_quiet;
    }
    if ( step->children.empty() )
    {
        // `changes` may have moved the selection even though it recorded nothing, as the loop in
        // delete_rows() can.
        m_selected_mkey = step->selected_before;
        return false;
    }

    if ( selected_after >= 0 )
        m_selected_mkey = std::min(selected_after, size() - 1);
    else
        m_selected_mkey = step->selected_before;
    step->selected_after = m_selected_mkey;
    // A single change keeps the name it has alone.
    if ( step->children.size() == 1 && name.empty() )
        step->name = step->children.front()->name;

    MapChange change(cause);
    std::vector<const MidiKey*> fields;
    field_entries(*step, fields);
    describe_since(shown, fields, change);
    // Rows that came or went count too, since the same row number may then mean another entry.
    change.selection_changed = m_selected_mkey != step->selected_before
                               || !change.removed.empty() || !change.inserted.empty();
    record(std::move(step));
    notify(change);
    return true;
}

namespace
{

// The rows that are entries, once each, top to bottom.
std::vector<int> entry_rows(std::vector<int> rows, int size)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [size](int row) { return row < 0 || row >= size; }),
               rows.end());
    // Sorted so that unique() finds the duplicates side by side: 4, 2, 4 becomes 2, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

RowsResult MapDocument::delete_rows(std::vector<int> rows)
{
    RowsResult result;
    rows = entry_rows(std::move(rows), size());
    // With every row chosen, the selected one is spared, or the first when nothing is selected, so
    // that the map keeps an entry.
    if ( static_cast<int>(rows.size()) == size() && !rows.empty() )
    {
        const int keep = has_selected_entry() ? m_selected_mkey : 0;
        rows.erase(std::find(rows.begin(), rows.end(), keep));
    }
    if ( rows.empty() )
        return result;

    // Left empty for a single row, so that compound() takes over the name delete_selected() gives
    // its step.
    const std::string name =
        rows.size() == 1
            ? std::string()
            : format_text(translate_plural("Delete %u entry", "Delete %u entries", rows.size()),
                          {std::to_string(rows.size())});
    compound(name, MapChange::Cause::Delete, rows.front(), [&] {
        // Bottom up, so that the rows still to be deleted keep their numbers. delete_selected()
        // works on the selection, which is therefore moved to each row; compound() sets the final
        // one.
        for ( auto it = rows.rbegin(); it != rows.rend(); ++it )
        {
            m_selected_mkey = *it;
            if ( delete_selected() )
                ++result.done;
        }
    });
    return result;
}

RowsResult MapDocument::set_action_rows(std::vector<int> rows, const std::string& action)
{
    RowsResult result;
    const int kind = catalogue_kind(action);
    std::vector<const MidiKey*> entries;
    for ( const int row : entry_rows(std::move(rows), size()) )
    {
        // Encoders are passed over even for an action of their own catalogue, and count among the
        // rows of another kind.
        if ( entry(row).object_type == kind && kind != MIDI_ENCODER )
            entries.push_back(&entry(row));
        else
            ++result.other_kind;
    }
    // Counts the rows that end up with the action, including those that had it. The undo name
    // counts only real changes: of three buttons, one already set, `done` is 3 and the name says
    // 2.
    result.done = static_cast<int>(entries.size());
    int changed = 0;
    for ( const MidiKey* key : entries )
        changed += key->action != action;

    const std::string name =
        changed == 1 ? std::string()
                     : format_text(translate_plural("Set Action on %u entry",
                                                    "Set Action on %u entries",
                                                    static_cast<unsigned long>(changed)),
                                   {std::to_string(changed)});
    compound(name, MapChange::Cause::SetAction, -1, [&] {
        for ( const MidiKey* key : entries )
            set_action(key, action);
    });
    return result;
}

// Gives `first` and the actions after it in its series to the rows of its kind, top to bottom.
// Rows of another kind are skipped without using up an action. Encoder actions and names outside
// the catalogue fill nothing.
FillResult MapDocument::fill_series(std::vector<int> rows, const std::string& first)
{
    FillResult result;
    const int kind = catalogue_kind(first);
    if ( kind != MIDI_BUTTON && kind != MIDI_FADER )
        return result;

    // The whole series is dealt out before the map is changed, so the result is known even where
    // an entry already has its action.
    std::vector<std::pair<const MidiKey*, std::string>> gifts;
    std::string action = first;
    for ( const int row : entry_rows(std::move(rows), size()) )
    {
        if ( entry(row).object_type != kind )
        {
            ++result.other_kind;
            continue;
        }
        // The series has run out. Starting at BUTTON_GO29 over four buttons, two are filled,
        // `left` becomes 2 and `stopped_row` is the third button's row.
        if ( action.empty() )
        {
            if ( result.left++ == 0 )
                result.stopped_row = row;
            continue;
        }
        gifts.emplace_back(&entry(row), action);
        result.last = action;
        action = next_in_series(action);
    }
    result.filled = static_cast<int>(gifts.size());
    if ( gifts.empty() )
        return result;
    result.first = first;

    // TRANSLATORS: an undo step; the first and last actions given ("BUTTON_GO1–BUTTON_GO8").
    compound(format_text(translate("Fill %s"), {action_range(result.first, result.last)}), MapChange::Cause::SetAction, -1,
             [&] {
                 for ( const auto& gift : gifts )
                     set_action(gift.first, gift.second);
             });
    return result;
}

// Returns a number by which the caller can later ask group_open() whether its own group is still
// the open one.
int MapDocument::begin_group(const std::string& name)
{
    end_group();
    m_group.open = true;
    m_group.name = name;
    return ++m_group.number;
}

// Also keeps the name for a step not made yet, before the first change or after a save.
void MapDocument::rename_group(const std::string& name)
{
    m_group.name = name;
    if ( m_group.step )
        m_group.step->name = name;
}

void MapDocument::end_group()
{
    // The number outlives the reset, so that the next group gets a new one and an ended group is
    // not mistaken for it. The group's step stays in the history.
    const int number = m_group.number;
    m_group = Group();
    m_group.number = number;
}

bool MapDocument::group_open(int group) const
{
    return m_group.open && m_group.number == group;
}

// Undoes the open group's changes beyond the first `mark` and drops them, so that redo cannot
// bring them back. A mark behind the last save is refused; one at or past the present count
// succeeds with nothing to do.
bool MapDocument::take_back_to(int mark)
{
    if ( !m_group.open || mark < m_group.sealed )
        return false;
    if ( mark >= m_group.changes )
        return true;

    // Set here: there are more changes than `mark`, and so more than were sealed, which means a
    // change has been recorded since the last save.
    Step& step = *m_group.step;
    const Order shown = order();
    MapChange change(MapChange::Cause::TakeBack);
    MapChange scratch(change.cause);
    std::vector<const MidiKey*> fields;
    int selected = m_selected_mkey;
    // The undone steps are dropped at once, the entries they held with them:
    // the fields' entries are looked up before.
    std::vector<std::unique_ptr<Step>> undone;
    while ( m_group.changes > mark )
    {
        std::unique_ptr<Step> child = std::move(step.children.back());
        step.children.pop_back();
        --m_group.changes;
        apply(*child, false, scratch);
        selected = child->selected_before;
        field_entries(*child, fields);
        // Kept to the end of the function, because an undone insert owns its entry, whose address
        // `shown` and `fields` may still name.
        undone.push_back(std::move(child));
    }
    describe_since(shown, fields, change);
    if ( step.children.empty() )
    {
        // Nothing of the group is left in the history.
        m_history.pop_back();
        // The group's step was the newest in the history, so it was the one at the back; `step`
        // must not be used after it is gone.
        --m_done;
        m_group.step = nullptr;
    }
    else
    {
        step.selected_after = selected;
    }
    m_selected_mkey = std::min(selected, size() - 1);
    change.selection_changed = true;
    notify(change);
    return true;
}

// Writes the fields directly instead of through MidiKey's setters, so that undo can put back an
// unknown action kept from a file, which set_action() might refuse. The counts follow by hand.
void MapDocument::set_field(Step& step, bool forward, MapChange& change)
{
    const int row = find_entry(step.entry);
    MidiKey& key = *m_midi_keys[row];
    if ( step.kind == Step::Kind::SetAction )
    {
        count_action(key.action, -1);
        key.action = forward ? step.action_after : step.action_before;
        count_action(key.action, +1);
    }
    else
        key.midi_message = forward ? step.kind_after : step.kind_before;
    change.rewritten.push_back(row);
}

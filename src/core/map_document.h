#pragma once

#include "core/midi_key.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// What one change did to the map, so that a view updates only what changed.
// Rows are applied in this order: `removed` (numbered as before the change,
// highest first), then `inserted` (numbered as after it, lowest first), then
// `rewritten` (as after it).
struct MapChange
{
    enum class Cause
    {
        KeyUse,          // a learned or simulated control selected or added
        Delete,
        SetAction,
        SetMessageKind,
        Reorder,         // the list sorted again
        Replace,         // New or Load: every row is new
        Save,            // only the file name and the saved state changed
        Undo,
        Redo,
        TakeBack,        // the last changes of an open group undone for good
    };

    explicit MapChange(Cause why) : cause(why) {}

    Cause cause;
    std::vector<int> removed;
    std::vector<int> inserted;
    std::vector<int> rewritten;
    bool replaced = false;           // rebuild every row
    // selected_mkey() moved, or another entry stands at it; a selected entry
    // whose fields changed is among the rewritten rows instead.
    bool selection_changed = false;
};

class MapDocumentListener
{
public:
    virtual void map_changed(const MapChange& change) = 0;

protected:
    ~MapDocumentListener() = default;
};

// What a key use did.
struct KeyUse
{
    enum class Outcome
    {
        Invalid,   // `problem` says why; nothing changed
        Selected,  // an equivalent entry existed
        Inserted,
    };

    Outcome outcome = Outcome::Invalid;
    int row = -1;
    const char* problem = nullptr;
};

// What an operation on several rows did.
struct RowsResult
{
    // Entries removed, or given the action (those that had it already too).
    int done = 0;
    // Entries left as they were because their kind is not the action's.
    int other_kind = 0;
};

// What a fill did: the rows of the first action's kind took the series'
// actions in turn, top to bottom, until the series ended.
struct FillResult
{
    int filled = 0;
    int other_kind = 0;
    // Rows of the kind the series did not reach, from `stopped_row` on.
    int left = 0;
    int stopped_row = -1;
    std::string first;
    std::string last;
};

// The map being edited: its entries in display order, the selected entry,
// the file it belongs to and whether it changed since it was last saved,
// loaded or made new. Every change to the map goes through its operations,
// which tell the listeners what changed. Selecting is the caller's own act
// and returns its result instead; the operations that move the selection as
// a consequence report it.
//
// Each change is kept as a step that can be undone and redone, with the
// selection it had; New, Load and restoring a kept map start a new history.
// The map is unsaved exactly when the steps done are not those it was last
// saved or loaded with, so undoing back to that point makes it saved again.
//
// Operations may show a message box through the core's notifier (an action
// the catalogue does not have, actions it lacks in a map loaded or restored);
// its loop keeps dispatching timer events, so learning can change the
// document while an operation waits. The operations hold entries by identity
// across that.
class MapDocument
{
public:
    // Far more than a session of learning makes; the oldest steps go first.
    static constexpr int MAX_STEPS = 10000;

    MapDocument();
    ~MapDocument();
    MapDocument(const MapDocument&) = delete;
    MapDocument& operator=(const MapDocument&) = delete;

    const MidiKeyList& midi_keys() const { return m_midi_keys; }
    int size() const { return static_cast<int>(m_midi_keys.size()); }
    const MidiKey& entry(int row) const { return *m_midi_keys[row]; }
    // Index of the entry, or -1.
    int find_entry(const MidiKey* entry) const;

    // May name no entry: after a load of a file without entries it keeps its
    // former value.
    int selected_mkey() const { return m_selected_mkey; }
    bool has_selected_entry() const;

    // How many entries carry the action of the entry at `row`, itself
    // included; 0 for an entry without an action. Kept as the map changes,
    // so that a view asks it of any row for nothing.
    int action_count(int row) const;
    // How many entries carry an action that another entry carries too.
    int sharing_entries() const { return m_sharing_entries; }
    const std::string& filename() const { return m_filename; }
    bool over_write() const { return m_over_write; }
    bool modified() const { return m_done != m_clean; }

    void add_listener(MapDocumentListener& listener);
    void remove_listener(MapDocumentListener& listener);

    // False, with nothing changed, for a row that is not an entry.
    bool select(int row);

    // Why a control cannot be used, in the words the user is shown (English,
    // to be translated where shown), or nullptr when it can.
    static const char* key_problem(int channel, int note, int midi_message);
    // Index of the first entry equivalent to the control, or -1.
    int get_midi_key(int channel, int note, int midi_message) const;
    // Selects the control's entry, or adds one in its sorted place and
    // selects that.
    KeyUse new_midi_key_used(int channel, int note, int midi_message);
    // Adds a new entry for the control in its sorted place and selects it;
    // returns its row.
    int insert_new_mkey(int channel, int note, int midi_message);

    // Removes the selected entry and selects the one that took its row (the
    // new last one when it was last). Refused when the map would be left
    // empty or nothing valid is selected.
    bool delete_selected();
    // Gives the entry a catalogue action; a name its kind does not have is
    // refused and the user told. True when the action changed.
    bool set_action(const MidiKey* entry, const std::string& action);
    // Sets a button's message kind without sorting again: press, value,
    // change or change-mode. True when it changed.
    bool set_midi_message(int row, int midi_message);
    // Sorts the list again (stable).
    void order_midi_keys();

    // New: one default entry, no file.
    void new_map();
    // Replaces the map by the entries, sorted, as belonging to `filename`
    // (a map just read from it, not yet saved by the program). The first
    // entry is selected; with none, the selection stays as it was.
    void replace(MidiKeyList entries, const std::string& filename);
    // Replaces the map by entries kept from an earlier session that ended
    // without saving them: the map is unsaved, belongs to `filename` as it
    // did then, and is not replaced there without asking. Tells the user,
    // once, of the actions the catalogue lacks.
    void restore(MidiKeyList entries, const std::string& filename);
    // Reads the map file and replaces the map by it, then tells the user,
    // once, of the actions the catalogue lacks. Throws MapFileError, with
    // the map unchanged, when the file cannot be read. The map's file, and
    // the path in the error, are from the root (absolute_path()), so that
    // they name the same file wherever the program works later.
    void load(const std::string& path);
    // Writes the map to `path` through the safe save and makes it, from the
    // root, the map's file, to be replaced without asking from now on.
    // Throws SaveError when the file could not be written; the map then
    // keeps the file it had and stays unsaved.
    void save(const std::string& path);

    // Several rows at once, each one step of the history. `rows` may come in
    // any order and hold rows twice; rows that are no entries are ignored.
    // Deleting them all keeps the entry at the selection (or the first), as
    // a map never loses its last entry; the selection goes to the entry that
    // took the place of the first removed.
    RowsResult delete_rows(std::vector<int> rows);
    // Gives the catalogue action to the rows of its kind, without a message
    // box: rows of another kind are counted and left.
    RowsResult set_action_rows(std::vector<int> rows, const std::string& action);
    // Gives the rows of the first action's kind the actions of its series,
    // in map order, from `first` on.
    FillResult fill_series(std::vector<int> rows, const std::string& first);

    // Gathers the changes made from now until end_group() into one step of
    // the history, `name` (a pass of assignments made control by control).
    // Undo, redo, and a map replaced, end the group; a save ends its step,
    // and the changes after it make a step of their own. Returns the
    // group's number for group_open().
    int begin_group(const std::string& name);
    // Names the group's step, as the Edit menu shows it from the next
    // change on.
    void rename_group(const std::string& name);
    void end_group();
    bool group_open(int group) const;
    // Counts the changes the open group gathered; take_back_to() undoes, for
    // good, those after a count it gave. False, with nothing undone, when
    // some of them went into a step already closed by a save.
    int group_mark() const { return m_group.changes; }
    bool take_back_to(int mark);

    bool can_undo() const { return m_done > 0; }
    bool can_redo() const { return m_done < static_cast<int>(m_history.size()); }
    // What undo and redo would take back or do again, "Delete 0/36"; empty
    // when there is nothing.
    std::string undo_name() const;
    std::string redo_name() const;
    // False when there is nothing to undo or redo.
    bool undo();
    bool redo();

private:
    struct Step;
    // The entries by identity, in list order.
    using Order = std::vector<const MidiKey*>;

    void notify(const MapChange& change);
    // Runs `changes`, made through the single-entry operations, as one step
    // named `name` and reports them as one change; the selection then goes
    // to `selected_after` (or stays, for -1). False when nothing changed.
    bool compound(const std::string& name, MapChange::Cause cause, int selected_after,
                  const std::function<void()>& changes);
    // Adds to `change` the rows removed, inserted and moved since the map
    // was in the order `shown`, and the rows of the entries in `fields`.
    // The entries whose fields the step, and the steps in it, change.
    static void field_entries(const Step& step, std::vector<const MidiKey*>& entries);
    void describe_since(const Order& shown, const std::vector<const MidiKey*>& fields,
                        MapChange& change) const;
    void take(MidiKeyList entries, const std::string& filename, bool unsaved);
    // Shows the box that names the actions the catalogue lacks, if any.
    void tell_unknown_actions() const;
    Order order() const;
    // Puts the same entries in the order given.
    void arrange(const Order& wanted);
    // Adds to `change` the rows whose entry is not the one a view shows
    // there, given what it shows once the change's rows are removed and
    // inserted.
    void report_moves(const Order& shown, MapChange& change) const;
    // Keeps a change that was done, dropping what could have been redone.
    void record(std::unique_ptr<Step> step);
    void keep_in_history(std::unique_ptr<Step> step);
    // Keeps the step that changed a field of the entry at `row`, and tells.
    void field_changed(std::unique_ptr<Step> step, int row, MapChange::Cause cause);
    // Does the step again, or takes it back, and reports the rows.
    void apply(Step& step, bool forward, MapChange& change);
    // Sets a field of the entry the step is about, without the catalogue's
    // check: an undone action may be one read from a file.
    void set_field(Step& step, bool forward, MapChange& change);
    // Counts an entry's action in (+1) or out (-1) of the map.
    void count_action(const std::string& action, int delta);
    void count_all_actions();

    MidiKeyList m_midi_keys;
    int m_selected_mkey = 0;
    std::string m_filename;
    bool m_over_write = false;
    std::vector<MapDocumentListener*> m_listeners;
    // Entries per action, for the actions the map holds.
    std::unordered_map<std::string, int> m_action_counts;
    int m_sharing_entries = 0;

    std::vector<std::unique_ptr<Step>> m_history;
    // Steps done, the first ones of m_history; the rest can be redone.
    int m_done = 0;
    // m_done at the last save or load; -1 when no state of the history is
    // the saved one.
    int m_clean = 0;

    // The open group, whose changes go into one step.
    struct Group
    {
        bool open = false;
        int number = 0;
        std::string name;
        // The history's last step, gathering the group's changes; none yet,
        // or none since a save.
        Step* step = nullptr;
        int changes = 0;
        // Changes in steps a save closed.
        int sealed = 0;
    } m_group;
    // A compound operation's step, gathering its changes before it is kept.
    Step* m_gathering = nullptr;
    // Set while a compound operation makes its changes: it tells them once.
    bool m_quiet = false;
};

// "channel/note", as the grid shows an entry.
std::string key_text(const MidiKey& entry);

// What the user is told of the entries whose action the catalogue of their
// kind lacks, which are kept and saved as they were read; empty when there
// are none.
std::string unknown_actions_text(const MidiKeyList& entries);

// A default entry for a control: a button with "BUTTON_DBO", or for the fader
// kind of message a fader with the first fader action.
std::unique_ptr<MidiKey> new_mkey(int channel, int note, int midi_message);

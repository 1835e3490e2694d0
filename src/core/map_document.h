#pragma once

#include "core/midi_key.h"

#include <string>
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

// The map being edited: its entries in display order, the selected entry,
// the file it belongs to and whether it changed since it was last saved,
// loaded or made new. Every change to the map goes through its operations,
// which tell the listeners what changed. Selecting is the caller's own act
// and returns its result instead; the operations that move the selection as
// a consequence report it.
//
// Operations may show a message box through the core's notifier (an action
// the catalogue does not have, an invalid action read from a file); its loop
// keeps dispatching timer events, so learning can change the document while
// an operation waits. The operations hold entries by identity across that.
class MapDocument
{
public:
    MapDocument() = default;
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
    const std::string& filename() const { return m_filename; }
    bool over_write() const { return m_over_write; }
    bool modified() const { return m_modified; }

    void add_listener(MapDocumentListener& listener);
    void remove_listener(MapDocumentListener& listener);

    // False, with nothing changed, for a row that is not an entry.
    bool select(int row);

    // Why a control cannot be used, in the words the user is shown, or
    // nullptr when it can.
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
    // did then, and is not replaced there without asking.
    void restore(MidiKeyList entries, const std::string& filename);
    // Reads the map file and replaces the map by it. Throws MapFileError,
    // with the map unchanged, when the file cannot be read.
    void load(const std::string& path);
    // Makes `path` the map's file, to be replaced without asking from now
    // on, and writes the map there through the safe save. Throws
    // SaveError when the file could not be written; the map then keeps that
    // file name and stays unsaved.
    void save(const std::string& path);

private:
    void notify(const MapChange& change);
    void take(MidiKeyList entries, const std::string& filename, bool unsaved);
    // Takes the entry into its sorted place, or sorts the whole list when
    // the list was out of order, and reports the rows.
    int insert_sorted(std::unique_ptr<MidiKey> entry, MapChange& change);
    void set_modified();
    // Reports that one entry's fields changed.
    void entry_changed(MapChange::Cause cause, int row);

    MidiKeyList m_midi_keys;
    int m_selected_mkey = 0;
    std::string m_filename;
    bool m_over_write = false;
    bool m_modified = false;
    std::vector<MapDocumentListener*> m_listeners;
};

// A default entry for a control: a button with "BUTTON_DBO", or for the fader
// kind of message a fader with the first fader action.
std::unique_ptr<MidiKey> new_mkey(int channel, int note, int midi_message);

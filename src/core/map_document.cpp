#include "core/map_document.h"

#include "core/actions.h"
#include "core/map_reader.h"
#include "core/map_writer.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <utility>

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
    // A copy: a listener may remove itself.
    const std::vector<MapDocumentListener*> listeners = m_listeners;
    for ( MapDocumentListener* listener : listeners )
        listener->map_changed(change);
}

void MapDocument::set_modified()
{
    m_modified = true;
}

void MapDocument::entry_changed(MapChange::Cause cause, int row)
{
    MapChange change(cause);
    change.rewritten.push_back(row);
    set_modified();
    notify(change);
}

bool MapDocument::select(int row)
{
    if ( row < 0 || row >= size() )
        return false;
    m_selected_mkey = row;
    return true;
}

const char* MapDocument::key_problem(int channel, int note, int midi_message)
{
    if ( channel < 0 || channel > 15 )
        return "Error midi channel must be between 0-15 ";
    if ( note < 0 || note > 127 )
        return "Error midi note must be between 0-127 ";
    if ( midi_message < 0 || midi_message > MESSAGE_ENCODER )
        return "Error data error ";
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

int MapDocument::insert_sorted(std::unique_ptr<MidiKey> entry, MapChange& change)
{
    if ( midi_keys_in_order(m_midi_keys) )
    {
        // In a sorted list a stable sort would leave the new entry after
        // those with its key, which is where it is put directly.
        const std::size_t position = sorted_position(m_midi_keys, *entry);
        m_midi_keys.insert(m_midi_keys.begin() + static_cast<std::ptrdiff_t>(position),
                           std::move(entry));
        change.inserted.push_back(static_cast<int>(position));
        return static_cast<int>(position);
    }

    // A message kind changed from the key panel left the list out of order:
    // sorting moves other entries too, whose rows are rewritten.
    std::vector<const MidiKey*> before;
    before.reserve(m_midi_keys.size() + 1);
    for ( const auto& key : m_midi_keys )
        before.push_back(key.get());
    const MidiKey* const added = entry.get();
    m_midi_keys.push_back(std::move(entry));
    ::order_midi_keys(m_midi_keys);

    const int row = find_entry(added);
    before.insert(before.begin() + row, added);
    change.inserted.push_back(row);
    for ( int i = 0; i < size(); ++i )
    {
        if ( m_midi_keys[i].get() != before[i] )
            change.rewritten.push_back(i);
    }
    return row;
}

int MapDocument::insert_new_mkey(int channel, int note, int midi_message)
{
    MapChange change(MapChange::Cause::KeyUse);
    const int row = insert_sorted(new_mkey(channel, note, midi_message), change);
    m_selected_mkey = row;
    change.selection_changed = true;
    set_modified();
    notify(change);
    return row;
}

bool MapDocument::delete_selected()
{
    if ( size() <= 1 || !has_selected_entry() )
        return false;

    const int row = m_selected_mkey;
    m_midi_keys.erase(m_midi_keys.begin() + row);
    m_selected_mkey = row == size() ? row - 1 : row;

    MapChange change(MapChange::Cause::Delete);
    change.removed.push_back(row);
    change.selection_changed = true;
    set_modified();
    notify(change);
    return true;
}

bool MapDocument::set_action(const MidiKey* entry, const std::string& action)
{
    const int row = find_entry(entry);
    if ( row < 0 )
        return false;

    MidiKey& key = *m_midi_keys[row];
    const std::string before = key.action;
    // A refused name is told in a message box, whose loop lets learning
    // insert rows meanwhile; nothing changes then.
    if ( !key.set_action(action) || key.action == before )
        return false;

    entry_changed(MapChange::Cause::SetAction, row);
    return true;
}

bool MapDocument::set_midi_message(int row, int midi_message)
{
    if ( row < 0 || row >= size() )
        return false;
    MidiKey& key = *m_midi_keys[row];
    const int before = key.midi_message;
    key.set_midi_message(midi_message);
    if ( key.midi_message == before )
        return false;

    // The grid shows no message kind; the row is rewritten all the same so
    // that a view need not know which of the entry's fields it shows.
    entry_changed(MapChange::Cause::SetMessageKind, row);
    return true;
}

void MapDocument::order_midi_keys()
{
    std::vector<const MidiKey*> before;
    before.reserve(m_midi_keys.size());
    for ( const auto& key : m_midi_keys )
        before.push_back(key.get());
    ::order_midi_keys(m_midi_keys);

    MapChange change(MapChange::Cause::Reorder);
    for ( int i = 0; i < size(); ++i )
    {
        if ( m_midi_keys[i].get() != before[i] )
            change.rewritten.push_back(i);
    }
    if ( change.rewritten.empty() )
        return;
    change.selection_changed = std::find(change.rewritten.begin(), change.rewritten.end(),
                                         m_selected_mkey) != change.rewritten.end();
    set_modified();
    notify(change);
}

void MapDocument::replace(MidiKeyList entries, const std::string& filename)
{
    take(std::move(entries), filename, false);
}

void MapDocument::take(MidiKeyList entries, const std::string& filename, bool unsaved)
{
    ::order_midi_keys(entries);
    m_midi_keys = std::move(entries);
    m_filename = filename;
    m_over_write = false;
    m_modified = unsaved;

    MapChange change(MapChange::Cause::Replace);
    change.replaced = true;
    if ( !m_midi_keys.empty() )
    {
        m_selected_mkey = 0;
        change.selection_changed = true;
    }
    notify(change);
}

void MapDocument::restore(MidiKeyList entries, const std::string& filename)
{
    take(std::move(entries), filename, true);
}

void MapDocument::new_map()
{
    MidiKeyList entries;
    entries.push_back(std::make_unique<MidiKey>(AttributeMap()));
    replace(std::move(entries), std::string());
}

void MapDocument::load(const std::string& path)
{
    replace(read_map_file(path), path);
}

void MapDocument::save(const std::string& path)
{
    m_filename = path;
    m_over_write = true;
    const std::string text = create_xml(m_midi_keys);
    try
    {
        write_file_safely(path, text);
    }
    catch ( ... )
    {
        notify(MapChange(MapChange::Cause::Save));
        throw;
    }
    m_modified = false;
    notify(MapChange(MapChange::Cause::Save));
}

/*
 * Builds map entries from string attributes, checks actions against the catalogue of their kind
 * and keeps lists of entries sorted. Loading runs from load through load_attribute to
 * custom_set_attribute, one key at a time in the order of MIDI_ATTR_KEYS; object_type comes first
 * because later keys are read according to the kind it sets. Loaded actions skip the catalogue,
 * while set_action refuses a name the catalogue lacks. sort_key gives the one order that
 * order_midi_keys, sorted_position and midi_keys_in_order share.
 */
#include "core/midi_key.h"

#include "core/actions.h"
#include "core/notify.h"
#include "core/text.h"
#include "core/translate.h"

#include <algorithm>
#include <iostream>

std::string object_type_name(int object_type)
{
    switch ( object_type )
    {
        case MIDI_BUTTON: return translate_in_context("control kind", "Button");
        case MIDI_FADER: return translate_in_context("control kind", "Fader");
        case MIDI_ENCODER: return translate_in_context("control kind", "Encoder");
        case MIDI_SELECTOR: return translate_in_context("control kind", "Selector");
    }
    // TRANSLATORS: the kind of a control that Tonvik does not know.
    return translate("N/A");
}

const std::vector<int> MIDI_MESSAGES = {
    MESSAGE_PRESS, MESSAGE_VALUE, MESSAGE_CHANGE, MESSAGE_CHANGE_MODE, MESSAGE_FADER,
};

// The order is the load order, and later keys win: for a FADER, playback_number "3" replaces a
// stored action with FADER_PLAYBACK_3, and a true master replaces that with FADER_MASTER. With
// object_type further back, it would clear an action already read.
const std::vector<std::string> MIDI_ATTR_KEYS = {
    "object_type", "octave", "note", "mode_value", "change_note", "action", "on_press",
    "on_release", "playback_number", "master", "change_mode", "up_only", "down_only",
};

const std::vector<std::string> TRUELIST = {"TRUE", "True", "true", "T", "t"};

namespace
{

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool is_true(const std::string& value)
{
    return contains(TRUELIST, value);
}

bool is_integer_key(const std::string& key)
{
    return key == "octave" || key == "note" || key == "playback_number";
}

} // namespace

const std::vector<std::string>* catalogue_of(int object_type)
{
    switch ( object_type )
    {
        case MIDI_BUTTON: return &BUTTON_ACTIONS;
        case MIDI_FADER: return &FADER_ACTIONS;
        case MIDI_ENCODER: return &ENCODER_ACTIONS;
    }
    return nullptr;
}

AttributeError::AttributeError(const std::string& key, const std::string& value)
    : std::runtime_error("invalid integer for '" + key + "': " + quote_value(value)),
      m_key(key),
      m_value(value)
{
}

MidiKey::MidiKey(const AttributeMap& attributes)
{
    load(attributes);
}

void MidiKey::load(const AttributeMap& attributes)
{
    for ( const std::string& key : MIDI_ATTR_KEYS )
        load_attribute(attributes, key);
}

void MidiKey::load_attribute(const AttributeMap& attributes, const std::string& key)
{
    // An absent key leaves its field alone, so a second load on the same entry keeps earlier
    // values.
    const auto it = attributes.find(key);
    if ( it != attributes.end() )
        custom_set_attribute(key, it->second);
}

void MidiKey::custom_set_attribute(const std::string& key, const std::string& value)
{
    if ( key == "object_type" )
    {
        set_object_type(value);
        return;
    }
    if ( key == "action" )
    {
        // Kept as read: an action the catalogue lacks is the user's all the
        // same, and a save writes it back.
        action = value;
        return;
    }

    if ( is_integer_key(key) )
    {
        int number = 0;
        // When load throws on an existing entry, the keys before the bad one stay applied.
        if ( !parse_int(value, number) )
            throw AttributeError(key, value);

        if ( key == "octave" )
            octave = number;
        else if ( key == "note" )
            note = number;
        else if ( object_type == MIDI_FADER )
            action = "FADER_PLAYBACK_" + std::to_string(number);
        return;
    }

    // A flag that is not true changes nothing and does not undo an earlier one. Matching is exact,
    // so "1" counts as not true.
    if ( !is_true(value) )
        return;

    if ( key == "mode_value" && object_type == MIDI_BUTTON )
        midi_message = MESSAGE_VALUE;
    else if ( key == "change_note" && object_type == MIDI_BUTTON )
        midi_message = MESSAGE_CHANGE;
    else if ( key == "change_mode" && object_type == MIDI_BUTTON )
        midi_message = MESSAGE_CHANGE_MODE;
    else if ( key == "master" && object_type == MIDI_FADER )
        action = "FADER_MASTER";
    else if ( key == "down_only" && object_type == MIDI_ENCODER )
        encoder_up = false;
}

// A value outside the three names leaves the entry as it was. A fader turned into a button goes
// back from MESSAGE_FADER to MESSAGE_PRESS, since is_equivalent would otherwise match it to fader
// messages alone.
void MidiKey::set_object_type(const std::string& value)
{
    if ( value == "BUTTON" )
    {
        object_type = MIDI_BUTTON;
    }
    else if ( value == "FADER" )
    {
        object_type = MIDI_FADER;
        action.clear();
    }
    else if ( value == "ENCODER" )
    {
        object_type = MIDI_ENCODER;
        action.clear();
    }
    else
    {
        std::cout << "ERROR TYPE " << quote_value(value) << std::endl;
        return;
    }
    // The file does not carry a fader's message kind; its kind says it.
    if ( object_type == MIDI_FADER )
        midi_message = MESSAGE_FADER;
    else if ( midi_message == MESSAGE_FADER )
        midi_message = MESSAGE_PRESS;
}

bool MidiKey::set_action(const std::string& value)
{
    if ( is_catalogue_action(object_type, value) )
    {
        action = value;
        return true;
    }

    notify_user(translate("Error seting value"),
                translate("Error action not valid for object type") + quote_value(value) + " "
                    + std::to_string(object_type));
    return false;
}

// Takes 0 to 3; MESSAGE_FADER, MESSAGE_ENCODER and numbers outside the range leave the old kind in
// place.
void MidiKey::set_midi_message(int value)
{
    if ( value >= MESSAGE_PRESS && value <= MESSAGE_CHANGE_MODE )
        midi_message = value;
}

bool MidiKey::is_equivalent(int channel, int note_number, int message) const
{
    if ( octave != channel || note != note_number )
        return false;
    if ( midi_message == MESSAGE_ENCODER )
        return false;
    // Fader messages pair with fader entries alone. Otherwise the message kind does not matter: an
    // entry with MESSAGE_VALUE is found by a MESSAGE_PRESS on its channel and note.
    if ( midi_message == MESSAGE_FADER || message == MESSAGE_FADER )
        return midi_message == message;
    return true;
}

bool is_catalogue_action(int object_type, const std::string& action)
{
    const std::vector<std::string>* const actions = catalogue_of(object_type);
    return actions && contains(*actions, action);
}

bool has_unknown_action(const MidiKey& entry)
{
    return !entry.action.empty() && !is_catalogue_action(entry.object_type, entry.action);
}

long long MidiKey::sort_key() const
{
    // Channel 1, note 36, message 4 gives (256 + 36) * 10 + 4 = 2924. The channel outranks the
    // note while notes stay within 0 to 255; note 256 on channel 0 ties with note 0 on channel 1.
    // The cast comes first so that the arithmetic is 64-bit.
    return (static_cast<long long>(octave) * 256 + note) * 10 + midi_message;
}

namespace
{

bool sorts_before(const std::unique_ptr<MidiKey>& a, const std::unique_ptr<MidiKey>& b)
{
    return a->sort_key() < b->sort_key();
}

} // namespace

void order_midi_keys(MidiKeyList& midi_keys)
{
    std::stable_sort(midi_keys.begin(), midi_keys.end(), sorts_before);
}

std::size_t sorted_position(const MidiKeyList& midi_keys, const MidiKey& entry)
{
    const long long key = entry.sort_key();
    // A binary search, so the list must already be sorted. With keys 10, 20, 20, 30 a new 20 goes
    // to position 3; an empty list gives 0.
    const auto after = std::upper_bound(
        midi_keys.begin(), midi_keys.end(), key,
        [](long long value, const std::unique_ptr<MidiKey>& other) { return value < other->sort_key(); });
    return static_cast<std::size_t>(after - midi_keys.begin());
}

bool midi_keys_in_order(const MidiKeyList& midi_keys)
{
    return std::is_sorted(midi_keys.begin(), midi_keys.end(), sorts_before);
}

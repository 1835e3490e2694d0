#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Object kinds: what the console treats a control as.
constexpr int MIDI_BUTTON = 0;
constexpr int MIDI_FADER = 1;
constexpr int MIDI_ENCODER = 2;
constexpr int MIDI_SELECTOR = 3;

// Message kinds: how a control was recognised.
constexpr int MESSAGE_PRESS = 0;
constexpr int MESSAGE_VALUE = 1;
constexpr int MESSAGE_CHANGE = 2;
constexpr int MESSAGE_CHANGE_MODE = 3;
constexpr int MESSAGE_FADER = 4;
constexpr int MESSAGE_ENCODER = 5;

// "Button", "Fader", "Encoder", "Selector", or "N/A" for a kind the program
// does not know (a map file may hold any number), in the user's language.
std::string object_type_name(int object_type);

extern const std::vector<int> MIDI_MESSAGES;
extern const std::vector<std::string> MIDI_ATTR_KEYS;
extern const std::vector<std::string> TRUELIST;

using AttributeMap = std::map<std::string, std::string>;

// An integer attribute whose value does not read as an int.
class AttributeError : public std::runtime_error
{
public:
    AttributeError(const std::string& key, const std::string& value);

    const std::string& key() const { return m_key; }
    const std::string& value() const { return m_value; }

private:
    std::string m_key;
    std::string m_value;
};

// One entry of the map: a control identified by channel (kept in `octave`)
// and first data byte, with its object kind, message kind and action.
class MidiKey
{
public:
    MidiKey() = default;
    // Throws AttributeError when an integer key does not hold an integer.
    explicit MidiKey(const AttributeMap& attributes);

    void load(const AttributeMap& attributes);
    void load_attribute(const AttributeMap& attributes, const std::string& key);
    void custom_set_attribute(const std::string& key, const std::string& value);

    // A fader takes the fader message kind, as a learned one has, so that
    // moving it finds its entry; a fader or an encoder starts without an
    // action, so that a file that names none gets none written back.
    void set_object_type(const std::string& value);
    // False, with the user told, when the kind's catalogue has no such name.
    // A file's "action" attribute does not pass through here: it is kept as
    // read, whatever it names.
    bool set_action(const std::string& value);
    void set_midi_message(int value);

    bool is_equivalent(int channel, int note, int midi_message) const;

    // The order key; 64-bit so that no int a file can hold overflows it.
    long long sort_key() const;

    int midi_message = MESSAGE_PRESS;
    int octave = 0;
    int note = 0;
    int object_type = MIDI_BUTTON;
    std::string action = "BUTTON_DBO";
    bool encoder_up = true;
};

// Entries are owned by the list and found again by identity, so the list
// holds pointers rather than values.
using MidiKeyList = std::vector<std::unique_ptr<MidiKey>>;

// The catalogue list of the kind, or nullptr for a kind without one.
const std::vector<std::string>* catalogue_of(int object_type);
// Whether the catalogue of the kind lists the action; no name is listed for
// a kind without a catalogue.
bool is_catalogue_action(int object_type, const std::string& action);
// An action that the catalogue of the entry's kind lacks (a newer console's,
// a hand edit), kept as it was read; an entry without an action has none.
bool has_unknown_action(const MidiKey& entry);

// Stable sort by (octave * 256 + note) * 10 + midi_message.
void order_midi_keys(MidiKeyList& midi_keys);
// Where a new entry goes in a sorted list so that the list stays as a stable
// sort would leave it: after every entry with an equal or smaller key.
std::size_t sorted_position(const MidiKeyList& midi_keys, const MidiKey& entry);
// Whether the list is in the order order_midi_keys() gives.
bool midi_keys_in_order(const MidiKeyList& midi_keys);

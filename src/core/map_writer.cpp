#include "core/map_writer.h"

#include "core/actions.h"
#include "core/text.h"

#include <algorithm>
#include <utility>
#include <vector>

const char* const XML_HEADING = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

namespace
{

// An element without children, as its attributes in written order.
using Attributes = std::vector<std::pair<const char*, std::string>>;

// Markup characters, and the blanks that a reader would turn into spaces:
// only an action kept as a map file had it can hold any of them.
void append_escaped(std::string& text, const std::string& value)
{
    for ( const char c : value )
    {
        switch ( c )
        {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '"': text += "&quot;"; break;
            case '\t': text += "&#9;"; break;
            case '\n': text += "&#10;"; break;
            case '\r': text += "&#13;"; break;
            default: text += c;
        }
    }
}

void append_indent(std::string& text, int depth)
{
    text.append(static_cast<std::size_t>(depth), '\t');
}

void append_empty_element(std::string& text, int depth, const char* name,
                          const Attributes& attributes)
{
    append_indent(text, depth);
    text += '<';
    text += name;
    for ( const auto& [attribute, value] : attributes )
    {
        text += ' ';
        text += attribute;
        text += "=\"";
        append_escaped(text, value);
        text += '"';
    }
    text += "/>\n";
}

const char* bool_text(bool value)
{
    return value ? "True" : "False";
}

// The playback number of "FADER_PLAYBACK_<n>", in the form that reading it
// back as playback_number gives the same action; false for any other action.
bool playback_number_of(const std::string& action, std::string& number)
{
    static const std::string PREFIX = "FADER_PLAYBACK_";
    if ( action.compare(0, PREFIX.size(), PREFIX) != 0 )
        return false;
    int value = 0;
    number = action.substr(PREFIX.size());
    return parse_int(number, value) && std::to_string(value) == number;
}

Attributes position_of(const MidiKey& key)
{
    return {{"octave", std::to_string(key.octave)}, {"note", std::to_string(key.note)}};
}

void create_info(std::string& text)
{
    append_empty_element(text, 1, "INFO", {{"filename", ""}, {"filedata", ""}});
}

void create_hardware(std::string& text)
{
    append_empty_element(text, 1, "HARDWARE",
                         {{"manufacturer", ""}, {"product", ""}, {"device_id", ""}});
}

void create_button(std::string& text, const MidiKey& key)
{
    Attributes attributes = position_of(key);
    switch ( key.midi_message )
    {
        case MESSAGE_VALUE: attributes.emplace_back("mode_value", "True"); break;
        case MESSAGE_CHANGE: attributes.emplace_back("change_note", "True"); break;
        case MESSAGE_CHANGE_MODE: attributes.emplace_back("change_mode", "True"); break;
    }
    attributes.emplace_back("on_press", bool_text(get_on_press_by_action(key.action)));
    attributes.emplace_back("on_release", bool_text(get_on_release_by_action(key.action)));
    attributes.emplace_back("action", key.action);
    append_empty_element(text, 2, "BUTTON", attributes);
}

void create_fader(std::string& text, const MidiKey& key)
{
    Attributes attributes = position_of(key);
    std::string playback_number;
    if ( key.action == "FADER_MASTER" )
    {
        attributes.emplace_back("playback_number", "0");
        attributes.emplace_back("master", "True");
    }
    else if ( playback_number_of(key.action, playback_number) )
    {
        attributes.emplace_back("playback_number", playback_number);
    }
    else if ( !key.action.empty() )
    {
        // An action that is no playback, read from a file's action
        // attribute: written back as it came, rather than lost.
        attributes.emplace_back("action", key.action);
    }
    // A fader without an action is written with none, so that reading the
    // file back gives the same entry.
    append_empty_element(text, 2, "FADER", attributes);
}

void create_encoder(std::string& text, const MidiKey& key)
{
    Attributes attributes = position_of(key);
    // As for a fader, none is written where the file named none.
    if ( !key.action.empty() )
        attributes.emplace_back("action", key.action);
    attributes.emplace_back("up_only", bool_text(key.encoder_up));
    attributes.emplace_back("down_only", bool_text(!key.encoder_up));
    append_empty_element(text, 2, "ENCODER", attributes);
}

using ElementBuilder = void (*)(std::string&, const MidiKey&);

void create_section(std::string& text, const char* name, const MidiKeyList& midi_keys,
                    int object_type, ElementBuilder create_element)
{
    const auto of_kind = [object_type](const std::unique_ptr<MidiKey>& key) {
        return key->object_type == object_type;
    };
    if ( std::none_of(midi_keys.begin(), midi_keys.end(), of_kind) )
    {
        append_empty_element(text, 1, name, {});
        return;
    }

    append_indent(text, 1);
    text += std::string("<") + name + ">\n";
    for ( const std::unique_ptr<MidiKey>& key : midi_keys )
    {
        if ( of_kind(key) )
            create_element(text, *key);
    }
    append_indent(text, 1);
    text += std::string("</") + name + ">\n";
}

void create_buttons(std::string& text, const MidiKeyList& midi_keys)
{
    create_section(text, "BUTTONS", midi_keys, MIDI_BUTTON, create_button);
}

void create_faders(std::string& text, const MidiKeyList& midi_keys)
{
    create_section(text, "FADERS", midi_keys, MIDI_FADER, create_fader);
}

void create_encoders(std::string& text, const MidiKeyList& midi_keys)
{
    create_section(text, "ENCODERS", midi_keys, MIDI_ENCODER, create_encoder);
}

} // namespace

std::string create_xml(const MidiKeyList& midi_keys)
{
    std::string text = XML_HEADING;
    text += "<MIDIMAP>\n";
    create_info(text);
    create_hardware(text);
    create_buttons(text, midi_keys);
    create_faders(text, midi_keys);
    create_encoders(text, midi_keys);
    text += "</MIDIMAP>\n";
    return text;
}

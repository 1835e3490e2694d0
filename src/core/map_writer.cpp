#include "core/map_writer.h"

#include "core/actions.h"

#include <algorithm>
#include <utility>
#include <vector>

const char* const XML_HEADING = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

namespace
{

// An element without children, as its attributes in written order.
using Attributes = std::vector<std::pair<const char*, std::string>>;

// Map files escape only these four characters.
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

// The third field of the action split at underscores ("FADER_PLAYBACK_12"
// gives "12"); false when the action has fewer than three fields.
bool third_field(const std::string& action, std::string& field)
{
    const std::size_t first = action.find('_');
    if ( first == std::string::npos )
        return false;
    const std::size_t second = action.find('_', first + 1);
    if ( second == std::string::npos )
        return false;
    const std::size_t end = action.find('_', second + 1);
    field = action.substr(second + 1, end == std::string::npos ? std::string::npos
                                                               : end - second - 1);
    return true;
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
    else if ( third_field(key.action, playback_number) )
    {
        attributes.emplace_back("playback_number", playback_number);
    }
    // A fader without a playback number (an empty action) is written with
    // none, so that reading the file back gives the same entry.
    append_empty_element(text, 2, "FADER", attributes);
}

void create_encoder(std::string& text, const MidiKey& key)
{
    Attributes attributes = position_of(key);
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

/*
 * Turns a list of MidiKey entries into the text of a map file. create_xml builds a MIDIMAP tree
 * whose button, fader and encoder sections each pick their own entries from the whole list, then
 * prints it behind the XML heading. Attribute values go through set_attribute, which escapes them,
 * while the document is made with entity processing off. The two belong together: changing one
 * alone would escape values twice or not at all.
 */
#include "mapfile/map_writer.h"

#include "mapfile/xml.h"
#include "model/actions.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

const char* const XML_HEADING = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

namespace
{

// tinyxml2 indents with four blanks; map files are indented with tabs.
class TabPrinter : public tinyxml2::XMLPrinter
{
public:
    // Without a FILE the printer collects its output in memory, where CStr() finds it. Compact
    // mode is off, or there would be no line breaks to indent after.
    TabPrinter() : XMLPrinter(nullptr, false, 0) {}

protected:
    void PrintSpace(int depth) override
    {
        for ( int i = 0; i < depth; ++i )
            Putc('\t');
    }
};

// Map files escape only these four characters; tinyxml2 would also turn the
// apostrophe into &apos;, so the document is built without entity processing
// and the values are escaped here.
std::string escape_attribute(const std::string& value)
{
    // One pass over the input, so an ampersand that an escape puts in is not escaped again: A&"B
    // gives A&amp;&quot;B.
    std::string escaped;
    escaped.reserve(value.size());
    for ( const char c : value )
    {
        switch ( c )
        {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

void set_attribute(XMLElement* element, const char* name, const std::string& value)
{
    element->SetAttribute(name, escape_attribute(value).c_str());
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
    // In "FADER_PLAYBACK_12_X" the underscores are at 5, 14 and 17, so the field is the 17 - 14 -
    // 1 = 2 characters from 15, "12". Without a third underscore it runs to the end, and it may be
    // empty.
    const std::size_t end = action.find('_', second + 1);
    field = action.substr(second + 1, end == std::string::npos ? std::string::npos
                                                               : end - second - 1);
    return true;
}

void set_position(XMLElement* element, const MidiKey& key)
{
    set_attribute(element, "octave", std::to_string(key.octave));
    set_attribute(element, "note", std::to_string(key.note));
}

XMLElement* create_info(XMLDocument& document)
{
    XMLElement* const info = document.NewElement("INFO");
    set_attribute(info, "filename", "");
    set_attribute(info, "filedata", "");
    return info;
}

XMLElement* create_hardware(XMLDocument& document)
{
    XMLElement* const hardware = document.NewElement("HARDWARE");
    set_attribute(hardware, "manufacturer", "");
    set_attribute(hardware, "product", "");
    set_attribute(hardware, "device_id", "");
    return hardware;
}

XMLElement* create_button(XMLDocument& document, const MidiKey& key)
{
    XMLElement* const button = document.NewElement("BUTTON");
    set_position(button, key);
    // At most one of these attributes is written; any other message kind writes none of them.
    switch ( key.midi_message )
    {
        case MESSAGE_VALUE: set_attribute(button, "mode_value", "True"); break;
        case MESSAGE_CHANGE: set_attribute(button, "change_note", "True"); break;
        case MESSAGE_CHANGE_MODE: set_attribute(button, "change_mode", "True"); break;
    }
    // Both flags are worked out from the action, not stored in the entry, so they follow any
    // change of the action.
    set_attribute(button, "on_press", bool_text(get_on_press_by_action(key.action)));
    set_attribute(button, "on_release", bool_text(get_on_release_by_action(key.action)));
    set_attribute(button, "action", key.action);
    return button;
}

XMLElement* create_fader(XMLDocument& document, const MidiKey& key)
{
    XMLElement* const fader = document.NewElement("FADER");
    set_position(fader, key);
    std::string playback_number;
    // "FADER_MASTER" has only two fields, so third_field would refuse it and no playback number
    // would be written; it gets number 0 and the master mark instead.
    if ( key.action == "FADER_MASTER" )
    {
        set_attribute(fader, "playback_number", "0");
        set_attribute(fader, "master", "True");
    }
    else if ( third_field(key.action, playback_number) )
    {
        set_attribute(fader, "playback_number", playback_number);
    }
    // A fader without a playback number (an empty action) is written with
    // none, so that reading the file back gives the same entry.
    return fader;
}

XMLElement* create_encoder(XMLDocument& document, const MidiKey& key)
{
    XMLElement* const encoder = document.NewElement("ENCODER");
    set_position(encoder, key);
    set_attribute(encoder, "action", key.action);
    // One flag gives both attributes, so exactly one of them is True.
    set_attribute(encoder, "up_only", bool_text(key.encoder_up));
    set_attribute(encoder, "down_only", bool_text(!key.encoder_up));
    return encoder;
}

using ElementBuilder = XMLElement* (*)(XMLDocument&, const MidiKey&);

// The list's order is kept within the section, and a section without a matching entry is still
// written, as an empty element.
XMLElement* create_section(XMLDocument& document, const char* name, const MidiKeyList& midi_keys,
                           int object_type, ElementBuilder create_element)
{
    XMLElement* const section = document.NewElement(name);
    for ( const std::unique_ptr<MidiKey>& key : midi_keys )
    {
        if ( key->object_type == object_type )
            section->InsertEndChild(create_element(document, *key));
    }
    return section;
}

XMLElement* create_buttons(XMLDocument& document, const MidiKeyList& midi_keys)
{
    return create_section(document, "BUTTONS", midi_keys, MIDI_BUTTON, create_button);
}

XMLElement* create_faders(XMLDocument& document, const MidiKeyList& midi_keys)
{
    return create_section(document, "FADERS", midi_keys, MIDI_FADER, create_fader);
}

XMLElement* create_encoders(XMLDocument& document, const MidiKeyList& midi_keys)
{
    return create_section(document, "ENCODERS", midi_keys, MIDI_ENCODER, create_encoder);
}

} // namespace

std::string create_xml(const MidiKeyList& midi_keys)
{
    // Without entity processing the printer writes values as escape_attribute
    // left them.
    XMLDocument document(false);
    // The document owns the nodes NewElement makes and frees them with itself, so nothing here is
    // deleted by hand. A node can only be inserted into the document that made it, which is why
    // the builders are handed this one.
    XMLElement* const root = document.NewElement("MIDIMAP");
    document.InsertEndChild(root);
    root->InsertEndChild(create_info(document));
    root->InsertEndChild(create_hardware(document));
    root->InsertEndChild(create_buttons(document, midi_keys));
    root->InsertEndChild(create_faders(document, midi_keys));
    root->InsertEndChild(create_encoders(document, midi_keys));

    TabPrinter printer;
    document.Print(&printer);

    // The tree holds no declaration, so the heading goes in front of the printed text, which is
    // copied out before the printer and its buffer go.
    std::string text = XML_HEADING;
    // CStrSize() counts the terminating null.
    text.append(printer.CStr(), printer.CStrSize() - 1);
    return text;
}

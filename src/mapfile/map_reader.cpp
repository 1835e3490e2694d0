/*
 * Turns the text of a map file into a list of MidiKey entries. read_map_file collects the bytes
 * and hands them to read_map_text, which parses them, refuses what the parser is too lenient
 * about, and then walks the tree once per section name. Problems found in the file are thrown as
 * MapFileError, with a line number where one is known, so a caller gets the whole list or none of
 * it.
 */
#include "mapfile/map_reader.h"

#include "model/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace
{

std::string describe(const std::string& path, int line, const std::string& reason)
{
    std::string text = path;
    if ( line > 0 )
        text += (path.empty() ? "line " : ":") + std::to_string(line);
    if ( !text.empty() )
        text += ": ";
    return text + reason;
}

std::string error_text(int error)
{
    return std::generic_category().message(error);
}

// The next element after `element` in document order, without recursion, so
// that the depth of the tree never matters here.
const XMLElement* next_element(const XMLElement* element)
{
    if ( const XMLElement* const child = element->FirstChildElement() )
        return child;
    // Without a child the search climbs, and the nearest ancestor with a following sibling element
    // leads on. The document node has neither sibling nor parent, which ends the walk.
    for ( const XMLNode* node = element; node; node = node->Parent() )
    {
        if ( const XMLElement* const sibling = node->NextSiblingElement() )
            return sibling;
    }
    return nullptr;
}

void append_section(const XMLDocument& document, const char* section,
                    const std::string& source_name, MidiKeyList& midi_keys)
{
    // The walk also goes inside a section it has matched, so a section nested in one of the same
    // name is offered as an entry and has its own children read too.
    for ( const XMLElement* element = document.FirstChildElement(); element;
          element = next_element(element) )
    {
        if ( std::strcmp(element->Name(), section) != 0 )
            continue;

        for ( const XMLNode* child = element->FirstChild(); child; child = child->NextSibling() )
        {
            const std::optional<AttributeMap> attributes = element_to_dict(*child);
            if ( !attributes )
                continue;
            try
            {
                midi_keys.push_back(std::make_unique<MidiKey>(*attributes));
            }
            catch ( const AttributeError& e )
            {
                throw MapFileError(source_name, child->GetLineNum(),
                                   "'" + e.key() + "' is not an integer: " + quote_value(e.value()));
            }
        }
    }
}

// tinyxml2's ErrorStr() reads "Error=NAME ErrorID=N (0xN) Line number=N: detail";
// keep the name and the detail, the line is reported on its own.
std::string parse_error_reason(const XMLDocument& document)
{
    std::string reason = document.ErrorName();
    const std::string full = document.ErrorStr();
    const std::size_t line_label = full.find("Line number=");
    if ( line_label != std::string::npos )
    {
        // The substring keeps its colon, which joins the two parts: name E and "... Line number=3:
        // x" give "E: x". An error without detail leaves just the name.
        const std::size_t detail = full.find(": ", line_label);
        if ( detail != std::string::npos )
            reason += full.substr(detail);
    }
    return reason;
}

int line_of_offset(const std::string& text, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// What tinyxml2 lets through but a well-formed document cannot hold: a NUL
// byte (the parser stops there and would ignore the rest), text before the
// root element, and more than one root element.
void check_well_formed(const XMLDocument& document, const std::string& text,
                       const std::string& source_name)
{
    const std::size_t nul = text.find('\0');
    if ( nul != std::string::npos )
        throw MapFileError(source_name, line_of_offset(text, nul), "NUL character in the text");

    const XMLElement* root = nullptr;
    for ( const XMLNode* node = document.FirstChild(); node; node = node->NextSibling() )
    {
        if ( node->ToText() )
            throw MapFileError(source_name, node->GetLineNum(), "text outside the root element");
        if ( const XMLElement* const element = node->ToElement() )
        {
            if ( root )
                throw MapFileError(source_name, element->GetLineNum(),
                                   "more than one root element");
            root = element;
        }
    }
    // A text of nothing but a comment parses without error and ends up here, with no line to point
    // at.
    if ( !root )
        throw MapFileError(source_name, 0, "no root element");
}

} // namespace

MapFileError::MapFileError(const std::string& path, int line, const std::string& reason)
    : std::runtime_error(describe(path, line, reason)),
      m_path(path),
      m_line(line),
      m_reason(reason)
{
}

std::optional<AttributeMap> element_to_dict(const XMLNode& node)
{
    const XMLElement* const element = node.ToElement();
    if ( !element )
        return std::nullopt;

    AttributeMap attributes = {{"object_type", element->Name()}};
    for ( const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;
          attribute = attribute->Next() )
    {
        attributes[attribute->Name()] = attribute->Value();
    }
    return attributes;
}

MidiKeyList load_seccion(const XMLDocument& document, const char* section)
{
    MidiKeyList midi_keys;
    append_section(document, section, std::string(), midi_keys);
    return midi_keys;
}

MidiKeyList read_map_text(const std::string& text, const std::string& source_name)
{
    XMLDocument document;
    document.Parse(text.data(), text.size());
    if ( document.Error() )
        throw MapFileError(source_name, document.ErrorLineNum(), parse_error_reason(document));
    check_well_formed(document, text, source_name);

    MidiKeyList midi_keys;
    for ( const char* section : {"BUTTONS", "FADERS", "ENCODERS", "SELECTORS"} )
        append_section(document, section, source_name, midi_keys);
    return midi_keys;
}

MidiKeyList read_map_file(const std::string& path)
{
    // A folder opens as a stream that reads nothing; say what it is instead.
    std::error_code ignored;
    // With an error code the check does not throw; a path that does not exist gives false and is
    // reported by the open below.
    if ( std::filesystem::is_directory(path, ignored) )
        throw MapFileError(path, 0, error_text(EISDIR));

    // The stream need not set errno, so an older value must not pass for the reason.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if ( !file )
    {
        // Copied before the message is built, which may change errno.
        const int error = errno;
        throw MapFileError(path, 0, error ? error_text(error) : "cannot be opened");
    }

    std::string text;
    char chunk[1 << 16];
    // The last, short read fails yet still delivers bytes, hence the gcount() test: 70000 bytes
    // arrive as 65536 and then 4464, and a read of 0 ends the loop.
    while ( file.read(chunk, sizeof chunk) || file.gcount() > 0 )
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
    // Reaching the end sets only the eof and fail bits; bad means a real read error.
    if ( file.bad() )
        throw MapFileError(path, 0, "cannot be read");

    return read_map_text(text, path);
}

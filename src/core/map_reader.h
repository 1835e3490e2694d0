#pragma once

#include "core/midi_key.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A map file that could not be read: which file, where in it when that is
// known (line and column from 1, 0 when unknown) and what was wrong. what()
// is "path:line:column: reason", shortened to what is known.
class MapFileError : public std::runtime_error
{
public:
    MapFileError(const std::string& path, int line, int column, const std::string& reason);

    const std::string& path() const { return m_path; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_path;
    int m_line;
    int m_column;
    std::string m_reason;
};

// One node of a parsed map file. Nodes refer to each other by index into the
// document's vector, so the tree is built, walked and freed without recursion
// however deep it is.
struct XmlNode
{
    enum class Kind
    {
        Document,
        Element,
        Text,  // a run of character data, CDATA sections included
        Comment,
        ProcessingInstruction
    };

    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    Kind kind = Kind::Document;
    std::string name;  // an element's tag, or a processing instruction's target
    std::string data;  // a processing instruction's data
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    int line = 0;  // where an element's start tag begins
    std::size_t parent = NONE;
    std::size_t first_child = NONE;
    std::size_t next_sibling = NONE;
};

// The nodes of a well-formed document in document order; the first is the
// document itself.
struct XmlDocument
{
    std::vector<XmlNode> nodes;
};

// Parses the whole text. Throws MapFileError, naming `source_name`, when the
// text is not well-formed XML.
XmlDocument parse_xml(const std::string& text, const std::string& source_name);

// The attributes of an element, with "object_type" set to its tag unless an
// attribute of that name replaces it; nothing for any other kind of node.
std::optional<AttributeMap> element_to_dict(const XmlNode& node);

// An entry for every direct child element of every element named `section`,
// wherever it stands in the tree, in document order. Throws MapFileError
// (without a path) when an entry has a number that is not an int.
MidiKeyList load_seccion(const XmlDocument& document, const char* section);

// The entries of a map file's text: its BUTTONS, FADERS, ENCODERS and
// SELECTORS sections in this order, not yet sorted. `source_name` names the
// text in errors. Throws MapFileError when the text is not well-formed XML or
// holds a number that is not an int; a text that is not well-formed fails
// before any entry is made.
MidiKeyList read_map_text(const std::string& text, const std::string& source_name);

// The bytes of a map file. Throws MapFileError when the file cannot be read.
std::string read_map_bytes(const std::string& path);

// read_map_text of the file's bytes; also throws MapFileError when the file
// cannot be read.
MidiKeyList read_map_file(const std::string& path);

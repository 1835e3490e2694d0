#pragma once

#include "mapfile/xml.h"
#include "model/midi_key.h"

#include <optional>
#include <stdexcept>
#include <string>

// A map file that could not be read: which file, the line when one is known
// (0 otherwise) and what was wrong. what() is "path:line: reason", or
// "path: reason" without a line.
class MapFileError : public std::runtime_error
{
public:
    MapFileError(const std::string& path, int line, const std::string& reason);

    const std::string& path() const { return m_path; }
    int line() const { return m_line; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_path;
    int m_line;
    std::string m_reason;
};

// The attributes of an element, with "object_type" set to its tag unless an
// attribute of that name replaces it; nothing for any other kind of node.
std::optional<AttributeMap> element_to_dict(const tinyxml2::XMLNode& node);

// An entry for every direct child element of every element named `section`,
// wherever it stands in the tree, in document order. Throws MapFileError
// (without a path) when an entry has a number that is not an int.
MidiKeyList load_seccion(const tinyxml2::XMLDocument& document, const char* section);

// The entries of a map file's text: its BUTTONS, FADERS, ENCODERS and
// SELECTORS sections in this order, not yet sorted. `source_name` names the
// text in errors. Throws MapFileError when the text is not well-formed XML or
// holds a number that is not an int.
MidiKeyList read_map_text(const std::string& text, const std::string& source_name);

// read_map_text of the file's bytes; also throws MapFileError when the file
// cannot be read.
MidiKeyList read_map_file(const std::string& path);

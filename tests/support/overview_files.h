#pragma once

// A map that exercises the overview, and readers that take its exported
// files apart with a real parser: expat for the page, a strict RFC 4180 reader for the table.

#include "core/midi_key.h"

#include <string>
#include <vector>

// One entry of the map, with whether its action is one the catalogue lacks.
struct OverviewFixtureEntry
{
    int object_type;
    int channel;
    int note;
    int midi_message;
    std::string action;
    bool encoder_up;
    bool unknown;
};

// A file name with markup characters and both quotes.
extern const char* const OVERVIEW_FIXTURE_NAME;

// 128 entries, unsorted: buttons of the four message kinds, faders, encoders
// of both directions, a selector and a kind the program does not know,
// actions shared by two and by many, actions the catalogue lacks (with
// markup, commas, a line break and spreadsheet formulas in them), an empty
// action, and negative channels and notes as a file can hold them.
std::vector<OverviewFixtureEntry> overview_fixture();
MidiKeyList overview_fixture_keys();

// The records of a CSV text; throws std::runtime_error on anything RFC 4180
// does not allow (a bare quote, a line break outside quotes that is not
// CRLF, text after a closing quote).
std::vector<std::vector<std::string>> read_csv_strict(const std::string& text);

// An exported page as a parser sees it.
struct ParsedOverviewPage
{
    struct Table
    {
        std::string heading;  // the h2 before it
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> rows;
        // For each row, whether its action cell carries the unknown mark.
        std::vector<bool> marked;
    };

    std::string lang;
    std::string title;
    std::string h1;
    std::vector<std::pair<std::string, std::string>> summary;
    std::vector<Table> tables;
    // The name of every element, in document order.
    std::vector<std::string> elements;
    bool has_script_or_link = false;
};

// Parses the page as XML with expat (it must be well-formed); throws
// std::runtime_error when it is not. An action cell's text is its own, without the unknown mark.
ParsedOverviewPage read_overview_html(const std::string& text);

#pragma once

#include "core/midi_key.h"

#include <ctime>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The map at a glance, for the desk: its name, the date, the number of
// controls of each kind, then one table per MIDI channel with each control's
// type, channel/note, note name, message type, action and the other controls
// that run its action. Written as a self-contained web page or as a CSV table
// for spreadsheets, and drawn page by page by the window's printout.

// Every word the overview shows, in one place, with the language they are in,
// so that a translation can fill it. Patterns take {1}, {2} for the values.
struct OverviewTexts
{
    // The language's tag, as the page's lang attribute.
    std::string language = "en";
    // {1}: the map's name.
    std::string page_title = "{1} \xe2\x80\x93 MIDI map overview";
    std::string title = "MIDI map overview";
    std::string map = "Map";
    std::string date = "Date";
    // The counts of the kinds, in the order of their numbers; "other" for a
    // kind the program does not know.
    std::string buttons = "Buttons";
    std::string faders = "Faders";
    std::string encoders = "Encoders";
    std::string selectors = "Selectors";
    std::string others = "Other";
    std::string controls = "Controls";
    // {1}: the channel as the grid writes it.
    std::string channel = "Channel {1}";
    std::string channel_continued = "Channel {1} (continued)";
    // The columns.
    std::string type = "Type";
    std::string key = "Channel/Note";
    std::string note_name = "Note name";
    std::string message = "Message type";
    std::string action = "Action";
    std::string also_on = "Also on";
    std::string unknown_column = "Unknown action";
    // The type column, in the order of the kinds' numbers; "N/A" for a kind
    // the program does not know.
    std::vector<std::string> kind_names = {"Button", "Fader", "Encoder", "Selector"};
    std::string unknown_kind = "N/A";
    // How a button's press shows, in the order of the message kinds.
    std::vector<std::string> message_kinds = {"press/release", "note value", "change note",
                                              "change mode"};
    std::string encoder_up = "up only";
    std::string encoder_down = "down only";
    // After an action that the console's catalogue lacks, and what it means.
    std::string unknown_mark = "(unknown)";
    std::string unknown_note =
        "(unknown): an action that the console's list of actions lacks, as the map file holds it.";
    // The CSV's yes, in the unknown action column.
    std::string yes = "yes";
    // {1}: how many more entries share the action than are named.
    std::string more = "and {1} more";
    // The printout's footer; {1}: the page, {2}: the number of pages.
    std::string page = "Page {1} of {2}";
};

// The texts in the user's language, from the catalogue; English without one.
OverviewTexts translated_overview_texts();

// {1}, {2}, ... of the pattern replaced by the values.
std::string fill_pattern(const std::string& pattern, const std::vector<std::string>& values);

struct OverviewRow
{
    int object_type = MIDI_BUTTON;
    std::string type;
    std::string key;        // "0/36", as the grid writes it
    std::string note_name;  // "2/C"
    std::string message;    // empty for a fader
    std::string action;
    bool unknown_action = false;
    std::string also_on;    // "0/37, 1/5 and 3 more", or empty
};

struct OverviewChannel
{
    int channel = 0;
    std::string heading;    // "Channel 0"
    std::string continued;  // "Channel 0 (continued)"
    std::vector<OverviewRow> rows;
};

struct OverviewCount
{
    std::string label;
    int count = 0;
};

struct Overview
{
    OverviewTexts texts;
    std::string map_name;
    std::string date;
    // Buttons, faders and encoders always, other kinds when the map has
    // them, then every control.
    std::vector<OverviewCount> counts;
    // In the order the grid shows the channels first, each with its rows in
    // the grid's order.
    std::vector<OverviewChannel> channels;
    bool any_unknown_action = false;
};

// The entries at most named in a row's "Also on", as the key panel names them.
constexpr std::size_t OVERVIEW_ALSO_ON_NAMED = 4;

// The background of a kind's rows, as 0xRRGGBB: the grid's colours.
unsigned long overview_kind_colour(int object_type);

// The overview of the entries, in their order, as the map `map_name` on
// `date`. Fast for maps of thousands of entries however many share an action.
Overview make_overview(const MidiKeyList& midi_keys, const std::string& map_name,
                       const std::string& date, const OverviewTexts& texts = OverviewTexts());

// A self-contained web page, UTF-8, that is also well-formed XML: inline
// style, no script, nothing from outside. Every text from the map is escaped.
void write_overview_html(std::ostream& out, const Overview& overview);

// A CSV table (RFC 4180: commas, CRLF, double quotes) in UTF-8 with a byte
// order mark, which spreadsheets need to read it as UTF-8. A text from the
// map that a spreadsheet would take for a formula (it begins with =, +, -, @,
// a tab or a carriage return) gets a leading apostrophe.
void write_overview_csv(std::ostream& out, const Overview& overview);

enum class OverviewFormat
{
    Html,
    Csv,
};

// By the name's ending, in any case: ".html" or ".htm", ".csv".
std::optional<OverviewFormat> overview_format_of(const std::string& path);

// The overview's whole text in the format.
std::string overview_text(const Overview& overview, OverviewFormat format);

// The day as the overview gives it, "2026-01-15", in local time.
std::string overview_date(std::time_t time);

// The name of the file at `path`, "show.cvmidi" for "maps/show.cvmidi".
std::string file_name_of(const std::string& path);

// Reads the map at `map_path` and writes its overview to `out_path` through
// the safe save, in the format its name asks for, dated `date`. Throws
// MapFileError when the map cannot be read, SaveError when the overview
// cannot be written, std::invalid_argument when the name asks for no format.
void export_overview(const std::string& map_path, const std::string& out_path,
                     const std::string& date);

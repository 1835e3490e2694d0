/*
 * Turns a map file into a printable overview, as an HTML page or a CSV table. export_overview
 * reads and sorts the entries, make_overview groups them into one section per channel with every
 * text already resolved, and overview_text hands the result to one of two writers, which need
 * nothing but the Overview. The order of the entries passed in decides the order of sections and
 * rows, so sorting has to come before make_overview. Texts reach the output through walk_text,
 * which replaces bytes that are not valid characters.
 */
#include "core/overview.h"

#include "core/actions.h"
#include "core/map_document.h"
#include "core/map_reader.h"
#include "core/midi_text.h"
#include "core/translate.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace
{

const char* const REPLACEMENT = "\xef\xbf\xbd";  // U+FFFD

// The length of the UTF-8 sequence that starts `text` at `i`, or 0 when it
// is not one that XML 1.0 allows: malformed, overlong, a surrogate, a control
// character other than tab, line feed and carriage return, U+FFFE or U+FFFF.
std::size_t valid_sequence(std::string_view text, std::size_t i)
{
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and fail
    // the range tests below. The caller must pass an `i` below the size of the text.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char first = byte(i);
    if ( first < 0x80 )
        return first >= 0x20 || first == '\t' || first == '\n' || first == '\r' ? 1 : 0;

    std::size_t length = 0;
    unsigned long code = 0;
    // The lead byte gives the length, and the mask keeps its payload bits. 0xC0 and 0xC1 are left
    // out because they could start only overlong forms, and bytes above 0xF4 because they would
    // lead past U+10FFFF.
    if ( first >= 0xC2 && first <= 0xDF )
    {
        length = 2;
        code = first & 0x1F;
    }
    else if ( first >= 0xE0 && first <= 0xEF )
    {
        length = 3;
        code = first & 0x0F;
    }
    else if ( first >= 0xF0 && first <= 0xF4 )
    {
        length = 4;
        code = first & 0x07;
    }
    else
    {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this test also keeps the loop below
    // from reading past the end.
    if ( i + length > text.size() )
        return 0;
    for ( std::size_t k = 1; k < length; ++k )
    {
        if ( (byte(i + k) & 0xC0) != 0x80 )
            return 0;
        // Each continuation byte adds six bits. E2 82 AC starts with 0x2, becomes 0x82 and ends as
        // 0x20AC, the euro sign.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, so the first two places are fillers. E0 80 80 decodes to 0, which is
    // below 0x800 for three bytes and is refused as overlong.
    const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if ( code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
         code == 0xFFFE || code == 0xFFFF )
        return 0;
    return length;
}

// Calls `take` with each run of valid characters and `bad` for each byte
// that starts none, in order.
template <class Take, class Bad>
void walk_text(std::string_view text, Take take, Bad bad)
{
    std::size_t i = 0;
    while ( i < text.size() )
    {
        // A bad byte is skipped alone, so a valid character right behind it survives: E2 followed
        // by "A" gives one `bad` and then "A". An encoded surrogate such as ED A0 80 gives three.
        // Either way `i` grows, so the loop ends.
        const std::size_t length = valid_sequence(text, i);
        if ( length == 0 )
        {
            bad();
            ++i;
            continue;
        }
        take(text.substr(i, length));
        i += length;
    }
}

// File names and texts read from a map are bytes: what is not a character
// that both formats can carry becomes U+FFFD, so that the page stays UTF-8
// and well-formed.
std::string valid_text(std::string_view text)
{
    std::string result;
    // The input size is a first guess; each replaced byte grows to three.
    result.reserve(text.size());
    walk_text(
        text, [&](std::string_view character) { result.append(character); },
        [&] { result += REPLACEMENT; });
    return result;
}

// Escapes both kinds of quote as well, so the result fits attribute values and element content
// alike. Text must come in unescaped, or its ampersands are escaped twice.
void write_escaped(std::ostream& out, std::string_view text)
{
    walk_text(
        text,
        [&](std::string_view character) {
            // Looking at the first byte is enough: the characters to escape are single bytes, and
            // a longer sequence starts at 0xC2 or above.
            switch ( character[0] )
            {
                case '&': out << "&amp;"; break;
                case '<': out << "&lt;"; break;
                case '>': out << "&gt;"; break;
                case '"': out << "&quot;"; break;
                case '\'': out << "&#39;"; break;
                // A parser would read a carriage return as part of a line end.
                case '\r': out << "&#13;"; break;
                default: out << character;
            }
        },
        [&] { out << REPLACEMENT; });
}

// A text as a CSV field: quoted when it holds a comma, a quote or a line
// break. `from_map` texts that a spreadsheet would run as a formula are
// kept as text by a leading apostrophe.
void write_field(std::ostream& out, std::string_view text, bool from_map = false)
{
    std::string field = valid_text(text);
    // The apostrophe goes in before the test for quoting, so a text that needs both gets both:
    // =A1,B1 is written as "'=A1,B1" with the quotes around the whole.
    if ( from_map && !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos )
        field.insert(0, 1, '\'');
    if ( field.find_first_of(",\"\r\n") == std::string::npos )
    {
        out << field;
        return;
    }
    out << '"';
    // A quote inside a quoted field is doubled, so a"b is written as "a""b".
    for ( char c : field )
    {
        if ( c == '"' )
            out << '"';
        out << c;
    }
    out << '"';
}

// The kind is an index into kind_names, which must therefore follow the order of the MIDI_
// constants. The range test comes first because an entry may hold a number outside them.
std::string kind_name(int object_type, const OverviewTexts& texts)
{
    if ( object_type >= 0 && object_type < static_cast<int>(texts.kind_names.size()) )
        return texts.kind_names[object_type];
    return texts.unknown_kind;
}

// An encoder shows its direction and a button its message kind; the other kinds get an empty text,
// which leaves the cell blank.
std::string message_text(const MidiKey& entry, const OverviewTexts& texts)
{
    if ( entry.object_type == MIDI_ENCODER )
        return entry.encoder_up ? texts.encoder_up : texts.encoder_down;
    if ( entry.object_type != MIDI_BUTTON )
        return std::string();
    if ( entry.midi_message >= 0 &&
         entry.midi_message < static_cast<int>(texts.message_kinds.size()) )
        return texts.message_kinds[entry.midi_message];
    // A number without a text is shown as it is, so that an odd entry remains visible: with four
    // texts, message kind 7 appears as "7".
    return std::to_string(entry.midi_message);
}

// These names join the colour rules in write_style to the table rows in write_overview_html. They
// are part of the markup and stay untranslated.
const char* kind_class(int object_type)
{
    switch ( object_type )
    {
        case MIDI_BUTTON: return "button";
        case MIDI_FADER: return "fader";
        case MIDI_ENCODER: return "encoder";
        case MIDI_SELECTOR: return "selector";
    }
    return "other";
}

std::string hex_colour(unsigned long rgb)
{
    // Eight bytes hold the hash sign, six digits and the terminator. The mask keeps the number to
    // six digits, so 0xE0E0FF gives "#e0e0ff" and higher bits are dropped.
    char text[8];
    std::snprintf(text, sizeof text, "#%06lx", rgb & 0xFFFFFFUL);
    return text;
}

// The page's look. The rows keep the grid's colours; a printed table repeats
// its header on each page.
void write_style(std::ostream& out)
{
    out << "<style>\n"
           "body { font-family: sans-serif; font-size: 11pt; color: #000; background: #fff;"
           " margin: 1.5em; }\n"
           "h1 { font-size: 16pt; margin: 0 0 0.2em; }\n"
           "h2 { font-size: 13pt; margin: 1.2em 0 0.3em; break-after: avoid; }\n"
           "p.about { margin: 0 0 0.8em; color: #333; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #999; padding: 0.15em 0.5em; text-align: left;"
           " vertical-align: top; }\n"
           "thead { display: table-header-group; }\n"
           "tr { break-inside: avoid; }\n"
           "table.summary th { font-weight: normal; }\n"
           "table.summary td { font-weight: bold; }\n"
           "td.key, td.note { white-space: nowrap; }\n"
           "span.unknown { font-style: italic; }\n";
    // -1 stands for kinds outside the four, for which kind_class gives "other" and
    // overview_kind_colour its fallback colour.
    for ( int kind : {MIDI_BUTTON, MIDI_FADER, MIDI_ENCODER, MIDI_SELECTOR, -1} )
        out << "tr." << kind_class(kind) << " td { background: "
            << hex_colour(overview_kind_colour(kind)) << "; }\n";
    out << "</style>\n";
}

// Only the text is escaped. The tag and the class go out as they are, so they must be names fixed
// in the code and not texts from a map.
void write_cell(std::ostream& out, const char* tag, std::string_view text,
                const char* css_class = nullptr)
{
    out << '<' << tag;
    if ( css_class )
        out << " class=\"" << css_class << '"';
    out << '>';
    write_escaped(out, text);
    out << "</" << tag << '>';
}

// Both writers take their headings from here and write their row cells by hand in the same order,
// so a new column has to be added in all three places.
std::vector<std::string> column_names(const OverviewTexts& texts)
{
    return {texts.type, texts.key, texts.note_name, texts.message, texts.action, texts.also_on};
}

// Changes ASCII letters alone, independent of the locale, so the bytes of longer UTF-8 characters
// in a path pass through untouched.
std::string lower(std::string text)
{
    for ( char& c : text )
    {
        if ( c >= 'A' && c <= 'Z' )
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool ends_with(const std::string& text, const char* ending)
{
    const std::string_view end(ending);
    // The sizes are compared first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// Works in a single pass and does not look at inserted values again, so a map named "{2}" stays as
// it is. A placeholder without a value is kept as text: "Page {1} of {2}" with the one value "3"
// gives "Page 3 of {2}".
std::string fill_pattern(const std::string& pattern, const std::vector<std::string>& values)
{
    std::string text;
    text.reserve(pattern.size());
    std::size_t i = 0;
    while ( i < pattern.size() )
    {
        // "{n}" with a single digit n from 1.
        if ( pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
             pattern[i + 1] >= '1' && pattern[i + 1] <= '9' )
        {
            // Placeholders count from 1 and the values from 0, so "{1}" takes values[0].
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if ( index < values.size() )
            {
                text += values[index];
                i += 3;
                continue;
            }
        }
        text += pattern[i++];
    }
    return text;
}

// Colours are 0xRRGGBB, the form hex_colour prints.
unsigned long overview_kind_colour(int object_type)
{
    switch ( object_type )
    {
        case MIDI_BUTTON: return 0xFFFFFF;
        case MIDI_FADER: return 0xE0E0FF;
        case MIDI_ENCODER: return 0xFFC0C0;
        case MIDI_SELECTOR: return 0xFFA0A0;
    }
    return 0xFFFF80;
}

// Goes over the list twice: first to collect the rows of each action, then to build the rows,
// which may name entries further down. Sections appear in the order their channels first occur,
// and entries of one channel share a section even when they are not adjacent. The list must hold
// no null pointers.
Overview make_overview(const MidiKeyList& midi_keys, const std::string& map_name,
                       const std::string& date, const OverviewTexts& texts)
{
    Overview overview;
    overview.texts = texts;
    overview.map_name = map_name;
    overview.date = date;

    // Each action with the rows that carry it, so that a map of thousands of
    // entries takes no quadratic time.
    std::unordered_map<std::string_view, std::vector<std::size_t>> rows_of_action;
    // The keys are views of the entries' own action strings, so no entry may be changed or removed
    // while this table is in use.
    rows_of_action.reserve(midi_keys.size());
    for ( std::size_t i = 0; i < midi_keys.size(); ++i )
    {
        // Entries without an action are left out; otherwise they would all be listed as sharing
        // one.
        if ( !midi_keys[i]->action.empty() )
            rows_of_action[midi_keys[i]->action].push_back(i);
    }

    int kinds[5] = {};
    // Holds positions and not pointers, because adding a channel can move the ones already in the
    // vector.
    std::unordered_map<int, std::size_t> channel_index;
    for ( std::size_t i = 0; i < midi_keys.size(); ++i )
    {
        const MidiKey& entry = *midi_keys[i];
        const bool known_kind = entry.object_type >= MIDI_BUTTON && entry.object_type <= MIDI_SELECTOR;
        // Places 0 to 3 count the four kinds, and place 4 takes every other number, negative ones
        // included.
        ++kinds[known_kind ? entry.object_type : 4];

        const auto found = channel_index.find(entry.octave);
        std::size_t index = 0;
        if ( found == channel_index.end() )
        {
            // Taken before the push_back below, when the size is still the position the new
            // channel will get.
            index = overview.channels.size();
            channel_index.emplace(entry.octave, index);
            OverviewChannel channel;
            channel.channel = entry.octave;
            channel.heading = fill_pattern(texts.channel, {std::to_string(entry.octave)});
            channel.continued = fill_pattern(texts.channel_continued, {std::to_string(entry.octave)});
            overview.channels.push_back(std::move(channel));
        }
        else
        {
            index = found->second;
        }

        OverviewRow row;
        row.object_type = entry.object_type;
        row.type = kind_name(entry.object_type, texts);
        row.key = key_text(entry);
        row.note_name = note_name(entry.note);
        row.message = message_text(entry, texts);
        row.action = entry.action;
        if ( !entry.action.empty() )
        {
            row.unknown_action = has_unknown_action(entry);
            overview.any_unknown_action = overview.any_unknown_action || row.unknown_action;

            // The first pass has entered this action, so the lookup finds a list that contains at
            // least row `i` itself. That is why size() - 1 below cannot wrap.
            const std::vector<std::size_t>& sharing = rows_of_action[entry.action];
            std::size_t named = 0;
            for ( std::size_t other : sharing )
            {
                if ( other == i )
                    continue;
                // Stopping here bounds the work for each row, even when thousands of entries share
                // one action.
                if ( named == OVERVIEW_ALSO_ON_NAMED )
                    break;
                if ( named > 0 )
                    row.also_on += ", ";
                row.also_on += key_text(*midi_keys[other]);
                ++named;
            }
            // Counts the sharing rows without this one. If six rows share an action and three are
            // named, others is 5 and the text ends with 2 more.
            const std::size_t others = sharing.size() - 1;
            if ( others > named )
                row.also_on += " " + fill_pattern(texts.more, {std::to_string(others - named)});
        }
        overview.channels[index].rows.push_back(std::move(row));
    }

    // Buttons, faders and encoders are listed even at zero, selectors and other kinds only when
    // there are some. The last line is the total and equals the sum of the five counters.
    overview.counts = {{texts.buttons, kinds[MIDI_BUTTON]},
                       {texts.faders, kinds[MIDI_FADER]},
                       {texts.encoders, kinds[MIDI_ENCODER]}};
    if ( kinds[MIDI_SELECTOR] > 0 )
        overview.counts.push_back({texts.selectors, kinds[MIDI_SELECTOR]});
    if ( kinds[4] > 0 )
        overview.counts.push_back({texts.others, kinds[4]});
    overview.counts.push_back({texts.controls, static_cast<int>(midi_keys.size())});
    return overview;
}

// Writes the head with its styles, a summary table, then a heading and a table for each channel.
// The numbers and fixed markup go straight to the stream; the texts go through write_escaped.
void write_overview_html(std::ostream& out, const Overview& overview)
{
    const OverviewTexts& texts = overview.texts;
    out << "<!DOCTYPE html>\n<html lang=\"";
    write_escaped(out, texts.language);
    // The declared charset holds because write_escaped lets through nothing but valid UTF-8.
    out << "\">\n<head>\n<meta charset=\"utf-8\" />\n<title>";
    write_escaped(out, fill_pattern(texts.page_title, {overview.map_name}));
    out << "</title>\n";
    write_style(out);
    out << "</head>\n<body>\n";
    write_cell(out, "h1", overview.map_name);
    out << '\n';
    write_cell(out, "p", texts.title + " \xc2\xb7 " + overview.date, "about");
    // These header cells are written by hand because write_cell can set a class but no scope.
    out << "\n<table class=\"summary\">\n<tbody>\n<tr><th scope=\"row\">";
    write_escaped(out, texts.map);
    out << "</th>";
    write_cell(out, "td", overview.map_name);
    out << "</tr>\n<tr><th scope=\"row\">";
    write_escaped(out, texts.date);
    out << "</th>";
    write_cell(out, "td", overview.date);
    out << "</tr>\n";
    for ( const OverviewCount& count : overview.counts )
    {
        out << "<tr><th scope=\"row\">";
        write_escaped(out, count.label);
        out << "</th><td>" << count.count << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
    // The explanation appears only when at least one row below carries the mark it explains.
    if ( overview.any_unknown_action )
    {
        write_cell(out, "p", texts.unknown_note, "note");
        out << '\n';
    }

    const std::vector<std::string> columns = column_names(texts);
    for ( const OverviewChannel& channel : overview.channels )
    {
        // The id is unique because make_overview creates one section per channel number. A
        // negative channel keeps its sign, as in "channel--1".
        out << "<h2 id=\"channel-" << channel.channel << "\">";
        write_escaped(out, channel.heading);
        out << "</h2>\n<table class=\"channel\">\n<thead><tr>";
        for ( const std::string& column : columns )
            write_cell(out, "th", column);
        out << "</tr></thead>\n<tbody>\n";
        for ( const OverviewRow& row : channel.rows )
        {
            out << "<tr class=\"" << kind_class(row.object_type) << "\">";
            write_cell(out, "td", row.type);
            write_cell(out, "td", row.key, "key");
            write_cell(out, "td", row.note_name, "note");
            write_cell(out, "td", row.message);
            // This cell may hold a span after the action, which write_cell would escape into
            // visible text, so its tags are written here.
            out << "<td class=\"action\">";
            write_escaped(out, row.action);
            if ( row.unknown_action )
            {
                out << ' ';
                write_cell(out, "span", texts.unknown_mark, "unknown");
            }
            out << "</td>";
            write_cell(out, "td", row.also_on);
            out << "</tr>\n";
        }
        out << "</tbody>\n</table>\n";
    }
    out << "</body>\n</html>\n";
}

// Writes one label and value per line for the summary, then for each channel an empty line, its
// heading, the column names and the rows. Lines end in CR LF, the usual line end of CSV.
void write_overview_csv(std::ostream& out, const Overview& overview)
{
    const OverviewTexts& texts = overview.texts;
    const char* const END = "\r\n";
    // The UTF-8 byte order mark has to be the very first output; spreadsheet programs use it to
    // recognise the encoding.
    out << "\xef\xbb\xbf";
    write_field(out, texts.map);
    out << ',';
    // A file name is free text and may begin with an equals sign, so it is treated like the texts
    // from the map.
    write_field(out, overview.map_name, true);
    out << END;
    write_field(out, texts.date);
    out << ',';
    write_field(out, overview.date, true);
    out << END;
    for ( const OverviewCount& count : overview.counts )
    {
        write_field(out, count.label);
        out << ',' << count.count << END;
    }

    std::vector<std::string> columns = column_names(texts);
    // The HTML page marks an unknown action inside the action cell; here it gets a seventh column,
    // so the action's text stays free of the mark.
    columns.push_back(texts.unknown_column);
    for ( const OverviewChannel& channel : overview.channels )
    {
        out << END;
        write_field(out, channel.heading);
        out << END;
        for ( std::size_t i = 0; i < columns.size(); ++i )
        {
            if ( i > 0 )
                out << ',';
            write_field(out, columns[i]);
        }
        out << END;
        for ( const OverviewRow& row : channel.rows )
        {
            // The texts the program makes (keys, note names, lists of keys)
            // may begin with a minus sign but are never formulas.
            write_field(out, row.type);
            out << ',';
            write_field(out, row.key);
            out << ',';
            write_field(out, row.note_name);
            out << ',';
            write_field(out, row.message);
            out << ',';
            write_field(out, row.action, true);
            out << ',';
            write_field(out, row.also_on);
            out << ',';
            // The comma before it is already written, so a known action still leaves an empty last
            // field and every row has seven.
            if ( row.unknown_action )
                write_field(out, texts.yes);
            out << END;
        }
    }
}

// Looks at the ending alone and ignores its case, so "Stage.HTM" is HTML. Other endings give no
// format, which the caller must handle.
std::optional<OverviewFormat> overview_format_of(const std::string& path)
{
    const std::string name = lower(path);
    if ( ends_with(name, ".html") || ends_with(name, ".htm") )
        return OverviewFormat::Html;
    if ( ends_with(name, ".csv") )
        return OverviewFormat::Csv;
    return std::nullopt;
}

std::string overview_text(const Overview& overview, OverviewFormat format)
{
    // The whole text is built in memory, so that export_overview can write it in one call.
    std::ostringstream out;
    if ( format == OverviewFormat::Html )
        write_overview_html(out, overview);
    else
        write_overview_csv(out, overview);
    return out.str();
}

std::string overview_date(std::time_t time)
{
    // The program's one thread is the only user of localtime's buffer.
    const std::tm* local = std::localtime(&time);
    // localtime returns null for a time it cannot convert; the date is then empty.
    if ( !local )
        return std::string();
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", local);
    return text;
}

std::string file_name_of(const std::string& path)
{
    // A path that ends in a separator has no file name, so "maps/" comes back whole while
    // "maps/stage.xml" gives "stage.xml".
    const std::string name = path_from_utf8(path).filename().u8string();
    return name.empty() ? path : name;
}

// Looks the texts up afresh on each call instead of keeping them. Patterns with "{1}" or "{2}" are
// completed later by fill_pattern, so a translation must keep those marks.
OverviewTexts translated_overview_texts()
{
    OverviewTexts texts;
    // TRANSLATORS: the language's tag for a web page's lang attribute, as
    // "de" or "fr"; the overview's page is marked as written in it.
    texts.language = translate_in_context("language tag", "en");
    // TRANSLATORS: the overview page's title; {1} is the map's file name.
    texts.page_title = translate("{1} \xe2\x80\x93 MIDI map overview");
    texts.title = translate("MIDI map overview");
    // TRANSLATORS: in the overview's summary, the map's file name follows.
    texts.map = translate_in_context("overview", "Map");
    texts.date = translate_in_context("overview", "Date");
    texts.buttons = translate("Buttons");
    texts.faders = translate("Faders");
    texts.encoders = translate("Encoders");
    texts.selectors = translate("Selectors");
    // TRANSLATORS: the count of controls of kinds Tonvik does not know.
    texts.others = translate_in_context("control kinds", "Other");
    texts.controls = translate("Controls");
    // TRANSLATORS: a table's heading in the overview; {1} is the MIDI
    // channel as the grid writes it.
    texts.channel = translate("Channel {1}");
    texts.channel_continued = translate("Channel {1} (continued)");
    // TRANSLATORS: the overview's columns. "Type" is the control's kind.
    texts.type = translate_in_context("overview column", "Type");
    texts.key = translate("Channel/Note");
    texts.note_name = translate("Note name");
    texts.message = translate("Message type");
    texts.action = translate_in_context("overview column", "Action");
    // TRANSLATORS: the other controls that run the same action.
    texts.also_on = translate("Also on");
    texts.unknown_column = translate("Unknown action");
    // The order must be that of the constants 0 to 3, since kind_name uses the kind as the index.
    // The message kinds below follow MESSAGE_PRESS to MESSAGE_CHANGE_MODE for the same reason.
    texts.kind_names = {object_type_name(MIDI_BUTTON), object_type_name(MIDI_FADER),
                        object_type_name(MIDI_ENCODER), object_type_name(MIDI_SELECTOR)};
    // -1 is none of the kinds, so this is the text for unknown ones.
    texts.unknown_kind = object_type_name(-1);
    // TRANSLATORS: how a button's press shows in its messages.
    texts.message_kinds = {translate("press/release"), translate("note value"),
                           translate("change note"), translate("change mode")};
    // TRANSLATORS: an encoder's direction.
    texts.encoder_up = translate("up only");
    texts.encoder_down = translate("down only");
    texts.unknown_mark = translate("(unknown)");
    texts.unknown_note = translate("(unknown): an action that the console's list of actions lacks, "
                                   "as the map file holds it.");
    // TRANSLATORS: in the table's "Unknown action" column.
    texts.yes = translate_in_context("unknown action", "yes");
    // TRANSLATORS: after the names of controls that share an action; {1}
    // is how many more share it.
    texts.more = translate("and {1} more");
    // TRANSLATORS: the printout's footer; {1} is the page, {2} the number of
    // pages.
    texts.page = translate("Page {1} of {2}");
    return texts;
}

void export_overview(const std::string& map_path, const std::string& out_path,
                     const std::string& date)
{
    // The name is checked before the map is read, so a wrong ending fails at once and nothing is
    // written.
    const std::optional<OverviewFormat> format = overview_format_of(out_path);
    if ( !format )
        throw std::invalid_argument("the overview's name must end in .html or .csv: " + out_path);
    MidiKeyList entries = read_map_file(map_path);
    // In the order the window shows them after a load.
    order_midi_keys(entries);
    const Overview overview =
        make_overview(entries, file_name_of(map_path), date, translated_overview_texts());
    // Writing comes last: if reading the map or building the text throws, the output path has not
    // been touched.
    write_file_safely(out_path, overview_text(overview, *format));
}

/*
 * Builds the overview of a MIDI map from a shared fixture and checks it in both formats, HTML and
 * CSV. The helpers work out the expected rows, tables and summary from the fixture entries alone,
 * and the tests read the written text back with a parser and compare field by field. The fixture
 * keys have to be ordered before the overview is made, since the expected tables are sorted the
 * same way. Further tests cover quoting and formula guards, bytes that are not UTF-8, replaced
 * wording, format choice, page breaks and the export from file to file.
 */
#include "core/map_document.h"
#include "core/map_reader.h"
#include "core/midi_text.h"
#include "core/overview.h"
#include "core/overview_pages.h"
#include "platform/safe_file.h"
#include "support/files.h"
#include "support/overview_files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Passed in rather than taken from the clock, so the expected summary is the same on whatever day
// the tests run.
const char* const DATE = "2026-01-15";

// A row as both formats must show it, worked out from the entry alone.
struct ExpectedRow
{
    int channel;
    std::string type;
    // Written "channel/note", as in "-1/5". The tests also use it to tell entries apart when they
    // count that each is shown once.
    std::string key;
    std::string note_name;
    std::string message;
    // The action as the entry holds it, without the apostrophe that the CSV check adds for
    // formulas.
    std::string action;
    // Shows as a marked row in the page and as "yes" in the table's seventh column.
    bool unknown;
};

// A kind outside 0 to 3 is still listed, as "N/A", and expected_summary() counts it under "Other".
std::string expected_type(int kind)
{
    const char* const names[] = {"Button", "Fader", "Encoder", "Selector"};
    return kind >= 0 && kind < 4 ? names[kind] : "N/A";
}

std::string expected_message(const OverviewFixtureEntry& entry)
{
    // Indexed by the entry's message number, so a button in the fixture must have one from 0 to 3.
    const char* const buttons[] = {"press/release", "note value", "change note", "change mode"};
    if ( entry.object_type == MIDI_BUTTON )
        return buttons[entry.midi_message];
    if ( entry.object_type == MIDI_ENCODER )
        return entry.encoder_up ? "up only" : "down only";
    // Faders, selectors and unknown kinds leave the cell empty.
    return "";
}

// The fixture in the grid's order: sorted as a load sorts.
std::vector<OverviewFixtureEntry> sorted_fixture()
{
    std::vector<OverviewFixtureEntry> entries = overview_fixture();
    // Stable, so entries with equal keys stay in the fixture's order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const auto key = [](const OverviewFixtureEntry& e) {
            // Packs channel, note and message into one number that sorts by channel first, then
            // note, then message. That holds while notes stay below 256 and messages below 10.
            // Channel -1, note 5, message 0 gives (-256 + 5) * 10 = -2510, which comes before
            // channel 0, note 9 with 90. The wide type keeps a large channel from overflowing.
            return (static_cast<long long>(e.channel) * 256 + e.note) * 10 + e.midi_message;
        };
        return key(a) < key(b);
    });
    return entries;
}

// The expected rows grouped by channel, channels in the order the grid
// shows them first.
std::vector<std::pair<std::string, std::vector<ExpectedRow>>> expected_tables()
{
    std::vector<std::pair<std::string, std::vector<ExpectedRow>>> tables;
    // Maps a channel to its place in the tables. The tables themselves are a vector because a map
    // would put channels in numeric order instead of the order they are first met.
    std::map<int, std::size_t> index;
    for ( const OverviewFixtureEntry& entry : sorted_fixture() )
    {
        if ( !index.count(entry.channel) )
        {
            // Taken before the push, so the size is the index the new table is about to get.
            index[entry.channel] = tables.size();
            tables.push_back({"Channel " + std::to_string(entry.channel), {}});
        }
        tables[index[entry.channel]].second.push_back(
            {entry.channel, expected_type(entry.object_type),
             std::to_string(entry.channel) + "/" + std::to_string(entry.note),
             note_name(entry.note), expected_message(entry), entry.action, entry.unknown});
    }
    return tables;
}

// Every key and action, to check each "Also on" against: it names only
// other entries with the row's action, and with its count of the rest it
// accounts for all of them.
void expect_also_on(const ExpectedRow& row, const std::string& also_on)
{
    SCOPED_TRACE(row.key + " " + row.action + ": also on '" + also_on + "'");
    // A multiset, so that two entries with the same key count as two when the totals are compared
    // below.
    std::multiset<std::string> sharing;
    for ( const OverviewFixtureEntry& entry : overview_fixture() )
    {
        if ( !row.action.empty() && entry.action == row.action )
            sharing.insert(std::to_string(entry.channel) + "/" + std::to_string(entry.note));
    }
    // Erasing through the iterator takes out one entry, the row itself. Erasing by key would also
    // drop another entry with the same key.
    const auto own = sharing.find(row.key);
    if ( own != sharing.end() )
        sharing.erase(own);
    // A row without an action shares it with nobody, even if other rows have none either, so its
    // cell has to be empty.
    if ( row.action.empty() || sharing.empty() )
    {
        EXPECT_EQ(also_on, "");
        return;
    }

    std::string list = also_on;
    std::size_t more = 0;
    const std::size_t and_at = list.find(" and ");
    // Splits off the count of keys not named. In "0/1, 0/2 and 3 more", skipping the five
    // characters of " and " leaves "3 more": the part from its space on must be " more", the part
    // before it gives 3, and the erase leaves "0/1, 0/2" for the loop below. The assertion leaves
    // only this helper when it fails, and the calling test goes on.
    if ( and_at != std::string::npos )
    {
        const std::string rest = list.substr(and_at + 5);
        ASSERT_EQ(rest.substr(rest.find(' ')), " more");
        more = std::stoul(rest.substr(0, rest.find(' ')));
        list.erase(and_at);
    }
    std::vector<std::string> named;
    std::stringstream parts(list);
    // Cuts at the commas and drops the space after each, so the keys compare equal to those in the
    // set.
    for ( std::string key; std::getline(parts, key, ','); )
        named.push_back(key.substr(key.find_first_not_of(' ')));
    EXPECT_LE(named.size(), OVERVIEW_ALSO_ON_NAMED);
    for ( const std::string& key : named )
    {
        EXPECT_NE(key, row.key);
        EXPECT_TRUE(sharing.count(key)) << key;
    }
    // Named keys and the rest must add up to all the sharers: with five sharers and three named,
    // the cell has to say "and 2 more".
    EXPECT_EQ(named.size() + more, sharing.size());
    // A count may appear only when the list of names is full, and must appear when sharers are
    // left over then.
    EXPECT_EQ(more > 0, named.size() == OVERVIEW_ALSO_ON_NAMED && sharing.size() > named.size());
}

bool looks_like_formula(const std::string& text)
{
    // The empty check comes first because an empty action has no first character to look at. Only
    // the first character counts, so "x=1" is no formula.
    return !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos;
}

Overview fixture_overview()
{
    MidiKeyList keys = overview_fixture_keys();
    // Puts the keys in the order sorted_fixture() expects; without it the row by row comparison
    // would fail. The key list ends with this function, while the callers go on using the
    // overview.
    order_midi_keys(keys);
    return make_overview(keys, OVERVIEW_FIXTURE_NAME, DATE);
}

std::vector<std::pair<std::string, std::string>> expected_summary()
{
    int counts[5] = {};
    // The fifth slot gathers each kind outside 0 to 3, so the five counts add up to the number of
    // fixture entries.
    for ( const OverviewFixtureEntry& entry : overview_fixture() )
        ++counts[entry.object_type >= 0 && entry.object_type < 4 ? entry.object_type : 4];
    return {{"Map", OVERVIEW_FIXTURE_NAME},
            {"Date", DATE},
            {"Buttons", std::to_string(counts[0])},
            {"Faders", std::to_string(counts[1])},
            {"Encoders", std::to_string(counts[2])},
            {"Selectors", std::to_string(counts[3])},
            {"Other", std::to_string(counts[4])},
            {"Controls", "128"}};
}

// The page has exactly these six columns; the table adds a seventh for the unknown mark, which the
// page shows on the row instead.
const std::vector<std::string> COLUMNS = {"Type",         "Channel/Note", "Note name",
                                          "Message type", "Action",       "Also on"};

} // namespace

TEST(Overview, PageHoldsEveryEntryOnceWithItsFieldsAndNothingUnescaped)
{
    const std::string text = overview_text(fixture_overview(), OverviewFormat::Html);
    ParsedOverviewPage page;
    // Fatal on a throw, since an unread page would make the checks that follow meaningless.
    ASSERT_NO_THROW(page = read_overview_html(text));

    EXPECT_EQ(page.lang, "en");
    EXPECT_EQ(page.title, std::string(OVERVIEW_FIXTURE_NAME) + " \xe2\x80\x93 MIDI map overview");
    EXPECT_EQ(page.h1, OVERVIEW_FIXTURE_NAME);
    EXPECT_EQ(page.summary, expected_summary());
    // Self-contained: no script, nothing loaded from elsewhere, and no
    // element but the page's own, which text from the map would add if it
    // went out unescaped.
    EXPECT_FALSE(page.has_script_or_link);
    const std::set<std::string> own = {"html", "head", "meta",  "title", "style", "body",
                                       "h1",   "h2",   "p",     "table", "thead", "tbody",
                                       "tr",   "th",   "td",    "span"};
    for ( const std::string& element : page.elements )
        EXPECT_TRUE(own.count(element)) << element;
    EXPECT_NE(text.find("<meta charset=\"utf-8\" />"), std::string::npos);

    const auto tables = expected_tables();
    // Fatal, as are the row and cell counts below, because the loops index the parsed page by the
    // expected positions.
    ASSERT_EQ(page.tables.size(), tables.size());
    std::map<std::string, int> seen;
    for ( std::size_t t = 0; t < tables.size(); ++t )
    {
        const auto& table = page.tables[t];
        SCOPED_TRACE(tables[t].first);
        EXPECT_EQ(table.heading, tables[t].first);
        EXPECT_EQ(table.header, COLUMNS);
        ASSERT_EQ(table.rows.size(), tables[t].second.size());
        for ( std::size_t r = 0; r < table.rows.size(); ++r )
        {
            const ExpectedRow& row = tables[t].second[r];
            const std::vector<std::string>& cells = table.rows[r];
            ASSERT_EQ(cells.size(), 6u);
            EXPECT_EQ(cells[0], row.type);
            EXPECT_EQ(cells[1], row.key);
            EXPECT_EQ(cells[2], row.note_name);
            EXPECT_EQ(cells[3], row.message);
            EXPECT_EQ(cells[4], row.action);
            EXPECT_EQ(table.marked[r], row.unknown) << row.key;
            expect_also_on(row, cells[5]);
            ++seen[cells[1]];
        }
    }
    // The row counts alone would miss one entry shown twice in place of another. 128 different
    // keys, each seen once, rule that out.
    EXPECT_EQ(seen.size(), 128u);
    for ( const auto& [key, times] : seen )
        EXPECT_EQ(times, 1) << key;
}

TEST(Overview, TableHoldsEveryEntryOnceWithFormulasKeptAsText)
{
    const std::string text = overview_text(fixture_overview(), OverviewFormat::Csv);
    // The UTF-8 byte order mark. It is cut off before parsing, or it would become part of the
    // first field, "Map".
    ASSERT_EQ(text.substr(0, 3), "\xef\xbb\xbf");
    std::vector<std::vector<std::string>> records;
    ASSERT_NO_THROW(records = read_csv_strict(text.substr(3)));

    // The map's name is a text from outside too: a spreadsheet must not run it.
    std::size_t at = 0;
    for ( const auto& [label, value] : expected_summary() )
    {
        ASSERT_LT(at, records.size());
        EXPECT_EQ(records[at], (std::vector<std::string>{label, value}));
        ++at;
    }

    std::vector<std::string> header = COLUMNS;
    header.push_back("Unknown action");
    std::map<std::string, int> seen;
    for ( const auto& [heading, rows] : expected_tables() )
    {
        SCOPED_TRACE(heading);
        // Each table opens with three records: a blank line, which reads as one empty field, then
        // the heading and the header. All three must be there before they are indexed.
        ASSERT_LT(at + 2, records.size());
        EXPECT_EQ(records[at], std::vector<std::string>{""});
        EXPECT_EQ(records[at + 1], std::vector<std::string>{heading});
        EXPECT_EQ(records[at + 2], header);
        at += 3;
        for ( const ExpectedRow& row : rows )
        {
            ASSERT_LT(at, records.size());
            const std::vector<std::string>& cells = records[at++];
            ASSERT_EQ(cells.size(), 7u);
            EXPECT_EQ(cells[0], row.type);
            // Keys and note names are the program's own and stay as they
            // are, a minus sign included.
            EXPECT_EQ(cells[1], row.key);
            EXPECT_EQ(cells[2], row.note_name);
            EXPECT_EQ(cells[3], row.message);
            // The action is the field that gets the guard here: an apostrophe goes in front when
            // its first character could start a formula.
            EXPECT_EQ(cells[4], looks_like_formula(row.action) ? "'" + row.action : row.action);
            EXPECT_EQ(cells[6], row.unknown ? "yes" : "");
            expect_also_on(row, cells[5]);
            ++seen[cells[1]];
        }
    }
    // Nothing may follow the last table, so the walk has to end exactly at the last record.
    EXPECT_EQ(at, records.size());
    EXPECT_EQ(seen.size(), 128u);
    for ( const auto& [key, times] : seen )
        EXPECT_EQ(times, 1) << key;
}

TEST(Overview, CsvFieldsAreQuotedAndFormulasGuarded)
{
    // The action as the row's fifth field is written, before any parsing.
    const struct
    {
        const char* action;
        const char* written;
    } cases[] = {
        {"BUTTON_GO1", "BUTTON_GO1,,\r\n"},
        {"x=1", "x=1"},
        {"=1+1", "'=1+1"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@A1", "'@A1"},
        {"\tA", "'\tA"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=\"a\",b", "\"'=\"\"a\"\",b\""},
        {"two\nlines", "\"two\nlines\""},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
    };
    // Shows the order of the two steps: the guard goes on first and the quoting takes it in. The
    // action ="a",b becomes '="a",b and then, with its quotes doubled, "'=""a"",b". Only the first
    // case also pins the two empty fields and the line end after the action; the others match up
    // to the action's end.
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.action);
        MidiKeyList keys;
        keys.push_back(new_mkey(-1, 5, MESSAGE_PRESS));
        keys.back()->action = c.action;
        const std::string text =
            overview_text(make_overview(keys, "show.cvmidi", DATE), OverviewFormat::Csv);
        // Key and note name start with a minus sign and still have no apostrophe in front.
        const std::string row = "Button,-1/5,-1/F,press/release," + std::string(c.written);
        EXPECT_NE(text.find(row), std::string::npos) << text;
    }
}

TEST(Overview, NamesThatAreNotUtf8StayReadable)
{
    MidiKeyList keys;
    keys.push_back(new_mkey(0, 36, MESSAGE_PRESS));
    // A control character and a lead byte with nothing after it. Each is expected as one
    // replacement character, U+FFFD, as are the three bad bytes in the map's name.
    keys.back()->action = "GO\x01\xc3";
    const Overview overview = make_overview(keys, "bad \xff\xfe name\x02.cvmidi", DATE);

    ParsedOverviewPage page;
    ASSERT_NO_THROW(page = read_overview_html(overview_text(overview, OverviewFormat::Html)));
    EXPECT_EQ(page.h1, "bad \xef\xbf\xbd\xef\xbf\xbd name\xef\xbf\xbd.cvmidi");
    ASSERT_EQ(page.tables.size(), 1u);
    EXPECT_EQ(page.tables[0].rows.at(0).at(4), "GO\xef\xbf\xbd\xef\xbf\xbd");

    const std::string csv = overview_text(overview, OverviewFormat::Csv);
    EXPECT_NE(csv.find("Map,bad \xef\xbf\xbd\xef\xbf\xbd name\xef\xbf\xbd.cvmidi\r\n"), std::string::npos);
}

TEST(Overview, EmptyMapHasItsSummaryAndNoTables)
{
    const Overview overview = make_overview(MidiKeyList(), "empty.cvmidi", DATE);
    const ParsedOverviewPage page = read_overview_html(overview_text(overview, OverviewFormat::Html));
    EXPECT_TRUE(page.tables.empty());
    // The total is the last summary line and is shown even when it is 0.
    EXPECT_EQ(page.summary.back(), (std::pair<std::string, std::string>{"Controls", "0"}));
}

TEST(Overview, TextsComeFromOnePlace)
{
    // What a translation would change: every word and the language.
    OverviewTexts texts;
    texts.language = "de";
    // The channel number takes the place of {1}, so channel 2 gives "Kanal 2".
    texts.channel = "Kanal {1}";
    texts.type = "Typ";
    texts.kind_names = {"Taste", "Fader", "Drehgeber", "Auswahl"};
    texts.message_kinds = {"Drücken", "Wert", "Wechsel", "Wechselmodus"};
    texts.controls = "Bedienelemente";
    MidiKeyList keys;
    keys.push_back(new_mkey(2, 36, MESSAGE_PRESS));
    const std::string text =
        overview_text(make_overview(keys, "show.cvmidi", DATE, texts), OverviewFormat::Html);
    const ParsedOverviewPage page = read_overview_html(text);
    EXPECT_EQ(page.lang, "de");
    ASSERT_EQ(page.tables.size(), 1u);
    EXPECT_EQ(page.tables[0].heading, "Kanal 2");
    EXPECT_EQ(page.tables[0].header.at(0), "Typ");
    EXPECT_EQ(page.tables[0].rows.at(0).at(0), "Taste");
    EXPECT_EQ(page.tables[0].rows.at(0).at(3), "Drücken");
    EXPECT_EQ(page.summary.back().first, "Bedienelemente");
}

TEST(Overview, FormatByTheNamesEnding)
{
    // Case does not matter, and only the last ending decides: "show.csv.txt" has no format, nor
    // has "html", which has no dot.
    const struct
    {
        const char* name;
        std::optional<OverviewFormat> format;
    } cases[] = {
        {"show.html", OverviewFormat::Html}, {"Show.HTML", OverviewFormat::Html},
        {"a/b.htm", OverviewFormat::Html},   {"show.csv", OverviewFormat::Csv},
        {"SHOW.CSV", OverviewFormat::Csv},   {"show.cvmidi", std::nullopt},
        {"show", std::nullopt},              {"html", std::nullopt},
        {"show.csv.txt", std::nullopt},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(overview_format_of(c.name), c.format) << c.name;
}

TEST(OverviewPages, RowsFallIntoPagesWithTheirHeadings)
{
    // A page of 100 units: the summary takes 30, a heading 10, a header 10,
    // a row 5. Pages as "S" for the summary, then channel:first+count, with
    // "c" when continued.
    const OverviewPageHeights usual{100, 30, 10, 10, 5};
    // With the usual heights the first page has 100 - 30 - 10 - 10 = 50 units left, room for 10
    // rows. A later page has 80, room for 16, so 30 rows fall into 10, 16 and 4. A new table needs
    // 10 + 10 + 5 = 25 units: after 6 rows only 20 are left and it moves on, after 5 rows 25 are
    // left and one row fits.
    const struct
    {
        const char* what;
        std::vector<std::size_t> rows;
        OverviewPageHeights heights;
        std::vector<std::string> pages;
    } cases[] = {
        {"an empty map", {}, usual, {"S"}},
        {"one table that fits", {3}, usual, {"S 0:0+3"}},
        {"one table that just fits", {10}, usual, {"S 0:0+10"}},
        {"one row more goes on, under its heading again", {11}, usual, {"S 0:0+10", "0:10+1c"}},
        {"later pages hold more rows", {30}, usual, {"S 0:0+10", "0:10+16c", "0:26+4c"}},
        {"a second table starts on the same page", {2, 3}, usual, {"S 0:0+2 1:0+3"}},
        {"a heading is not left at the foot of a page", {9, 2}, usual, {"S 0:0+9", "1:0+2"}},
        {"nor with no room for a row under it", {6, 2}, usual, {"S 0:0+6", "1:0+2"}},
        {"a heading with room for one row", {5, 2}, usual, {"S 0:0+5 1:0+1", "1:1+1c"}},
        {"a page too small still prints a row each", {2}, {15, 30, 10, 10, 5}, {"S", "0:0+1", "0:1+1c"}},
        {"a summary taller than a page", {1}, {20, 30, 5, 5, 5}, {"S", "0:0+1"}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> pages;
        for ( const OverviewPage& page : paginate_overview(c.rows, c.heights) )
        {
            // A page without the summary starts with an empty text, so its first run gets no space
            // in front.
            std::string text = page.summary ? "S" : "";
            for ( const OverviewPageRun& run : page.runs )
            {
                text += (text.empty() ? "" : " ") + std::to_string(run.channel) + ":" +
                        std::to_string(run.first_row) + "+" + std::to_string(run.rows) +
                        (run.continued ? "c" : "");
            }
            pages.push_back(text);
        }
        EXPECT_EQ(pages, c.pages);
    }
}

TEST(Overview, ExportReadsTheMapAndWritesOnlyTheOverview)
{
    TemporaryFolder folder;
    // Windows allows neither < nor " in a file's name.
    const std::string map = folder.path("show & 'more'.cvmidi");
    // Written with channel 2 first, then 0, then 1, so the tables come out as 0, 1, 2 only if the
    // load sorts them. The second button has no action and is expected with BUTTON_DBO, while the
    // fader's playback 99 is expected to be marked unknown.
    const std::string text =
        "<MIDIMAP><BUTTONS><BUTTON octave=\"2\" note=\"5\" action=\"BUTTON_GO1\"/>"
        "<BUTTON octave=\"0\" note=\"9\" change_note=\"True\"/></BUTTONS>"
        "<FADERS><FADER octave=\"1\" note=\"7\" playback_number=\"99\"/></FADERS></MIDIMAP>\n";
    write_plain_file(map, text);

    const std::string page_path = folder.path("overview.html");
    export_overview(map, page_path, DATE);
    const ParsedOverviewPage page = read_overview_html(read_file(page_path));
    EXPECT_EQ(page.h1, "show & 'more'.cvmidi");
    ASSERT_EQ(page.tables.size(), 3u);
    // In the grid's order, as the load sorts.
    EXPECT_EQ(page.tables[0].rows.at(0),
              (std::vector<std::string>{"Button", "0/9", "-1/A", "change note", "BUTTON_DBO", ""}));
    EXPECT_EQ(page.tables[1].rows.at(0),
              (std::vector<std::string>{"Fader", "1/7", "-1/G", "", "FADER_PLAYBACK_99", ""}));
    EXPECT_TRUE(page.tables[1].marked.at(0));
    EXPECT_EQ(page.tables[2].heading, "Channel 2");

    // The ending in capitals must choose the table as well. Its first three bytes, the byte order
    // mark, are skipped before reading.
    const std::string table_path = folder.path("overview.CSV");
    export_overview(map, table_path, DATE);
    EXPECT_EQ(read_csv_strict(read_file(table_path).substr(3)).at(0),
              (std::vector<std::string>{"Map", "show & 'more'.cvmidi"}));
    // The export must leave the map it reads byte for byte as it was.
    EXPECT_EQ(read_file(map), text);

    // What cannot be read or written fails with nothing written.
    EXPECT_THROW(export_overview(folder.path("missing.cvmidi"), folder.path("a.html"), DATE),
                 MapFileError);
    // Ends with its elements still open, so the file is there but cannot be read as a map.
    write_plain_file(folder.path("torn.cvmidi"), "<MIDIMAP><BUTTONS>");
    EXPECT_THROW(export_overview(folder.path("torn.cvmidi"), folder.path("a.html"), DATE),
                 MapFileError);
    EXPECT_THROW(export_overview(map, folder.path("no folder/a.html"), DATE), SaveError);
    // The map is readable and the folder exists; only the ending, which names no format, makes
    // this one fail.
    EXPECT_THROW(export_overview(map, folder.path("a.txt"), DATE), std::invalid_argument);
    // Lists the whole folder, so both an "a.html" from a failed export and a stray temporary file
    // would show. The names are sorted because a directory is listed in no fixed order; capitals
    // come first, which puts "overview.CSV" before "overview.html".
    std::vector<std::string> names;
    for ( const auto& item : std::filesystem::directory_iterator(folder.path()) )
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"overview.CSV", "overview.html",
                                               "show & 'more'.cvmidi", "torn.cvmidi"}));
}

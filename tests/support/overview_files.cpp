/*
 * Builds a fixed set of map entries, and takes CSV text and exported pages apart into plain values
 * that tests can compare. The CSV reader walks the bytes once and throws at the first breach. For
 * a page, expat callbacks build a tree of elements, and a single walk over that tree in document
 * order then fills the parsed result. The tree is needed because a cell's text and its mark can
 * only be judged once the whole cell is known.
 */
#include "support/overview_files.h"

#include <expat.h>

#include <map>
#include <memory>
#include <stdexcept>

std::vector<OverviewFixtureEntry> overview_fixture()
{
    std::vector<OverviewFixtureEntry> entries = {
        // Buttons of every message kind, out of order.
        {MIDI_BUTTON, 0, 39, MESSAGE_CHANGE_MODE, "BUTTON_FLASH1", true, false},
        {MIDI_BUTTON, 0, 36, MESSAGE_PRESS, "BUTTON_GO1", true, false},
        {MIDI_BUTTON, 0, 37, MESSAGE_VALUE, "BUTTON_GO2", true, false},
        {MIDI_BUTTON, 0, 38, MESSAGE_CHANGE, "BUTTON_GO3", true, false},
        {MIDI_FADER, 0, 7, MESSAGE_PRESS, "FADER_MASTER", true, false},
        {MIDI_FADER, 0, 8, MESSAGE_FADER, "FADER_PLAYBACK_2", true, false},
        // A playback number past the catalogue's, as a file gives it.
        {MIDI_FADER, 1, 9, MESSAGE_PRESS, "FADER_PLAYBACK_99", true, true},
        {MIDI_FADER, 2, 12, MESSAGE_PRESS, "", true, false},
        {MIDI_ENCODER, 2, 10, MESSAGE_PRESS, "ENCODER1", true, false},
        {MIDI_ENCODER, 2, 11, MESSAGE_PRESS, "ENCODER2", false, false},
        // Actions a file can hold that are no catalogue's.
        {MIDI_BUTTON, 1, 1, MESSAGE_PRESS, "BUTTON_<b>&\"x'</b>", true, true},
        {MIDI_BUTTON, 1, 2, MESSAGE_PRESS, "=HYPERLINK(\"http://example.invalid\",\"go\")", true, true},
        {MIDI_BUTTON, 1, 3, MESSAGE_PRESS, "-2+3+cmd|' /C calc'!A0", true, true},
        {MIDI_BUTTON, 1, 4, MESSAGE_PRESS, "@SUM(A1)", true, true},
        {MIDI_BUTTON, 1, 5, MESSAGE_VALUE, "+1", true, true},
        {MIDI_BUTTON, 1, 6, MESSAGE_PRESS, "TWO\r\nLINES, \"quoted\"", true, true},
        {MIDI_BUTTON, 1, 7, MESSAGE_PRESS, "]]></td></tr></table><script>x()</script>", true, true},
        // A second entry with an unknown action shares it.
        {MIDI_BUTTON, 1, 8, MESSAGE_PRESS, "BUTTON_<b>&\"x'</b>", true, true},
        // Channels and notes outside the learned ranges.
        {MIDI_BUTTON, -1, 5, MESSAGE_PRESS, "BUTTON_DEL", true, false},
        {MIDI_BUTTON, 3, -4, MESSAGE_PRESS, "BUTTON_COPY", true, false},
        {MIDI_BUTTON, 17, 300, MESSAGE_PRESS, "BUTTON_COPY", true, false},
        // Kinds without a catalogue.
        {MIDI_SELECTOR, 3, 5, MESSAGE_PRESS, "SELECTOR_1", true, true},
        {7, 3, 6, MESSAGE_PRESS, "ODD, ONE", true, true},
    };
    // The rest as learning leaves a map: most buttons still on the default
    // action, the others in pairs.
    int note = 0;
    // The 23 entries above are filled up to 128, so 105 are generated, with notes counted from 0
    // to 104. Adding an entry to the list above takes one off the end here.
    while ( entries.size() < 128 )
    {
        // Channels start at 4 and take 64 notes each: note 63 is channel 4, n 63, and note 64 is
        // channel 5, n 0. No entry listed above uses channel 4 or 5, so the generated ones repeat
        // no channel and note pair.
        const int channel = 4 + note / 64;
        const int n = note % 64;
        // Of three notes in a row, one gets the default action and the other two mostly share one:
        // notes 4 and 5 both give 1 + 2 = BUTTON_GO3, with note 5 as MESSAGE_VALUE since 5 % 4 is
        // 1. The remainder by 30 keeps the numbers between 1 and 30.
        if ( n % 3 == 0 )
            entries.push_back({MIDI_BUTTON, channel, n, MESSAGE_PRESS, "BUTTON_DBO", true, false});
        else
            entries.push_back({MIDI_BUTTON, channel, n, n % 4 == 1 ? MESSAGE_VALUE : MESSAGE_PRESS,
                               "BUTTON_GO" + std::to_string(1 + note / 2 % 30), true, false});
        ++note;
    }
    return entries;
}

MidiKeyList overview_fixture_keys()
{
    MidiKeyList keys;
    for ( const OverviewFixtureEntry& entry : overview_fixture() )
    {
        // The keys come in the same order as overview_fixture(), so a test can match the two lists
        // by index. The flag `unknown` has no place in a key and is dropped.
        auto key = std::make_unique<MidiKey>();
        key->object_type = entry.object_type;
        // A key holds its channel in `octave`.
        key->octave = entry.channel;
        key->note = entry.note;
        key->midi_message = entry.midi_message;
        key->action = entry.action;
        key->encoder_up = entry.encoder_up;
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<std::vector<std::string>> read_csv_strict(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    // Captures `i` by reference, so the message names the byte reached when the fault was found.
    // It always throws, which is why the callers go on without a return.
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error("CSV: " + what + " at byte " + std::to_string(i));
    };
    while ( i < text.size() )
    {
        // A quote opens a quoted field only where nothing has been collected yet; one that comes
        // later in plain text ends in the failure below.
        if ( text[i] == '"' && field.empty() )
        {
            // A quoted field runs to the quote that is not doubled.
            ++i;
            while ( true )
            {
                if ( i >= text.size() )
                    fail("an unclosed quote");
                if ( text[i] == '"' )
                {
                    // A doubled quote stands for one and the field goes on: the bytes "a""b" give
                    // a"b. Commas and line breaks are taken in here as ordinary text.
                    if ( i + 1 < text.size() && text[i + 1] == '"' )
                    {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // Only a separator, a line end or the end of the text may follow. The field itself is
            // stored by the branch for the comma or the carriage return, on the next turn of the
            // loop.
            if ( i < text.size() && text[i] != ',' && text[i] != '\r' )
                fail("text after a closing quote");
            if ( field.empty() )
                field = std::string();
            continue;
        }
        const char c = text[i];
        if ( c == ',' )
        {
            record.push_back(field);
            field.clear();
            ++i;
        }
        else if ( c == '\r' )
        {
            if ( i + 1 >= text.size() || text[i + 1] != '\n' )
                fail("a carriage return without a line feed");
            // The line end closes the last field too, even an empty one, so a comma right before
            // CRLF gives one more, empty field.
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
            i += 2;
        }
        else if ( c == '\n' )
        {
            fail("a line feed without a carriage return");
        }
        else if ( c == '"' )
        {
            fail("a quote inside an unquoted field");
        }
        else
        {
            field += c;
            ++i;
        }
    }
    // Records are stored only at their CRLF, so anything still collected here belongs to a line
    // without one. An empty text passes and gives no records.
    if ( !field.empty() || !record.empty() )
        fail("a last record without CRLF");
    return records;
}

namespace
{

// The page as a tree: each element with its attributes and children, text
// kept in order among them.
struct Element
{
    std::string name;
    std::map<std::string, std::string> attributes;
    // Text children have an empty name and their text in `text`.
    std::vector<Element> children;
    std::string text;
    bool is_text = false;

    // A missing attribute and an empty one both give an empty string; callers that must tell them
    // apart look in `attributes`.
    std::string attribute(const std::string& key) const
    {
        const auto found = attributes.find(key);
        return found == attributes.end() ? std::string() : found->second;
    }
};

class TreeBuilder
{
public:
    // The bottom of the stack is the caller's root, a nameless holder whose child is the
    // document's own top element. The root must outlive the parse and stay where it is.
    explicit TreeBuilder(Element& root) { m_open.push_back(&root); }

    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<TreeBuilder*>(data);
        Element element;
        element.name = name;
        // Expat passes names and values in turn, ended by a null pointer, hence the steps of two.
        for ( int i = 0; attributes[i]; i += 2 )
            element.attributes[attributes[i]] = attributes[i + 1];
        // Growing this vector may move the elements in it, but those are closed siblings that the
        // stack no longer points to. The open elements lie in vectors further up, which do not
        // grow until their open child has ended, so the stored pointers stay good.
        self.m_open.back()->children.push_back(std::move(element));
        self.m_open.push_back(&self.m_open.back()->children.back());
    }

    static void XMLCALL end(void* data, const XML_Char*)
    {
        static_cast<TreeBuilder*>(data)->m_open.pop_back();
    }

    static void XMLCALL characters(void* data, const XML_Char* text, int length)
    {
        auto& self = *static_cast<TreeBuilder*>(data);
        std::vector<Element>& children = self.m_open.back()->children;
        // Expat may hand over one run of text in several calls, for example around an entity.
        // Joining them to the last text child keeps one piece for each run between elements.
        if ( children.empty() || !children.back().is_text )
        {
            Element piece;
            piece.is_text = true;
            children.push_back(std::move(piece));
        }
        // The text from expat has no terminating zero, so the length must be given.
        children.back().text.append(text, static_cast<std::size_t>(length));
    }

private:
    std::vector<Element*> m_open;
};

Element parse(const std::string& text)
{
    Element root;
    TreeBuilder builder(root);
    // Owned by a smart pointer so that the parser is also freed when the failure below throws.
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                   XML_ParserFree);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &TreeBuilder::start, &TreeBuilder::end);
    XML_SetCharacterDataHandler(parser.get(), &TreeBuilder::characters);
    // The whole text is given as the final chunk, so an element left open at its end is an error
    // as well.
    if ( XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) !=
         XML_STATUS_OK )
    {
        throw std::runtime_error(
            "the page is not well-formed: line " +
            std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
            XML_ErrorString(XML_GetErrorCode(parser.get())));
    }
    return root;
}

// The text of the element and all below it, but for elements `skip` takes.
template <class Skip>
std::string text_of(const Element& element, Skip skip)
{
    // A skipped element is left out with everything below it, while the text before and after it
    // is still joined in document order.
    std::string text;
    for ( const Element& child : element.children )
    {
        if ( child.is_text )
            text += child.text;
        else if ( !skip(child) )
            text += text_of(child, skip);
    }
    return text;
}

std::string text_of(const Element& element)
{
    return text_of(element, [](const Element&) { return false; });
}

// Looks at direct children only. The pointers lead into the tree and are good as long as it is
// neither changed nor destroyed.
std::vector<const Element*> children_named(const Element& element, const std::string& name)
{
    std::vector<const Element*> found;
    for ( const Element& child : element.children )
    {
        if ( !child.is_text && child.name == name )
            found.push_back(&child);
    }
    return found;
}

// Gathers the rows of every section of that name in order. A row placed directly in the table,
// outside any section, is not found.
std::vector<const Element*> rows_of(const Element& table, const std::string& section)
{
    std::vector<const Element*> rows;
    for ( const Element* part : children_named(table, section) )
    {
        for ( const Element* row : children_named(*part, "tr") )
            rows.push_back(row);
    }
    return rows;
}

bool is_mark(const Element& element)
{
    return element.name == "span" && element.attribute("class") == "unknown";
}

// Visits an element before its children, so the page's parts are filled in document order.
// `heading` is shared by the whole walk: an h2 sets it, and each channel table after it takes it,
// however deeply either is nested.
void read_element(const Element& element, ParsedOverviewPage& page, std::string& heading)
{
    if ( element.is_text )
        return;
    // The root holder has no name and must not appear in the list of elements.
    if ( !element.name.empty() )
        page.elements.push_back(element.name);
    const std::string& name = element.name;
    if ( name == "script" || name == "link" || name == "img" || name == "iframe" ||
         name == "object" || element.attributes.count("src") || element.attributes.count("href") )
        page.has_script_or_link = true;
    if ( name == "html" )
        page.lang = element.attribute("lang");
    else if ( name == "title" )
        page.title = text_of(element);
    else if ( name == "h1" )
        page.h1 = text_of(element);
    else if ( name == "h2" )
        heading = text_of(element);
    else if ( name == "table" && element.attribute("class") == "summary" )
    {
        for ( const Element* row : rows_of(element, "tbody") )
        {
            const auto th = children_named(*row, "th");
            const auto td = children_named(*row, "td");
            // Only rows of exactly one th and one td count as a summary pair; others are passed
            // over.
            if ( th.size() == 1 && td.size() == 1 )
                page.summary.emplace_back(text_of(*th[0]), text_of(*td[0]));
        }
    }
    else if ( name == "table" && element.attribute("class") == "channel" )
    {
        ParsedOverviewPage::Table table;
        table.heading = heading;
        for ( const Element* row : rows_of(element, "thead") )
        {
            for ( const Element* cell : children_named(*row, "th") )
                table.header.push_back(text_of(*cell));
        }
        for ( const Element* row : rows_of(element, "tbody") )
        {
            std::vector<std::string> cells;
            bool marked = false;
            for ( const Element* cell : children_named(*row, "td") )
            {
                // The mark's text is left out of the value, so rows compare by the action alone;
                // whether there was a mark is kept in `marked`. Only spans directly in the action
                // cell are looked at.
                std::string value = text_of(*cell, is_mark);
                if ( cell->attribute("class") == "action" )
                {
                    for ( const Element* span : children_named(*cell, "span") )
                        marked = marked || is_mark(*span);
                    // The blank that parts the action from its mark.
                    if ( marked && !value.empty() && value.back() == ' ' )
                        value.pop_back();
                }
                cells.push_back(value);
            }
            table.rows.push_back(cells);
            table.marked.push_back(marked);
        }
        page.tables.push_back(table);
    }
    // Tables are walked as well, although their cells were read above, so that `elements` and the
    // check for scripts and links cover what is inside them.
    for ( const Element& child : element.children )
        read_element(child, page, heading);
}

} // namespace

ParsedOverviewPage read_overview_html(const std::string& text)
{
    const Element root = parse(text);
    ParsedOverviewPage page;
    // Starts empty, so a table before the first h2 gets an empty heading.
    std::string heading;
    read_element(root, page, heading);
    return page;
}

/*
 * Feeds map texts and files to the reader and compares the entries, errors and printed lines that
 * come back with tables of expected rows. A text goes through read_map_text or read_map_file into
 * a MidiKeyList, which entries_of flattens into comparable Entry values; keys_of goes the other
 * way, so that create_xml can write a list and the two directions can be checked against each
 * other. Refusals arrive as MapFileError and are checked for path, line, column and reason.
 * Standard output is one resource shared by the whole process, so a StdoutCapture must end before
 * the next one starts.
 */
#include "core/map_reader.h"
#include "core/map_writer.h"
#include "platform/safe_file.h"
#include "support/files.h"
#include "support/map_text.h"
#include "support/recording_notifier.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include <pthread.h>

namespace
{

// What a read gives back of an entry, comparable in one assertion.
struct Entry
{
    // The member order is part of the contract: the tables below fill an Entry by position, as in
    // {MIDI_BUTTON, MESSAGE_PRESS, 1, 2, "BUTTON_GO1"}, and the four leading ints would swap
    // without a compile error.
    int object_type;
    int midi_message;
    int octave;
    int note;
    std::string action;
    // True unless a row says otherwise, so only encoders that turn down spell it out. It is
    // compared for buttons and faders too, which means the reader must leave it true on them.
    bool encoder_up = true;

    // Every field takes part, so a field added to Entry must be added here and in entries_of and
    // keys_of, or a difference in it goes unnoticed.
    bool operator==(const Entry& other) const
    {
        return object_type == other.object_type && midi_message == other.midi_message
            && octave == other.octave && note == other.note && action == other.action
            && encoder_up == other.encoder_up;
    }
};

// GoogleTest finds this through the namespace of Entry and uses it in failure messages; without it
// a mismatch would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << "{kind " << entry.object_type << ", message " << entry.midi_message << ", "
               << entry.octave << "/" << entry.note << ", \"" << entry.action << "\", "
               << (entry.encoder_up ? "up" : "down") << "}";
}

// Copies the values out, so the result stays valid when the list is a temporary, as in
// entries_of(read_map_text(...)). Order and duplicates are kept, because the tests assert both.
// The list must hold no null pointer, since each one is dereferenced.
std::vector<Entry> entries_of(const MidiKeyList& midi_keys)
{
    std::vector<Entry> entries;
    for ( const std::unique_ptr<MidiKey>& key : midi_keys )
    {
        entries.push_back({key->object_type, key->midi_message, key->octave, key->note,
                           key->action, key->encoder_up});
    }
    return entries;
}

// The inverse of entries_of, used to give create_xml a list that no reader has touched.
MidiKeyList keys_of(const std::vector<Entry>& entries)
{
    MidiKeyList midi_keys;
    for ( const Entry& entry : entries )
    {
        auto key = std::make_unique<MidiKey>();
        key->object_type = entry.object_type;
        key->midi_message = entry.midi_message;
        key->octave = entry.octave;
        key->note = entry.note;
        key->action = entry.action;
        key->encoder_up = entry.encoder_up;
        // The list owns its keys through unique_ptr, so the key has to be moved in and must not be
        // used afterwards.
        midi_keys.push_back(std::move(key));
    }
    return midi_keys;
}

// Captures standard output, and gives it back even when the read throws, so
// that a failing case cannot abort the tests that follow.
class StdoutCapture
{
public:
    // GoogleTest allows one capture of standard output at a time and aborts on a second, so two
    // live objects of this class must not overlap.
    StdoutCapture() { testing::internal::CaptureStdout(); }
    // Ends the capture when take() was not reached, for instance while an exception unwinds. After
    // take() there is no capture left to end, hence the flag.
    ~StdoutCapture()
    {
        if ( !m_taken )
            testing::internal::GetCapturedStdout();
    }
    // A copy would end the same capture a second time.
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // May be called once per object. Output printed after this call goes to the real standard
    // output again, which is why the tests call it before their other assertions.
    std::string take()
    {
        m_taken = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool m_taken = false;
};

} // namespace

TEST(MapReader, ReadsEntriesWhereverTheSectionsStand)
{
    // Two rules explain most rows. Entries come out grouped by section in the order buttons,
    // faders, encoders, selectors, and in text order within a group: the row with notes 5, 1, 3, 3
    // in the text is expected as buttons 5, 3, 3 and then fader 1. Numbers may have blanks and a
    // plus sign around them, so " 3 " and "+4" give 3 and 4.
    const struct
    {
        const char* name;
        std::string text;
        std::vector<Entry> expected;
        // Empty for rows that must print nothing, which is checked just as strictly as an expected
        // line.
        std::string stdout_text = {};
    } cases[] = {
        {"section deep in the tree",
         "<MIDIMAP><A><B><BUTTONS><BUTTON octave=\"1\" note=\"2\" action=\"BUTTON_GO1\"/>"
         "</BUTTONS></B></A></MIDIMAP>",
         {{MIDI_BUTTON, MESSAGE_PRESS, 1, 2, "BUTTON_GO1"}}},
        {"section as the root", "<BUTTONS><BUTTON octave=\" 3 \" note=\"+4\"/></BUTTONS>",
         {{MIDI_BUTTON, MESSAGE_PRESS, 3, 4, "BUTTON_DBO"}}},
        {"the tag decides the kind, not the section",
         "<MIDIMAP><BUTTONS><FADER octave=\"2\" note=\"9\" playback_number=\"4\"/></BUTTONS>"
         "</MIDIMAP>",
         {{MIDI_FADER, MESSAGE_FADER, 2, 9, "FADER_PLAYBACK_4"}}},
        {"comments, whitespace and text between elements",
         "<MIDIMAP>\n  <BUTTONS>\n    <!-- first -->\n    <BUTTON octave=\"0\" note=\"1\"/>\n"
         "    stray text\n\n    <BUTTON octave=\"0\" note=\"2\" mode_value=\"True\"/>\n"
         "  </BUTTONS>\n</MIDIMAP>\n",
         {{MIDI_BUTTON, MESSAGE_PRESS, 0, 1, "BUTTON_DBO"},
          {MIDI_BUTTON, MESSAGE_VALUE, 0, 2, "BUTTON_DBO"}}},
        {"two BUTTONS sections, first first, and nothing merged",
         "<MIDIMAP><BUTTONS><BUTTON note=\"5\"/></BUTTONS><FADERS><FADER note=\"1\"/></FADERS>"
         "<BUTTONS><BUTTON note=\"3\"/><BUTTON note=\"3\"/></BUTTONS></MIDIMAP>",
         {{MIDI_BUTTON, MESSAGE_PRESS, 0, 5, "BUTTON_DBO"},
          {MIDI_BUTTON, MESSAGE_PRESS, 0, 3, "BUTTON_DBO"},
          {MIDI_BUTTON, MESSAGE_PRESS, 0, 3, "BUTTON_DBO"},
          {MIDI_FADER, MESSAGE_FADER, 0, 1, ""}}},
        {"sections are read as buttons, faders, encoders, selectors",
         "<MIDIMAP><SELECTORS><BUTTON note=\"4\"/></SELECTORS>"
         "<ENCODERS><ENCODER note=\"3\" action=\"ENCODER1\" down_only=\"True\"/></ENCODERS>"
         "<FADERS><FADER note=\"2\" master=\"True\"/></FADERS>"
         "<BUTTONS><BUTTON note=\"1\" change_mode=\"True\"/></BUTTONS></MIDIMAP>",
         {{MIDI_BUTTON, MESSAGE_CHANGE_MODE, 0, 1, "BUTTON_DBO"},
          {MIDI_FADER, MESSAGE_FADER, 0, 2, "FADER_MASTER"},
          {MIDI_ENCODER, MESSAGE_PRESS, 0, 3, "ENCODER1", false},
          {MIDI_BUTTON, MESSAGE_PRESS, 0, 4, "BUTTON_DBO"}}},
        {"CRLF line endings",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MIDIMAP>\r\n\t<BUTTONS>\r\n"
         "\t\t<BUTTON octave=\"0\" note=\"36\" change_note=\"True\"\r\n"
         "\t\t        action=\"BUTTON_GO2\"/>\r\n\t</BUTTONS>\r\n</MIDIMAP>\r\n",
         {{MIDI_BUTTON, MESSAGE_CHANGE, 0, 36, "BUTTON_GO2"}}},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MIDIMAP><FADERS>"
         "<FADER octave=\"1\" note=\"1\" playback_number=\"3\"/></FADERS></MIDIMAP>\n",
         {{MIDI_FADER, MESSAGE_FADER, 1, 1, "FADER_PLAYBACK_3"}}},
        {"elements below a control element are not read",
         "<BUTTONS><BUTTON note=\"1\"><BUTTON note=\"2\"/><FADER note=\"3\"/></BUTTON></BUTTONS>",
         {{MIDI_BUTTON, MESSAGE_PRESS, 0, 1, "BUTTON_DBO"}}},
        {"an object_type attribute replaces the tag",
         "<BUTTONS><BUTTON object_type=\"ENCODER\" action=\"ENCODER4\" down_only=\"t\"/>"
         "</BUTTONS>",
         {{MIDI_ENCODER, MESSAGE_PRESS, 0, 0, "ENCODER4", false}}},
        {"an element without attributes, and values out of MIDI range",
         "<BUTTONS><BUTTON/><BUTTON octave=\"40\" note=\"-300\"/></BUTTONS>",
         {{MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO"},
          {MIDI_BUTTON, MESSAGE_PRESS, 40, -300, "BUTTON_DBO"}}},
        {"INFO, HARDWARE, unknown attributes, empty and missing sections",
         "<MIDIMAP><INFO filename=\"a\" filedata=\"b\"/><HARDWARE manufacturer=\"m\"/>"
         "<BUTTONS/><FADERS>\n</FADERS><ENCODERS><ENCODER colour=\"red\" action=\"ENCODER2\"/>"
         "</ENCODERS></MIDIMAP>",
         {{MIDI_ENCODER, MESSAGE_PRESS, 0, 0, "ENCODER2"}}},
        {"a SELECTOR element becomes a button",
         "<MIDIMAP><SELECTORS><SELECTOR octave=\"1\" note=\"2\"/></SELECTORS></MIDIMAP>",
         {{MIDI_BUTTON, MESSAGE_PRESS, 1, 2, "BUTTON_DBO"}}, "ERROR TYPE 'SELECTOR'\n"},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        RecordingNotifier notifier;
        // Lives for one round only, so the capture is over before the next round opens its own.
        StdoutCapture output;
        const MidiKeyList midi_keys = read_map_text(c.text, "test.cvmidi");
        EXPECT_EQ(output.take(), c.stdout_text);
        EXPECT_EQ(entries_of(midi_keys), c.expected);
        EXPECT_TRUE(notifier.messages.empty());
    }
}

// An action the catalogue lacks, or none, stays as the file has it, and the
// reader tells nothing: the load tells of them all at once.
TEST(MapReader, ActionsAreKeptAsReadAndWrittenBack)
{
    // Each element goes through the reader and back through create_xml. Where `written` is null
    // the element itself must come back character for character, so these rows spell out
    // attributes in the order and with the values the writer uses.
    const struct
    {
        const char* name;
        const char* element;
        Entry entry;
        const char* written;  // when not the element itself
    } cases[] = {
        {"a newer console's button action",
         "<BUTTON octave=\"0\" note=\"36\" on_press=\"False\" on_release=\"True\" "
         "action=\"BUTTON_FUTURE_7\"/>",
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 36, "BUTTON_FUTURE_7"}, nullptr},
        {"a fader action on a button",
         "<BUTTON octave=\"0\" note=\"1\" on_press=\"False\" on_release=\"True\" "
         "action=\"FADER_MASTER\"/>",
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 1, "FADER_MASTER"}, nullptr},
        {"an empty action",
         "<BUTTON octave=\"0\" note=\"2\" on_press=\"False\" on_release=\"True\" "
         "action=\"\"/>",
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 2, ""}, nullptr},
        {"blanks and markup characters",
         "<BUTTON octave=\"0\" note=\"3\" on_press=\"False\" on_release=\"True\" "
         "action=\"A&#9;B&#10;C&#13;D &amp;&lt;&gt;&quot;'\"/>",
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 3, "A\tB\nC\rD &<>\"'"}, nullptr},
        {"an encoder without an action",
         "<ENCODER octave=\"1\" note=\"2\" up_only=\"True\" down_only=\"False\"/>",
         {MIDI_ENCODER, MESSAGE_PRESS, 1, 2, ""}, nullptr},
        // As an earlier Tonvik wrote an encoder that had none.
        {"an encoder with a button action",
         "<ENCODER octave=\"1\" note=\"3\" action=\"BUTTON_DBO\" up_only=\"True\" "
         "down_only=\"False\"/>",
         {MIDI_ENCODER, MESSAGE_PRESS, 1, 3, "BUTTON_DBO"}, nullptr},
        {"a fader action that is no playback", "<FADER octave=\"2\" note=\"1\" action=\"FADER_GRAND\"/>",
         {MIDI_FADER, MESSAGE_FADER, 2, 1, "FADER_GRAND"}, nullptr},
        {"a playback the catalogue does not go up to",
         "<FADER octave=\"2\" note=\"2\" playback_number=\"45\"/>",
         {MIDI_FADER, MESSAGE_FADER, 2, 2, "FADER_PLAYBACK_45"}, nullptr},
        {"a playback number that does not read back the same is no playback",
         "<FADER octave=\"2\" note=\"3\" action=\"FADER_PLAYBACK_007\"/>",
         {MIDI_FADER, MESSAGE_FADER, 2, 3, "FADER_PLAYBACK_007"}, nullptr},
        // The console reads a fader's playback number: the one form is kept.
        {"a catalogue fader action is written as its playback number",
         "<FADER octave=\"2\" note=\"4\" action=\"FADER_PLAYBACK_3\"/>",
         {MIDI_FADER, MESSAGE_FADER, 2, 4, "FADER_PLAYBACK_3"},
         "<FADER octave=\"2\" note=\"4\" playback_number=\"3\"/>"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // Wraps an element in a complete map, in the section of its kind. The same function makes
        // the input and the expected output, so the comparison covers the heading and the
        // indentation as well as the element.
        const auto text = [&](const char* element) {
            // The two tabs and the newline are the layout create_xml gives an entry; any other
            // spacing would still read but fail the comparison of the texts.
            const std::string line = std::string("\t\t") + element + "\n";
            const int kind = c.entry.object_type;
            return map_text(kind == MIDI_BUTTON ? line : "", kind == MIDI_FADER ? line : "",
                            kind == MIDI_ENCODER ? line : "");
        };

        RecordingNotifier notifier;
        const MidiKeyList entries = read_map_text(text(c.element), "kept.cvmidi");
        EXPECT_EQ(entries_of(entries), std::vector<Entry>{c.entry});
        EXPECT_TRUE(notifier.messages.empty());
        // For example, action="FADER_PLAYBACK_3" comes back as playback_number="3", which reads to
        // the same action. FADER_PLAYBACK_007 must stay an action, because the number 7 would read
        // back as FADER_PLAYBACK_7.
        EXPECT_EQ(create_xml(entries), text(c.written ? c.written : c.element));
    }
}

// Compares twice: the entries show that nothing was lost in reading, and the second text shows
// that the writer gives the same bytes for a list that came from a file as for one built by hand.
TEST(MapReader, WriteReadWriteKeepsTheText)
{
    // Listed as buttons, faders, encoders, the order in which the reader returns sections, so the
    // vectors can be compared without sorting. Octave -3 and note 200 check that values outside
    // the MIDI range survive the trip.
    const std::vector<Entry> entries = {
        {MIDI_BUTTON, MESSAGE_PRESS, 0, 36, "BUTTON_DBO"},
        {MIDI_BUTTON, MESSAGE_VALUE, 1, 0, "BUTTON_GO7"},
        {MIDI_BUTTON, MESSAGE_CHANGE, 15, 127, "BUTTON_EXECUTOR_16_06"},
        {MIDI_BUTTON, MESSAGE_CHANGE_MODE, -3, 200, "EXECUTOR_PAGE_UP"},
        {MIDI_FADER, MESSAGE_FADER, 0, 7, "FADER_MASTER"},
        {MIDI_FADER, MESSAGE_FADER, 2, 8, "FADER_PLAYBACK_12"},
        {MIDI_FADER, MESSAGE_FADER, 2, 9, "FADER_PLAYBACK_45"},
        {MIDI_FADER, MESSAGE_FADER, 2, 10, ""},
        {MIDI_ENCODER, MESSAGE_PRESS, 3, 1, "ENCODER1", true},
        {MIDI_ENCODER, MESSAGE_PRESS, 3, 2, "ENCODER4", false},
    };
    const std::string text = create_xml(keys_of(entries));

    TemporaryFolder folder;
    const std::string path = folder.path("show.cvmidi");
    write_file_safely(path, text);

    RecordingNotifier notifier;
    StdoutCapture output;
    const MidiKeyList from_file = read_map_file(path);
    // Taken before the remaining assertions, so that a failure among them is printed to the real
    // output and not swallowed by the capture.
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(notifier.messages.empty());

    EXPECT_EQ(entries_of(from_file), entries);
    EXPECT_EQ(create_xml(from_file), text);
}

namespace
{

// What one read left behind. `error` is set only when the read threw, and `entries` is then empty;
// `stdout_text` is filled in either case.
struct Outcome
{
    std::vector<Entry> entries;
    std::optional<MapFileError> error;
    std::string stdout_text;
};

// Captures only the read, so that a failed assertion's own output is not
// taken for the reader's.
Outcome read_capturing_stdout(const std::string& text)
{
    Outcome outcome;
    StdoutCapture output;
    try
    {
        outcome.entries = entries_of(read_map_text(text, "test.cvmidi"));
    }
    catch ( const MapFileError& e )
    {
        // Copied, because the exception object is gone once the handler ends.
        outcome.error = e;
    }
    outcome.stdout_text = output.take();
    return outcome;
}

// The error of a text that must not read.
MapFileError refusal_of(const std::string& text)
{
    try
    {
        const MidiKeyList midi_keys = read_map_text(text, "refused");
        ADD_FAILURE() << "read " << midi_keys.size() << " entries";
    }
    catch ( const MapFileError& e )
    {
        return e;
    }
    return MapFileError("refused", 0, 0, "(read)");
}

} // namespace

TEST(MapReader, ReadsWhatIsWellFormedAndRefusesTheRest)
{
    // A refused text must fail before any entry is made, so each one that
    // would print a line or raise a box, had it been read, starts with this.
    const std::string noisy_start =
        "<MIDIMAP><SELECTORS><SELECTOR/></SELECTORS><BUTTONS><BUTTON action=\"NOPE\"/>";
    // Closes what noisy_start leaves open, so that each refused row has its one fault between the
    // two. The row for an unclosed root leaves this out on purpose.
    const std::string end = "</BUTTONS></MIDIMAP>";
    // The single entry that several of the readable texts share; they differ only in the markup
    // around it.
    const Entry go1 = {MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_GO1"};

    // Lines and columns count from 1. The noisy start is 75 characters long, so whatever follows
    // it begins at column 76. In the first row the 17 characters `<BUTTON action="a` fill columns
    // 76 to 92, which puts the stray < at 93. For a bare & the column is that of the first
    // character that cannot continue a reference: in R&D the name D ends at the < in column 79.
    // Changing the noisy start shifts every column on its line.
    const struct
    {
        const char* name;
        std::string text;
        const char* error;  // the reason of a refusal; nullptr when the text reads
        // Used by refused rows only. Readable rows still write 0, 0, because the members are
        // filled by position and `expected` comes after them.
        int line = 0;
        int column = 0;
        std::vector<Entry> expected = {};
        std::string stdout_text = {};
    } cases[] = {
        // Refused.
        {"< in a value", noisy_start + "<BUTTON action=\"a<b\"/>" + end,
         "not well-formed (invalid token)", 1, 93},
        {"undeclared entity", noisy_start + "<BUTTON action=\"&foo;\"/>" + end,
         "undefined entity", 1, 76},
        {"bare & in a value", noisy_start + "<BUTTON action=\"a & b\"/>" + end,
         "not well-formed (invalid token)", 1, 95},
        {"bare & in text", noisy_start + "R&D" + end, "not well-formed (invalid token)", 1, 79},
        {"no blank between attributes", noisy_start + "<BUTTON note=\"1\"octave=\"2\"/>" + end,
         "not well-formed (invalid token)", 1, 92},
        {"-- inside a comment", noisy_start + "<!-- a -- b -->" + end,
         "not well-formed (invalid token)", 1, 85},
        {"attribute on an end tag", noisy_start + "<BUTTON>\n</BUTTON a=\"1\">" + end,
         "not well-formed (invalid token)", 2, 10},
        {"second XML declaration",
         "<?xml version=\"1.0\"?>\n<?xml version=\"1.0\"?>\n" + noisy_start + end,
         "XML or text declaration not at start of entity", 2, 1},
        {"XML declaration after blanks", " <?xml version=\"1.0\"?>" + noisy_start + end,
         "XML or text declaration not at start of entity", 1, 2},
        {"control byte", noisy_start + "<BUTTON action=\"a\x01\"/>" + end,
         "not well-formed (invalid token)", 1, 93},
        {"NUL byte", noisy_start + std::string(1, '\0') + end,
         "not well-formed (invalid token)", 1, 76},
        {"invalid UTF-8", noisy_start + "<BUTTON action=\"\xC3\x28\"/>" + end,
         "not well-formed (invalid token)", 1, 92},
        {"overlong UTF-8", noisy_start + "<BUTTON action=\"\xC0\xAF\"/>" + end,
         "not well-formed (invalid token)", 1, 92},
        {"reference to U+0001", noisy_start + "<BUTTON action=\"&#1;\"/>" + end,
         "reference to invalid character number", 1, 92},
        {"reference to a surrogate", noisy_start + "<BUTTON action=\"&#xD800;\"/>" + end,
         "reference to invalid character number", 1, 92},
        {"reference to U+FFFE", noisy_start + "<BUTTON action=\"&#xFFFE;\"/>" + end,
         "reference to invalid character number", 1, 92},
        {"&#x0; in a note", noisy_start + "<BUTTON note=\"5&#x0;x\"/>" + end,
         "reference to invalid character number", 1, 91},
        {"&#0; in an action", noisy_start + "<BUTTON action=\"BUTTON_GO5&#0;junk\"/>" + end,
         "reference to invalid character number", 1, 102},
        {"name starting with a digit", noisy_start + "<1BUTTON/>" + end,
         "not well-formed (invalid token)", 1, 77},
        {"attribute name starting with -", noisy_start + "<BUTTON -a=\"1\"/>" + end,
         "not well-formed (invalid token)", 1, 84},
        {"duplicate attribute", noisy_start + "<BUTTON note=\"1\" note=\"2\"/>" + end,
         "duplicate attribute", 1, 93},
        {"mismatched end tag", noisy_start + "<BUTTON>\n</FADER>" + end, "mismatched tag", 2, 3},
        {"text before the root", "junk" + noisy_start + end, "not well-formed (invalid token)", 1,
         5},
        {"two roots", noisy_start + end + "\n<MIDIMAP/>", "junk after document element", 2,
         1},
        {"unclosed root", noisy_start + "</BUTTONS>", "no element found", 1, 86},
        {"empty text", "", "no element found", 1, 1},
        {"only a declaration and a comment", "<?xml version=\"1.0\"?>\n<!-- c -->\n",
         "no element found", 3, 1},

        // Read.
        {"processing instructions inside the root and after a comment",
         "<!-- c --><?app one?><MIDIMAP><?app two?><BUTTONS><?app three?>"
         "<BUTTON action=\"BUTTON_GO1\"/></BUTTONS></MIDIMAP><?app four?>",
         nullptr, 0, 0, {go1}},
        {"DOCTYPE with an internal subset: entities and default attributes",
         "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
         "<!DOCTYPE MIDIMAP [\n<!ENTITY go \"BUTTON_GO1\">\n"
         "<!ATTLIST BUTTON note CDATA \"9\">\n<!ELEMENT MIDIMAP ANY>\n]>\n"
         "<MIDIMAP><BUTTONS><BUTTON action=\"&go;\"/></BUTTONS></MIDIMAP>\n",
         nullptr, 0, 0, {{MIDI_BUTTON, MESSAGE_PRESS, 0, 9, "BUTTON_GO1"}}},
        {"literal tab, newline and CRLF in a value are blanks, references are not",
         "<BUTTONS><BUTTON object_type=\"A\tB\nC\r\nD&#9;E&#10;F\"/></BUTTONS>", nullptr, 0, 0,
         {{MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO"}}, "ERROR TYPE 'A B C D\\tE\\nF'\n"},
        {"predefined and character references, single quotes, > in a value",
         "<BUTTONS><BUTTON object_type='&lt;&amp;&gt;&quot;&apos;&#x41;&#66;>'/></BUTTONS>",
         nullptr, 0, 0, {{MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO"}},
         "ERROR TYPE '<&>\"\\'AB>'\n"},
        {"CDATA, comments and blanks around the root",
         "\n<!-- a -->\n<BUTTONS><![CDATA[<FADER/>]]><BUTTON action=\"BUTTON_GO1\"/></BUTTONS>"
         "\n<!-- b -->\n",
         nullptr, 0, 0, {go1}},
        {"names with dots, dashes, colons and non-ASCII letters",
         "<m:MAP xmlns:m=\"urn:x\"><BUTTONS><BUTTON x.y-z=\"1\" \xC3\xA9t\xC3\xA9=\"2\" "
         "action=\"BUTTON_GO1\"/></BUTTONS></m:MAP>",
         nullptr, 0, 0, {go1}},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        RecordingNotifier notifier;
        const Outcome outcome = read_capturing_stdout(c.text);
        // For a refused text this must be empty although the text holds a SELECTOR element, which
        // prints a line when it is read. That shows the whole text is parsed before the first
        // entry is made.
        EXPECT_EQ(outcome.stdout_text, c.stdout_text);
        EXPECT_TRUE(notifier.messages.empty());
        // Branches on what happened, not on what was expected, so both kinds of surprise give a
        // useful message: an unexpected refusal shows its reason against "(none)", and an
        // unexpected read shows how many entries came out.
        if ( outcome.error )
        {
            const MapFileError& e = *outcome.error;
            EXPECT_EQ(e.reason(), c.error ? c.error : "(none)");
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            // The full message is path, line, column and reason, as in "test.cvmidi:1:93: not
            // well-formed (invalid token)".
            EXPECT_EQ(std::string(e.what()), "test.cvmidi:" + std::to_string(c.line) + ":"
                                                 + std::to_string(c.column) + ": " + e.reason());
        }
        else
        {
            EXPECT_FALSE(c.error) << "read " << outcome.entries.size() << " entries";
            EXPECT_EQ(outcome.entries, c.expected);
        }
    }
}

// Three depths of position are covered. Malformed XML has a line and a column, a bad value has the
// line of its element only, and a file that cannot be opened has neither; 0 stands for a part that
// is not known.
TEST(MapReader, FailuresNameTheFileAndWhere)
{
    enum class Source
    {
        Text,     // read_map_text of `text`
        File,     // read_map_file of a file holding `text`
        Missing,  // read_map_file of a file that does not exist
        Folder    // read_map_file of a folder
    };
    const struct
    {
        const char* name;
        Source source;
        std::string text;
        int line;
        int column;
        std::string reason;
        std::string stdout_text = {};
    } cases[] = {
        {"malformed attribute in a file", Source::File,
         "<MIDIMAP>\n\n<BUTTONS><BUTTON note=1/></BUTTONS>\n</MIDIMAP>\n", 3, 23,
         "not well-formed (invalid token)"},
        {"decimal note", Source::Text,
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON octave=\"0\" note=\"3.0\"/>\n</BUTTONS>\n</MIDIMAP>\n", 3,
         0, "the note value \"3.0\" is not a whole number"},
        {"bad note after entries that spoke", Source::Text,
         "<SELECTORS>\n<SELECTOR/>\n<BUTTON note=\"3x\"/>\n</SELECTORS>", 3, 0,
         "the note value \"3x\" is not a whole number", "ERROR TYPE 'SELECTOR'\n"},
        {"empty note in a file", Source::File, "<BUTTONS><BUTTON note=\"\"/></BUTTONS>", 1, 0,
         "the note value \"\" is not a whole number"},
        {"octave outside int", Source::Text, "<FADERS><FADER octave=\"99999999999\"/></FADERS>",
         1, 0, "the octave value \"99999999999\" is not a whole number"},
        {"playback number with a quote and a newline", Source::Text,
         "<FADERS>\n<FADER playback_number=\"&quot;&#10;\"/></FADERS>", 2, 0,
         "the playback_number value \"\\\"\\n\" is not a whole number"},
        {"missing file", Source::Missing, "", 0, 0,
         "the file cannot be opened: No such file or directory"},
        {"folder", Source::Folder, "", 0, 0, "the file cannot be opened: Is a directory"},
    };

    TemporaryFolder folder;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // For a text this is only the name that errors carry; nothing is opened under it. The
        // other sources replace it with a real path in the temporary folder.
        std::string path = "named.cvmidi";
        switch ( c.source )
        {
            case Source::Text: break;
            case Source::File:
                path = folder.path("bad.cvmidi");
                write_plain_file(path, c.text);
                break;
            case Source::Missing: path = folder.path("missing.cvmidi"); break;
            case Source::Folder: path = folder.path(); break;
        }

        RecordingNotifier notifier;
        StdoutCapture output;
        try
        {
            const MidiKeyList midi_keys =
                c.source == Source::Text ? read_map_text(c.text, path) : read_map_file(path);
            ADD_FAILURE() << "read " << midi_keys.size() << " entries";
        }
        catch ( const MapFileError& e )
        {
            EXPECT_EQ(e.path(), path);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_EQ(e.reason(), c.reason);
            // Builds the expected prefix from the parts that are known: path:3:23 for malformed
            // XML, path:3 for a bad value and the bare path for a file that cannot be opened.
            std::string where = path;
            if ( c.line )
                where += ":" + std::to_string(c.line);
            if ( c.column )
                where += ":" + std::to_string(c.column);
            EXPECT_EQ(std::string(e.what()), where + ": " + c.reason);
        }
        // Stands after the try block because a read that throws can have printed before it did.
        EXPECT_EQ(output.take(), c.stdout_text);
    }
}

namespace
{

// ASCII or Latin-1 bytes as UTF-16LE with a byte-order mark.
std::string utf16le_of_latin1(const std::string& text)
{
    // These two bytes are the byte-order mark in little-endian order, which tells the parser how
    // to pair the bytes that follow.
    std::string bytes = "\xFF\xFE";
    for ( const char c : text )
    {
        bytes += c;
        // Latin-1 codes equal the Unicode code points below 256, so the high byte of every unit is
        // zero: \xD6 becomes D6 00, which is Ö. Text already in UTF-8 would come out wrong here,
        // since each of its bytes would turn into a character of its own.
        bytes += '\0';
    }
    return bytes;
}

} // namespace

// Three encodings of the same map must give the same UTF-8 action. The last check reads the
// Latin-1 body without a declaration: as UTF-8, \xD6 opens a two-byte sequence that the quote
// after it cannot complete, so the text is refused.
TEST(MapReader, DeclaredEncodingsAreDecoded)
{
    // "BUTTON_GÖ" is no catalogue action, and is kept as decoded.
    const std::string body = "<MIDIMAP><BUTTONS><BUTTON note=\"4\" action=\"BUTTON_G\xD6\"/>"
                             "</BUTTONS></MIDIMAP>\n";
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + body},
        {"UTF-16 with a byte-order mark",
         utf16le_of_latin1("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + body)},
        {"UTF-8 by default",
         "<MIDIMAP><BUTTONS><BUTTON note=\"4\" action=\"BUTTON_G\xC3\x96\"/></BUTTONS>"
         "</MIDIMAP>"},
    };

    TemporaryFolder folder;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("encoded.cvmidi");
        // Written as raw bytes and read from disk, so the decoding is tested on the path a real
        // map takes.
        write_plain_file(path, c.bytes);
        EXPECT_EQ(entries_of(read_map_file(path)),
                  (std::vector<Entry>{{MIDI_BUTTON, MESSAGE_PRESS, 0, 4, "BUTTON_G\xC3\x96"}}));
    }

    // Latin-1 bytes in a file that declares nothing are not UTF-8.
    EXPECT_THROW(read_map_text(body, "undeclared"), MapFileError);
}

namespace
{

// Runs `work` on a thread with a small stack: a reader that recursed once per
// level of nesting would overflow it long before 100,000 levels.
void run_on_small_stack(void (*work)(void*), void* argument)
{
    // pthread_create passes a single pointer, so the function and its argument travel together.
    // The struct lives in this function's frame, and is valid for the thread only because the join
    // below comes before the return.
    struct Call
    {
        void (*work)(void*);
        void* argument;
    } call{work, argument};

    pthread_attr_t attributes;
    // The ASSERT macros return from this helper alone, not from the test that called it. The
    // caller therefore goes on and finds its results unfilled.
    ASSERT_EQ(::pthread_attr_init(&attributes), 0);
    ASSERT_EQ(::pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(::pthread_create(
                  &thread, &attributes,
                  [](void* data) -> void* {
                      const Call& c = *static_cast<Call*>(data);
                      // An exception that left `work` would find no handler on this thread and end
                      // the process, so `work` has to catch the refusals it expects.
                      c.work(c.argument);
                      return nullptr;
                  },
                  &call),
              0);
    ::pthread_attr_destroy(&attributes);
    // Besides keeping `call` alive, the join makes everything the thread wrote visible to the
    // caller, which reads it without a lock.
    ASSERT_EQ(::pthread_join(thread, nullptr), 0);
}

} // namespace

TEST(MapReader, NestingOfAHundredThousandLevelsReadsInBoundedStack)
{
    constexpr int depth = 100000;
    std::string deep;
    for ( int i = 0; i < depth; ++i )
        deep += "<A>";
    deep += "<BUTTONS><BUTTON note=\"7\" action=\"BUTTON_GO1\"/></BUTTONS>";
    for ( int i = 0; i < depth; ++i )
        deep += "</A>";
    // Drops the last </A>, four characters, which leaves just the outermost element open.
    std::string unclosed = deep.substr(0, deep.size() - 4);

    // Carries inputs and results across the thread. Inside this test it hides the Outcome declared
    // above.
    struct Outcome
    {
        const std::string* deep;
        const std::string* unclosed;
        std::vector<Entry> read;
        std::string refusal;
    } outcome{&deep, &unclosed, {}, {}};

    // The lambda captures nothing, since only such a lambda converts to the plain function pointer
    // the helper takes; all it needs comes through `data`. Both reads, and the release of what
    // they build, run on the small stack.
    run_on_small_stack(
        [](void* data) {
            Outcome& o = *static_cast<Outcome*>(data);
            o.read = entries_of(read_map_text(*o.deep, "deep"));
            try
            {
                read_map_text(*o.unclosed, "unclosed");
            }
            catch ( const MapFileError& e )
            {
                o.refusal = e.what();
            }
        },
        &outcome);

    EXPECT_EQ(outcome.read, (std::vector<Entry>{{MIDI_BUTTON, MESSAGE_PRESS, 0, 7, "BUTTON_GO1"}}));
    // The missing end tag is noticed at the end of the input, one column past the last character.
    // The text has 300,000 characters of start tags, 57 for the section and 399,996 of end tags,
    // so the column is 700,054.
    EXPECT_EQ(outcome.refusal, "unclosed:1:" + std::to_string(unclosed.size() + 1)
                                   + ": no element found");
}

TEST(MapReader, TextsOfSeveralMegabytesReadWhole)
{
    // Well past the pieces the parser is fed, so that tags straddle them.
    std::vector<Entry> entries;
    // The note counts up, which makes every entry different, so one that is lost, doubled or moved
    // shows in the comparison. The message cycles through 0 to 3 and the octave through 0 to 15.
    for ( int i = 0; i < 40000; ++i )
        entries.push_back({MIDI_BUTTON, i % 4, i % 16, i, "BUTTON_GO1"});
    const std::string text = create_xml(keys_of(entries));
    // Guards the purpose of the test: if the writer became terser and the text fell to 3 MiB or
    // less, this would say so instead of letting the test pass on a smaller input.
    ASSERT_GT(text.size(), 3u << 20);
    EXPECT_EQ(entries_of(read_map_text(text, "large")), entries);

    // A fault near the end is placed by counting lines over every piece.
    std::string broken = text;
    // Doubles the < of the last entry, which leaves 39,999 good entries ahead of the fault.
    broken.insert(broken.rfind("<BUTTON "), "<");
    const MapFileError e = refusal_of(broken);
    EXPECT_EQ(e.line(), 5 + 40000);  // after the heading, root, INFO, HARDWARE, BUTTONS
    // The entry is indented by two tabs, each counted as one column, so the inserted < is at
    // column 3 and the second <, which cannot start a name, at column 4.
    EXPECT_EQ(e.column(), 4);
    EXPECT_EQ(e.reason(), "not well-formed (invalid token)");
}

TEST(MapReader, EntityExpansionIsCutOffWithAClearReason)
{
    // Ten levels of ten references: 10^10 copies of "lol" if expanded.
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE MIDIMAP [\n<!ENTITY l0 \"lol\">\n";
    // Each level is ten references to the one below, so l1 stands for 10 copies and l2 for 100.
    // The text itself grows by only one short line per level.
    for ( int level = 1; level <= 10; ++level )
    {
        text += "<!ENTITY l" + std::to_string(level) + " \"";
        for ( int i = 0; i < 10; ++i )
            text += "&l" + std::to_string(level - 1) + ";";
        text += "\">\n";
    }
    const std::string in_text = text + "]>\n<MIDIMAP>&l10;</MIDIMAP>\n";
    // The same entity used in an attribute value, so that the limit is shown to hold there and not
    // only in element content.
    const std::string in_value =
        text + "]>\n<MIDIMAP><BUTTONS><BUTTON action=\"&l10;\"/></BUTTONS></MIDIMAP>\n";

    for ( const std::string& attack : {in_text, in_value} )
    {
        RecordingNotifier notifier;
        const MapFileError e = refusal_of(attack);
        EXPECT_EQ(e.reason(),
                  "limit on input amplification factor (from DTD and entities) breached");
        EXPECT_EQ(e.line(), 15);
        EXPECT_TRUE(notifier.messages.empty());
    }
}

TEST(MapReader, ExternalEntitiesAndSubsetsAreNeverLoaded)
{
    TemporaryFolder folder;
    const std::string outside = folder.path("outside.xml");
    // Both outside files really exist and hold usable content. With missing files the test would
    // pass even if the parser tried to load them.
    write_plain_file(outside, "<BUTTON note=\"9\" action=\"BUTTON_GO9\"/>");
    const std::string subset = folder.path("outside.dtd");
    write_plain_file(subset, "<!ENTITY go \"BUTTON_GO2\">");

    // Loaded, the entity would add a button and the subset would define &go;.
    const std::string in_content =
        "<!DOCTYPE MIDIMAP [<!ENTITY x SYSTEM \"file://" + outside + "\">]>\n"
        "<MIDIMAP><BUTTONS><BUTTON note=\"1\" action=\"BUTTON_GO1\"/>&x;</BUTTONS></MIDIMAP>";
    // The reference is skipped without an error and the button before it is kept; a loaded entity
    // would show as a second entry with note 9.
    EXPECT_EQ(entries_of(read_map_text(in_content, "content")),
              (std::vector<Entry>{{MIDI_BUTTON, MESSAGE_PRESS, 0, 1, "BUTTON_GO1"}}));

    // XML does not treat an undeclared reference as malformed when a document names an external
    // subset that was not read, since the declaration might be there. Without any DOCTYPE the same
    // kind of reference is refused as an undefined entity.
    const std::string external_subset =
        "<!DOCTYPE MIDIMAP SYSTEM \"file://" + subset + "\">\n"
        "<MIDIMAP><BUTTONS><BUTTON note=\"1\" action=\"&go;\"/></BUTTONS></MIDIMAP>";
    // The undeclared reference stands for nothing, so the action is empty.
    EXPECT_EQ(entries_of(read_map_text(external_subset, "subset")),
              (std::vector<Entry>{{MIDI_BUTTON, MESSAGE_PRESS, 0, 1, ""}}));

    const std::string in_value =
        "<!DOCTYPE MIDIMAP [<!ENTITY x SYSTEM \"file://" + outside + "\">]>\n"
        "<MIDIMAP><BUTTONS><BUTTON action=\"&x;\"/></BUTTONS></MIDIMAP>";
    // XML forbids external entities in attribute values, so here the text is refused where the one
    // with the reference in content was read.
    const MapFileError e = refusal_of(in_value);
    EXPECT_EQ(e.reason(), "reference to external entity in attribute");
    EXPECT_EQ(e.line(), 2);
}

TEST(MapReader, ElementToDictTakesElementsOnly)
{
    const XmlDocument document =
        parse_xml("<E a=\"1\" object_type=\"FADER\"><!--c-->text<F b=\"&amp;\"/><?p x?></E>", "");
    // The nodes lie in document order: entry 0, the element E, then its comment, text, F and
    // processing instruction. The test must stop if the count differs, because the lines below
    // index into the vector.
    ASSERT_EQ(document.nodes.size(), 6u);
    const XmlNode& e = document.nodes[1];
    // Links between nodes are indexes into document.nodes, and NONE ends a chain of siblings, so
    // it must be tested for before it is used as an index.
    const XmlNode& comment = document.nodes[e.first_child];
    const XmlNode& text = document.nodes[comment.next_sibling];
    const XmlNode& f = document.nodes[text.next_sibling];
    const XmlNode& instruction = document.nodes[f.next_sibling];
    EXPECT_EQ(instruction.next_sibling, XmlNode::NONE);

    // E has an object_type attribute of its own, which wins over the tag name. F has none, so its
    // tag is entered under that key, and its &amp; arrives decoded.
    EXPECT_EQ(element_to_dict(e), (AttributeMap{{"object_type", "FADER"}, {"a", "1"}}));
    EXPECT_EQ(element_to_dict(f), (AttributeMap{{"object_type", "F"}, {"b", "&"}}));
    for ( const XmlNode* other : {&comment, &text, &instruction, &document.nodes[0]} )
        EXPECT_FALSE(element_to_dict(*other));
}

TEST(MapReader, LoadSeccionReportsTheLineOfABadEntry)
{
    const XmlDocument document =
        parse_xml("<A>\n<FADERS><FADER note=\"7\"/>\n<FADER note=\"x\"/></FADERS></A>", "");

    // Any child element makes an entry, even one named like a section.
    StdoutCapture output;
    // Only direct children count. FADERS is an unknown type, so it prints a line and becomes a
    // default button, and the bad note one level further down is never looked at.
    EXPECT_EQ(entries_of(load_seccion(document, "A")),
              (std::vector<Entry>{{MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO"}}));
    EXPECT_EQ(output.take(), "ERROR TYPE 'FADERS'\n");

    try
    {
        load_seccion(document, "FADERS");
        ADD_FAILURE() << "no error";
    }
    catch ( const MapFileError& e )
    {
        EXPECT_EQ(e.path(), "");
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(std::string(e.what()), "line 3: the note value \"x\" is not a whole number");
    }
}

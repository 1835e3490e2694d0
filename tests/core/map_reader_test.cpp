#include "mapfile/map_reader.h"
#include "mapfile/map_writer.h"
#include "mapfile/safe_file.h"
#include "support/recording_notifier.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace
{

// What a read gives back of an entry, comparable in one assertion.
struct Entry
{
    int object_type;
    int midi_message;
    int octave;
    int note;
    std::string action;
    bool encoder_up = true;

    bool operator==(const Entry& other) const
    {
        return object_type == other.object_type && midi_message == other.midi_message
            && octave == other.octave && note == other.note && action == other.action
            && encoder_up == other.encoder_up;
    }
};

std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << "{kind " << entry.object_type << ", message " << entry.midi_message << ", "
               << entry.octave << "/" << entry.note << ", \"" << entry.action << "\", "
               << (entry.encoder_up ? "up" : "down") << "}";
}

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
        midi_keys.push_back(std::move(key));
    }
    return midi_keys;
}

// Captures standard output, and gives it back even when the read throws, so
// that a failing case cannot abort the tests that follow.
class StdoutCapture
{
public:
    StdoutCapture() { testing::internal::CaptureStdout(); }
    ~StdoutCapture()
    {
        if ( !m_taken )
            testing::internal::GetCapturedStdout();
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string take()
    {
        m_taken = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool m_taken = false;
};

void write_plain_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(MapReader, ReadsEntriesWhereverTheSectionsStand)
{
    const struct
    {
        const char* name;
        std::string text;
        std::vector<Entry> expected;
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
         {{MIDI_FADER, MESSAGE_PRESS, 2, 9, "FADER_PLAYBACK_4"}}},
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
          {MIDI_FADER, MESSAGE_PRESS, 0, 1, ""}}},
        {"sections are read as buttons, faders, encoders, selectors",
         "<MIDIMAP><SELECTORS><BUTTON note=\"4\"/></SELECTORS>"
         "<ENCODERS><ENCODER note=\"3\" action=\"ENCODER1\" down_only=\"True\"/></ENCODERS>"
         "<FADERS><FADER note=\"2\" master=\"True\"/></FADERS>"
         "<BUTTONS><BUTTON note=\"1\" change_mode=\"True\"/></BUTTONS></MIDIMAP>",
         {{MIDI_BUTTON, MESSAGE_CHANGE_MODE, 0, 1, "BUTTON_DBO"},
          {MIDI_FADER, MESSAGE_PRESS, 0, 2, "FADER_MASTER"},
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
         {{MIDI_FADER, MESSAGE_PRESS, 1, 1, "FADER_PLAYBACK_3"}}},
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
        StdoutCapture output;
        const MidiKeyList midi_keys = read_map_text(c.text, "test.cvmidi");
        EXPECT_EQ(output.take(), c.stdout_text);
        EXPECT_EQ(entries_of(midi_keys), c.expected);
        EXPECT_TRUE(notifier.messages.empty());
    }
}

TEST(MapReader, EncoderWithoutActionIsWrittenBackWithBUTTON_DBO)
{
    RecordingNotifier notifier;
    const MidiKeyList first = read_map_text(
        "<MIDIMAP><ENCODERS><ENCODER octave=\"1\" note=\"2\"/></ENCODERS></MIDIMAP>", "first");
    ASSERT_EQ(entries_of(first), (std::vector<Entry>{{MIDI_ENCODER, 0, 1, 2, "BUTTON_DBO"}}));
    EXPECT_TRUE(notifier.messages.empty());

    const std::string written = create_xml(first);
    EXPECT_NE(written.find("\t\t<ENCODER octave=\"1\" note=\"2\" action=\"BUTTON_DBO\" "
                           "up_only=\"True\" down_only=\"False\"/>\n"),
              std::string::npos)
        << written;

    // The written action is not an encoder action, so the next read complains
    // once and keeps the entry as it was.
    const MidiKeyList second = read_map_text(written, "second");
    EXPECT_EQ(entries_of(second), entries_of(first));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].caption, "Error seting value");
    EXPECT_EQ(notifier.messages[0].text, "Error action not valid for object type'BUTTON_DBO' 2");
}

TEST(MapReader, WriteReadWriteKeepsTheText)
{
    const std::vector<Entry> entries = {
        {MIDI_BUTTON, MESSAGE_PRESS, 0, 36, "BUTTON_DBO"},
        {MIDI_BUTTON, MESSAGE_VALUE, 1, 0, "BUTTON_GO7"},
        {MIDI_BUTTON, MESSAGE_CHANGE, 15, 127, "BUTTON_EXECUTOR_16_06"},
        {MIDI_BUTTON, MESSAGE_CHANGE_MODE, -3, 200, "EXECUTOR_PAGE_UP"},
        {MIDI_FADER, MESSAGE_PRESS, 0, 7, "FADER_MASTER"},
        {MIDI_FADER, MESSAGE_PRESS, 2, 8, "FADER_PLAYBACK_12"},
        {MIDI_FADER, MESSAGE_PRESS, 2, 9, "FADER_PLAYBACK_45"},
        {MIDI_FADER, MESSAGE_PRESS, 2, 10, ""},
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
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(notifier.messages.empty());

    EXPECT_EQ(entries_of(from_file), entries);
    EXPECT_EQ(create_xml(from_file), text);
}

TEST(MapReader, FailuresNameTheFileAndTheLine)
{
    enum class Source
    {
        Text,     // read_map_text of `text`
        File,     // read_map_file of a file holding `text`
        Missing,  // read_map_file of a file that does not exist
        Folder    // read_map_file of a folder
    };
    std::string too_deep;
    for ( int i = 0; i < 5000; ++i )
        too_deep += "<BUTTONS>";

    const struct
    {
        const char* name;
        Source source;
        std::string text;
        int line;
        std::string reason;  // the whole reason, or its start when it ends in "..."
    } cases[] = {
        {"mismatched end tag", Source::Text,
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON note=\"1\">\n</BUTTONS>\n</MIDIMAP>\n", 3,
         "XML_ERROR_MISMATCHED_ELEMENT: XMLElement name=BUTTON"},
        {"malformed attribute in a file", Source::File,
         "<MIDIMAP>\n\n<BUTTONS><BUTTON note=1/></BUTTONS>\n</MIDIMAP>\n", 3,
         "XML_ERROR_PARSING_ATTRIBUTE..."},
        {"empty text", Source::Text, "", 0, "XML_ERROR_EMPTY_DOCUMENT"},
        {"no root element", Source::Text, "<?xml version=\"1.0\"?>\n<!-- c -->\n", 0,
         "no root element"},
        {"two root elements", Source::Text, "<MIDIMAP/>\n<MIDIMAP/>\n", 2,
         "more than one root element"},
        {"text before the root", Source::Text, "junk\n<MIDIMAP/>", 1,
         "text outside the root element"},
        {"NUL byte after the root", Source::Text, std::string("<MIDIMAP/>\n\n\0<B/>", 17), 3,
         "NUL character in the text"},
        {"nesting deeper than the parser allows", Source::Text, too_deep, 1,
         "XML_ELEMENT_DEPTH_EXCEEDED..."},
        {"decimal note", Source::Text,
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON octave=\"0\" note=\"3.0\"/>\n</BUTTONS>\n</MIDIMAP>\n", 3,
         "'note' is not an integer: '3.0'"},
        {"note with a suffix, after a good entry", Source::Text,
         "<BUTTONS>\n<BUTTON note=\"1\"/>\n<BUTTON note=\"3x\"/>\n</BUTTONS>", 3,
         "'note' is not an integer: '3x'"},
        {"empty note in a file", Source::File, "<BUTTONS><BUTTON note=\"\"/></BUTTONS>", 1,
         "'note' is not an integer: ''"},
        {"octave outside int", Source::Text, "<FADERS><FADER octave=\"99999999999\"/></FADERS>",
         1, "'octave' is not an integer: '99999999999'"},
        {"playback number outside int", Source::Text,
         "<FADERS>\n<FADER playback_number=\"-2147483649\"/></FADERS>", 2,
         "'playback_number' is not an integer: '-2147483649'"},
        {"missing file", Source::Missing, "", 0, "No such file or directory"},
        {"folder", Source::Folder, "", 0, "Is a directory"},
    };

    TemporaryFolder folder;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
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
            const std::string ellipsis = "...";
            if ( c.reason.size() > ellipsis.size()
                 && c.reason.compare(c.reason.size() - ellipsis.size(), ellipsis.size(),
                                     ellipsis) == 0 )
            {
                const std::string start = c.reason.substr(0, c.reason.size() - ellipsis.size());
                EXPECT_EQ(e.reason().substr(0, start.size()), start) << e.reason();
            }
            else
            {
                EXPECT_EQ(e.reason(), c.reason);
            }
            const std::string where = c.line ? path + ":" + std::to_string(c.line) : path;
            EXPECT_EQ(std::string(e.what()), where + ": " + e.reason());
        }
    }
}

TEST(MapReader, ElementToDictTakesElementsOnly)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<E a=\"1\" object_type=\"FADER\"><!--c-->text<F b=\"&amp;\"/></E>"),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* const e = document.RootElement();
    const tinyxml2::XMLNode* const comment = e->FirstChild();
    const tinyxml2::XMLNode* const text = comment->NextSibling();
    const tinyxml2::XMLNode* const f = text->NextSibling();

    EXPECT_EQ(element_to_dict(*e), (AttributeMap{{"object_type", "FADER"}, {"a", "1"}}));
    EXPECT_EQ(element_to_dict(*f), (AttributeMap{{"object_type", "F"}, {"b", "&"}}));
    EXPECT_FALSE(element_to_dict(*comment));
    EXPECT_FALSE(element_to_dict(*text));
    EXPECT_FALSE(element_to_dict(document));
}

TEST(MapReader, LoadSeccionReportsTheLineOfABadEntry)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<A>\n<FADERS><FADER note=\"7\"/>\n<FADER note=\"x\"/></FADERS></A>"),
              tinyxml2::XML_SUCCESS);

    // Any child element makes an entry, even one named like a section.
    StdoutCapture output;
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
        EXPECT_EQ(std::string(e.what()), "line 3: 'note' is not an integer: 'x'");
    }
}

/*
 * Checks the XML that create_xml writes for a MidiKeyList, character for character. Entries are
 * built by make_key, pushed into a list, and the result is compared with the expected text. The
 * first test spells out a whole document and so leans on no helper; the others hand only the
 * control lines to map_text, which supplies the text around them. Together they pin down the
 * attributes an entry gets from its fields, and the fixed order of sections against the kept order
 * of entries.
 */
#include "core/map_writer.h"
#include "support/map_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

// Fills the fields directly instead of calling set_action and set_midi_message, since those refuse
// some of the values wanted here, such as an action full of XML special characters or
// MESSAGE_FADER on a button. The caller owns the result and moves it into a list.
std::unique_ptr<MidiKey> make_key(int object_type, int octave, int note, const std::string& action,
                                  int midi_message = MESSAGE_PRESS, bool encoder_up = true)
{
    auto key = std::make_unique<MidiKey>();
    key->object_type = object_type;
    key->octave = octave;
    key->note = note;
    key->action = action;
    key->midi_message = midi_message;
    key->encoder_up = encoder_up;
    return key;
}

} // namespace

TEST(MapWriter, WritesTheExampleDocument)
{
    MidiKeyList midi_keys;
    // on_press follows from the action, not from the message kind: BUTTON_DBO gives "True" here,
    // while BUTTON_GO7 in the table below gives "False" with the same MESSAGE_PRESS.
    midi_keys.push_back(make_key(MIDI_BUTTON, 0, 36, "BUTTON_DBO"));
    // A master fader gets playback_number="0" beside master="True". Loading does not take the zero
    // for a playback, because a true master wins over the number.
    midi_keys.push_back(make_key(MIDI_FADER, 0, 7, "FADER_MASTER"));

    EXPECT_EQ(create_xml(midi_keys),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<MIDIMAP>\n"
              "\t<INFO filename=\"\" filedata=\"\"/>\n"
              "\t<HARDWARE manufacturer=\"\" product=\"\" device_id=\"\"/>\n"
              "\t<BUTTONS>\n"
              "\t\t<BUTTON octave=\"0\" note=\"36\" on_press=\"True\" on_release=\"True\" "
              "action=\"BUTTON_DBO\"/>\n"
              "\t</BUTTONS>\n"
              "\t<FADERS>\n"
              "\t\t<FADER octave=\"0\" note=\"7\" playback_number=\"0\" master=\"True\"/>\n"
              "\t</FADERS>\n"
              "\t<ENCODERS/>\n"
              "</MIDIMAP>\n");
    EXPECT_EQ(std::string(XML_HEADING), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

TEST(MapWriter, WritesEachAttributeVariant)
{
    // Each row is one entry and the lines it must add to each section; a kind that has no section
    // expects three empty strings. For a button the message kind selects at most one extra
    // attribute: mode_value, change_note or change_mode, and none for MESSAGE_PRESS or
    // MESSAGE_FADER.
    const struct
    {
        const char* name;
        int object_type;
        int octave;
        int note;
        // A fader's action is written as a playback number only if that number gives the same
        // action back. "FADER_PLAYBACK_-2" does, as -2. "FADER_PLAYBACK_+1" does not: +1 reads as
        // 1, which would load as "FADER_PLAYBACK_1", so the row expects the action attribute
        // instead.
        const char* action;
        int midi_message;
        // Only encoder rows depend on this: it sets up_only, and down_only gets the opposite
        // value.
        bool encoder_up;
        std::string buttons, faders, encoders;
    } cases[] = {
        {"value button", MIDI_BUTTON, 1, 2, "BUTTON_DBO", MESSAGE_VALUE, true,
         "\t\t<BUTTON octave=\"1\" note=\"2\" mode_value=\"True\" on_press=\"True\" "
         "on_release=\"True\" action=\"BUTTON_DBO\"/>\n", "", ""},
        {"change button", MIDI_BUTTON, 1, 2, "BUTTON_DBO", MESSAGE_CHANGE, true,
         "\t\t<BUTTON octave=\"1\" note=\"2\" change_note=\"True\" on_press=\"True\" "
         "on_release=\"True\" action=\"BUTTON_DBO\"/>\n", "", ""},
        {"change-mode button", MIDI_BUTTON, 1, 2, "BUTTON_DBO", MESSAGE_CHANGE_MODE, true,
         "\t\t<BUTTON octave=\"1\" note=\"2\" change_mode=\"True\" on_press=\"True\" "
         "on_release=\"True\" action=\"BUTTON_DBO\"/>\n", "", ""},
        {"button with a fader message kind has no flag", MIDI_BUTTON, 1, 2, "BUTTON_DBO",
         MESSAGE_FADER, true,
         "\t\t<BUTTON octave=\"1\" note=\"2\" on_press=\"True\" on_release=\"True\" "
         "action=\"BUTTON_DBO\"/>\n", "", ""},
        {"action without the press flag", MIDI_BUTTON, 15, 127, "BUTTON_GO7", MESSAGE_PRESS, true,
         "\t\t<BUTTON octave=\"15\" note=\"127\" on_press=\"False\" on_release=\"True\" "
         "action=\"BUTTON_GO7\"/>\n", "", ""},
        {"numbers from a file are written unchanged", MIDI_BUTTON, -5, INT_MAX, "BUTTON_DBO",
         MESSAGE_PRESS, true,
         "\t\t<BUTTON octave=\"-5\" note=\"2147483647\" on_press=\"True\" on_release=\"True\" "
         "action=\"BUTTON_DBO\"/>\n", "", ""},
        {"& < > and the double quote are escaped", MIDI_BUTTON, 0, 0, "A&B<C>D\"E'F",
         MESSAGE_PRESS, true,
         "\t\t<BUTTON octave=\"0\" note=\"0\" on_press=\"False\" on_release=\"True\" "
         "action=\"A&amp;B&lt;C&gt;D&quot;E'F\"/>\n", "", ""},
        // A reader would take them for blanks; only an action read from a
        // file holds them.
        {"tab, newline and carriage return are escaped", MIDI_BUTTON, 0, 0, "A\tB\nC\rD E",
         MESSAGE_PRESS, true,
         "\t\t<BUTTON octave=\"0\" note=\"0\" on_press=\"False\" on_release=\"True\" "
         "action=\"A&#9;B&#10;C&#13;D E\"/>\n", "", ""},
        {"playback fader", MIDI_FADER, 3, 4, "FADER_PLAYBACK_12", MESSAGE_PRESS, true, "",
         "\t\t<FADER octave=\"3\" note=\"4\" playback_number=\"12\"/>\n", ""},
        {"negative playback number", MIDI_FADER, 3, 4, "FADER_PLAYBACK_-2", MESSAGE_FADER, true,
         "", "\t\t<FADER octave=\"3\" note=\"4\" playback_number=\"-2\"/>\n", ""},
        {"fader without an action", MIDI_FADER, 3, 4, "", MESSAGE_PRESS, true, "",
         "\t\t<FADER octave=\"3\" note=\"4\"/>\n", ""},
        // Actions read from a fader's action attribute that no playback
        // number gives back go back where they came from, rather than into a
        // playback number that does not read, or nowhere.
        {"fader action that is no playback", MIDI_FADER, 3, 4, "A_B_C_D", MESSAGE_FADER, true, "",
         "\t\t<FADER octave=\"3\" note=\"4\" action=\"A_B_C_D\"/>\n", ""},
        {"fader action with two fields", MIDI_FADER, 3, 4, "FADER_X", MESSAGE_FADER, true, "",
         "\t\t<FADER octave=\"3\" note=\"4\" action=\"FADER_X\"/>\n", ""},
        {"playback number that reads back otherwise", MIDI_FADER, 3, 4, "FADER_PLAYBACK_+1",
         MESSAGE_FADER, true, "",
         "\t\t<FADER octave=\"3\" note=\"4\" action=\"FADER_PLAYBACK_+1\"/>\n", ""},
        {"encoder up", MIDI_ENCODER, 5, 6, "ENCODER2", MESSAGE_PRESS, true, "", "",
         "\t\t<ENCODER octave=\"5\" note=\"6\" action=\"ENCODER2\" up_only=\"True\" "
         "down_only=\"False\"/>\n"},
        {"encoder down", MIDI_ENCODER, 5, 6, "ENCODER2", MESSAGE_PRESS, false, "", "",
         "\t\t<ENCODER octave=\"5\" note=\"6\" action=\"ENCODER2\" up_only=\"False\" "
         "down_only=\"True\"/>\n"},
        {"encoder without an action", MIDI_ENCODER, 5, 6, "", MESSAGE_PRESS, true, "", "",
         "\t\t<ENCODER octave=\"5\" note=\"6\" up_only=\"True\" down_only=\"False\"/>\n"},
        {"selector is not written", MIDI_SELECTOR, 0, 1, "BUTTON_DBO", MESSAGE_PRESS, true, "", "",
         ""},
        {"unknown kind is not written", 9, 0, 1, "BUTTON_DBO", MESSAGE_PRESS, true, "", "", ""},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        MidiKeyList midi_keys;
        midi_keys.push_back(make_key(c.object_type, c.octave, c.note, c.action, c.midi_message,
                                     c.encoder_up));
        // With a single entry in the list, the other two sections must come out empty, so an entry
        // written to the wrong section, or to two of them, fails here.
        EXPECT_EQ(create_xml(midi_keys), map_text(c.buttons, c.faders, c.encoders));
    }

    EXPECT_EQ(create_xml(MidiKeyList()), map_text("", "", ""));
}

TEST(MapWriter, KeepsListOrderWithinEachSection)
{
    // The list is deliberately unsorted: the encoder comes first although its section is last, and
    // 4/1 stands before 0/1 and 7/0 before 0/3. A writer that sorted by octave would swap both
    // pairs. Sorting is the job of order_midi_keys, not of create_xml.
    MidiKeyList midi_keys;
    midi_keys.push_back(make_key(MIDI_ENCODER, 9, 9, "ENCODER1"));
    midi_keys.push_back(make_key(MIDI_FADER, 4, 1, "FADER_PLAYBACK_2"));
    midi_keys.push_back(make_key(MIDI_BUTTON, 7, 0, "BUTTON_DBO"));
    midi_keys.push_back(make_key(MIDI_FADER, 0, 1, "FADER_PLAYBACK_1"));
    midi_keys.push_back(make_key(MIDI_BUTTON, 0, 3, "BUTTON_GO1"));

    EXPECT_EQ(create_xml(midi_keys),
              map_text("\t\t<BUTTON octave=\"7\" note=\"0\" on_press=\"True\" on_release=\"True\" "
                       "action=\"BUTTON_DBO\"/>\n"
                       "\t\t<BUTTON octave=\"0\" note=\"3\" on_press=\"False\" on_release=\"True\" "
                       "action=\"BUTTON_GO1\"/>\n",
                       "\t\t<FADER octave=\"4\" note=\"1\" playback_number=\"2\"/>\n"
                       "\t\t<FADER octave=\"0\" note=\"1\" playback_number=\"1\"/>\n",
                       "\t\t<ENCODER octave=\"9\" note=\"9\" action=\"ENCODER1\" up_only=\"True\" "
                       "down_only=\"False\"/>\n"));
}

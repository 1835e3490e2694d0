/*
 * Covers the life of a MidiKey: loading it from an AttributeMap, changing it through its setters,
 * matching it against incoming messages and sorting a list of them. Loading is lenient about
 * meaning but strict about numbers: odd actions and out-of-range values are kept, while text that
 * is no integer throws AttributeError. The setters are the strict side and leave the entry as it
 * was when they refuse a value. Tests that need a state the setters would refuse write the public
 * fields directly.
 */
#include "core/midi_key.h"
#include "core/text.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

struct Expected
{
    int object_type;
    int midi_message;
    int octave;
    int note;
    const char* action;
    bool encoder_up;
};

// One load: the attributes as read, the fields they must give, and the text printed meanwhile.
// stdout_text defaults to empty, so a row that leaves it out also demands that loading prints
// nothing.
struct LoadCase
{
    const char* name;
    AttributeMap attributes;
    Expected expected;
    std::string stdout_text = {};  // what set_object_type prints
};

} // namespace

TEST(MidiKey, LoadsAttributeMaps)
{
    // Several rows fix which attribute wins when two disagree. For a fader, a true master beats
    // playback_number, which beats action. For a button, the flags apply in the order mode_value,
    // change_note, change_mode, and the last true one stays. For an encoder, down_only decides the
    // direction: both encoder rows with flags have up_only "False", yet they expect different
    // directions.
    const std::vector<LoadCase> cases = {
        {"empty map is the default entry", {}, {MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO", true}},
        {"fader without action", {{"object_type", "FADER"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "", true}},
        {"fader playback number", {{"object_type", "FADER"}, {"playback_number", "12"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "FADER_PLAYBACK_12", true}},
        {"playback number is not checked against the catalogue",
         {{"object_type", "FADER"}, {"playback_number", "45"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "FADER_PLAYBACK_45", true}},
        {"master True wins over playback number",
         {{"object_type", "FADER"}, {"playback_number", "12"}, {"master", "True"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "FADER_MASTER", true}},
        {"master true", {{"object_type", "FADER"}, {"master", "true"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "FADER_MASTER", true}},
        {"master T", {{"object_type", "FADER"}, {"master", "T"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "FADER_MASTER", true}},
        {"master t", {{"object_type", "FADER"}, {"master", "t"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "FADER_MASTER", true}},
        {"master 1 is false", {{"object_type", "FADER"}, {"master", "1"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "", true}},
        {"master TRUE with a blank is false", {{"object_type", "FADER"}, {"master", " TRUE"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "", true}},
        {"playback number overrides a fader action",
         {{"object_type", "FADER"}, {"action", "FADER_PLAYBACK_3"}, {"playback_number", "4"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "FADER_PLAYBACK_4", true}},
        {"encoder down only",
         {{"object_type", "ENCODER"}, {"action", "ENCODER3"}, {"up_only", "False"},
          {"down_only", "True"}},
         {MIDI_ENCODER, MESSAGE_PRESS, 0, 0, "ENCODER3", false}},
        {"encoder up only",
         {{"object_type", "ENCODER"}, {"action", "ENCODER3"}, {"up_only", "False"},
          {"down_only", "False"}},
         {MIDI_ENCODER, MESSAGE_PRESS, 0, 0, "ENCODER3", true}},
        // None is made up, so that none is written back.
        {"encoder without action has none", {{"object_type", "ENCODER"}},
         {MIDI_ENCODER, MESSAGE_PRESS, 0, 0, "", true}},
        {"unknown kind stays a button", {{"object_type", "SELECTOR"}},
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO", true}, "ERROR TYPE 'SELECTOR'\n"},
        {"unknown kind with awkward characters stays one line",
         {{"object_type", "it's\\\n\x01"}},
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO", true},
         "ERROR TYPE 'it\\'s\\\\\\n\\x01'\n"},
        // Kept as read, without a box: a load tells of them all at once.
        {"an action the catalogue lacks is kept", {{"object_type", "BUTTON"}, {"action", "FADER_MASTER"}},
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "FADER_MASTER", true}},
        {"however odd, on a fader too",
         {{"object_type", "FADER"}, {"action", "a'b\nc"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "a'b\nc", true}},
        {"an empty action is kept", {{"action", ""}}, {MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "", true}},
        {"change_note comes after mode_value",
         {{"object_type", "BUTTON"}, {"change_note", "True"}, {"mode_value", "True"}},
         {MIDI_BUTTON, MESSAGE_CHANGE, 0, 0, "BUTTON_DBO", true}},
        {"change_mode comes last",
         {{"mode_value", "True"}, {"change_mode", "True"}},
         {MIDI_BUTTON, MESSAGE_CHANGE_MODE, 0, 0, "BUTTON_DBO", true}},
        {"button flags do nothing on a fader", {{"object_type", "FADER"}, {"mode_value", "True"}},
         {MIDI_FADER, MESSAGE_FADER, 0, 0, "", true}},
        {"ranges are not checked when loading",
         {{"octave", " -40 "}, {"note", "+300"}, {"action", "BUTTON_GO7"}},
         {MIDI_BUTTON, MESSAGE_PRESS, -40, 300, "BUTTON_GO7", true}},
        {"playback number on a button is read and ignored",
         {{"playback_number", "7"}, {"on_press", "False"}, {"unknown", "x"}},
         {MIDI_BUTTON, MESSAGE_PRESS, 0, 0, "BUTTON_DBO", true}},
    };

    for ( const LoadCase& c : cases )
    {
        SCOPED_TRACE(c.name);
        // The entry is not handed this object; declaring it is enough for messages to land in it,
        // so it has to exist before the key is built.
        RecordingNotifier notifier;
        // GoogleTest allows one stdout capture at a time, so each one must be ended by
        // GetCapturedStdout before the next pass. Ending it before the field checks also keeps
        // their failure output from being swallowed.
        testing::internal::CaptureStdout();
        const MidiKey key(c.attributes);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.stdout_text);

        EXPECT_EQ(key.object_type, c.expected.object_type);
        EXPECT_EQ(key.midi_message, c.expected.midi_message);
        EXPECT_EQ(key.octave, c.expected.octave);
        EXPECT_EQ(key.note, c.expected.note);
        EXPECT_EQ(key.action, c.expected.action);
        EXPECT_EQ(key.encoder_up, c.expected.encoder_up);

        EXPECT_TRUE(notifier.messages.empty());
    }
}

TEST(MidiKey, NonIntegerValuesFailTheWholeEntry)
{
    // Blanks around a number are accepted elsewhere, as in " -40 ", but not inside it, as in "1
    // 2". 2147483648 and -2147483649 lie just one past either end of a 32-bit int, so they must be
    // refused rather than wrapped or clamped.
    const struct
    {
        const char* key;
        const char* value;
    } cases[] = {
        {"octave", "3.0"}, {"note", "3x"}, {"note", ""}, {"octave", "1 2"},
        {"note", "0x10"}, {"octave", "2147483648"}, {"note", "-2147483649"},
        {"playback_number", "99999999999999999999"}, {"octave", "+"}, {"note", "1_0"},
    };
    for ( const auto& c : cases )
    {
        AttributeMap attributes = {{"object_type", "FADER"}, {c.key, c.value}};
        // The braces matter: as a statement, MidiKey(attributes) would declare a new
        // default-constructed variable named attributes, and nothing would throw.
        EXPECT_THROW(MidiKey{attributes}, AttributeError) << c.key << "=" << c.value;
    }
}

TEST(ParseInt, AcceptsSignsBlanksAndTheWholeIntRange)
{
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0}, {"-0", 0}, {"+15", 15}, {" \t42\n", 42}, {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for ( const auto& c : cases )
    {
        // -99 is no row's expected value, so a parse_int that returned true without storing a
        // result would fail the second check.
        int value = -99;
        EXPECT_TRUE(parse_int(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(MidiKey, SetMidiMessageTakesOnlyButtonKinds)
{
    MidiKey key;
    // MESSAGE_PRESS comes last because it is also the kind of a default entry; after
    // MESSAGE_CHANGE_MODE the call has to change something to pass.
    for ( int kind : {MESSAGE_VALUE, MESSAGE_CHANGE, MESSAGE_CHANGE_MODE, MESSAGE_PRESS} )
    {
        key.set_midi_message(kind);
        EXPECT_EQ(key.midi_message, kind);
    }
    for ( int kind : {MESSAGE_FADER, MESSAGE_ENCODER, -1, 17} )
    {
        // Sets a known kind again before each refused one, so that a value wrongly taken in one
        // pass cannot hide or cause a failure in the next.
        key.set_midi_message(MESSAGE_CHANGE);
        key.set_midi_message(kind);
        EXPECT_EQ(key.midi_message, MESSAGE_CHANGE) << kind;
    }
}

TEST(MidiKey, SetActionChecksTheListOfTheKind)
{
    const struct
    {
        int object_type;
        const char* action;
        bool taken;
    } cases[] = {
        {MIDI_BUTTON, "BUTTON_GO7", true},   {MIDI_BUTTON, "FADER_MASTER", false},
        {MIDI_FADER, "FADER_PLAYBACK_30", true}, {MIDI_FADER, "FADER_PLAYBACK_31", false},
        {MIDI_ENCODER, "ENCODER4", true},    {MIDI_ENCODER, "BUTTON_DBO", false},
        {MIDI_SELECTOR, "BUTTON_DBO", false}, {7, "BUTTON_DBO", false},
    };
    for ( const auto& c : cases )
    {
        RecordingNotifier notifier;
        MidiKey key;
        key.object_type = c.object_type;
        // Not a catalogue action, so it is stored directly. Finding it afterwards proves that a
        // refusal left the old action alone, and a refusal must also raise exactly one message.
        // MIDI_SELECTOR and 7 take not even BUTTON_DBO.
        key.action = "before";
        key.set_action(c.action);
        EXPECT_EQ(key.action, c.taken ? c.action : "before") << c.action;
        EXPECT_EQ(notifier.messages.size(), c.taken ? 0u : 1u) << c.action;
    }

    // The refusal stays one line, however odd the name.
    RecordingNotifier notifier;
    MidiKey fader(AttributeMap{{"object_type", "FADER"}});
    EXPECT_FALSE(fader.set_action("a'b\nc"));
    // ASSERT, not EXPECT: the lines below index the first message, which must not happen on an
    // empty vector.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].caption, "Error seting value");
    EXPECT_EQ(notifier.messages[0].text, "Error action not valid for object type'a\\'b\\nc' 1");
}

TEST(MidiKey, UnknownActionIsOneTheCatalogueOfItsKindLacks)
{
    const struct
    {
        int object_type;
        const char* action;
        bool unknown;
    } cases[] = {
        {MIDI_BUTTON, "BUTTON_GO1", false},
        {MIDI_BUTTON, "BUTTON_FUTURE_7", true},
        {MIDI_BUTTON, "FADER_MASTER", true},
        {MIDI_BUTTON, "button_go1", true},
        {MIDI_FADER, "FADER_PLAYBACK_30", false},
        // Read from a playback number the catalogue does not go up to.
        {MIDI_FADER, "FADER_PLAYBACK_45", true},
        {MIDI_FADER, "FADER_PLAYBACK_0", true},
        {MIDI_ENCODER, "ENCODER4", false},
        {MIDI_ENCODER, "BUTTON_DBO", true},
        {MIDI_SELECTOR, "BUTTON_DBO", true},
        // No action is not an unknown one.
        {MIDI_FADER, "", false},
        {MIDI_BUTTON, "", false},
    };
    for ( const auto& c : cases )
    {
        MidiKey key;
        key.object_type = c.object_type;
        key.action = c.action;
        EXPECT_EQ(has_unknown_action(key), c.unknown) << c.object_type << " " << c.action;
        // For a name that is not empty, the two functions are opposites. The empty action is
        // neither unknown nor in the catalogue, hence the test of its first character: for
        // (MIDI_FADER, "") both must return false.
        EXPECT_EQ(is_catalogue_action(c.object_type, c.action), !c.unknown && *c.action)
            << c.object_type << " " << c.action;
    }
}

TEST(MidiKey, Equivalence)
{
    // Channel and note must both match the entry's octave and note; then the kinds are compared.
    // The four button kinds stand for one another, so an entry learned as MESSAGE_PRESS is found
    // by MESSAGE_VALUE. A fader entry matches only a fader message. The encoder kind is not
    // symmetric: a MESSAGE_CHANGE_MODE entry is found by MESSAGE_ENCODER, but a MESSAGE_ENCODER
    // entry is not.
    const struct
    {
        int entry_message;
        int channel;
        int note;
        int message;
        bool equivalent;
    } cases[] = {
        {MESSAGE_PRESS, 2, 40, MESSAGE_PRESS, true},
        {MESSAGE_PRESS, 2, 40, MESSAGE_VALUE, true},
        {MESSAGE_PRESS, 2, 40, MESSAGE_CHANGE, true},
        {MESSAGE_PRESS, 2, 40, MESSAGE_CHANGE_MODE, true},
        {MESSAGE_PRESS, 2, 40, MESSAGE_FADER, false},
        {MESSAGE_PRESS, 2, 41, MESSAGE_PRESS, false},
        {MESSAGE_PRESS, 3, 40, MESSAGE_PRESS, false},
        {MESSAGE_CHANGE_MODE, 2, 40, MESSAGE_ENCODER, true},
        {MESSAGE_FADER, 2, 40, MESSAGE_FADER, true},
        {MESSAGE_FADER, 2, 40, MESSAGE_PRESS, false},
        {MESSAGE_FADER, 2, 40, MESSAGE_VALUE, false},
        {MESSAGE_ENCODER, 2, 40, MESSAGE_ENCODER, false},
        {MESSAGE_ENCODER, 2, 40, MESSAGE_PRESS, false},
    };
    for ( const auto& c : cases )
    {
        MidiKey key;
        key.octave = 2;
        key.note = 40;
        key.midi_message = c.entry_message;
        EXPECT_EQ(key.is_equivalent(c.channel, c.note, c.message), c.equivalent)
            << "entry kind " << c.entry_message << " vs (" << c.channel << ", " << c.note
            << ", " << c.message << ")";
    }
}

// The file does not carry the kind, but a fader read from it is the fader that
// moving the control finds, as a learned one is; a button is not it.
TEST(MidiKey, FaderReadFromAFileIsAFaderForEquivalence)
{
    const MidiKey fader({{"object_type", "FADER"}, {"octave", "2"}, {"note", "40"}});
    EXPECT_TRUE(fader.is_equivalent(2, 40, MESSAGE_FADER));
    EXPECT_FALSE(fader.is_equivalent(2, 40, MESSAGE_VALUE));
    EXPECT_FALSE(fader.is_equivalent(2, 40, MESSAGE_PRESS));
}

TEST(OrderMidiKeys, SortsStablyByChannelNoteAndKind)
{
    // Each triple is octave, note and message kind, compared in that order. Rows 1 and 2 differ
    // only in kind, so 0 must come before 4. Rows 0 and 3 are equal in all three.
    const int input[][3] = {{1, 5, 0}, {0, 127, 4}, {0, 127, 0}, {1, 5, 0}, {0, 128, 0}};
    MidiKeyList keys;
    std::vector<const MidiKey*> identities;
    for ( const auto& entry : input )
    {
        auto key = std::make_unique<MidiKey>();
        key->octave = entry[0];
        key->note = entry[1];
        key->midi_message = entry[2];
        // Taken before the move, which leaves key null. The address stays valid, since sorting
        // moves the owning pointers and not the entries.
        identities.push_back(key.get());
        keys.push_back(std::move(key));
    }

    order_midi_keys(keys);

    // Addresses are compared because equal fields could not tell rows 0 and 3 apart; row 0 staying
    // ahead of row 3 shows that the sort is stable.
    const std::vector<const MidiKey*> expected = {identities[2], identities[1], identities[4],
                                                  identities[0], identities[3]};
    ASSERT_EQ(keys.size(), expected.size());
    for ( std::size_t i = 0; i < keys.size(); ++i )
        EXPECT_EQ(keys[i].get(), expected[i]) << "row " << i;
}

TEST(OrderMidiKeys, ExtremeValuesDoNotOverflow)
{
    MidiKeyList keys;
    // Comparing by subtraction would overflow here, as in INT_MAX - INT_MIN, and so would folding
    // octave and note into one int. Either could give a wrong order.
    for ( int octave : {INT_MAX, INT_MIN, 0, -1} )
    {
        auto key = std::make_unique<MidiKey>();
        key->octave = octave;
        key->note = octave;
        keys.push_back(std::move(key));
    }
    order_midi_keys(keys);
    EXPECT_EQ(keys[0]->octave, INT_MIN);
    EXPECT_EQ(keys[1]->octave, -1);
    EXPECT_EQ(keys[2]->octave, 0);
    EXPECT_EQ(keys[3]->octave, INT_MAX);
}

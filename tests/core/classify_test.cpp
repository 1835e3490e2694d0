/*
 * Feeds sequences of raw MIDI events to classify_event and checks what each event is taken for. An
 * event and a PreviousMidiKey go in, the call updates that memory through the reference, and the
 * next call compares against it, so the events of one sequence must go in order to one memory.
 * outcome_text turns each Classification into a short text, which lets a whole sequence be
 * compared as a list. Table cases run through expect_outcomes; tests that also look at the memory,
 * or call in a loop, hold their own PreviousMidiKey.
 */
#include "core/classify.h"
#include "core/midi_key.h"
#include "support/scripted_midi_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Below 0xF0 the low nibble of a status byte is the channel, so this is pitch bend on channel 0.
// From 0xF0 up the low nibble selects the message and there is no channel.
constexpr int PITCH_BEND = 0xE0;
constexpr int SYSEX = 0xF0;
constexpr int SONG_POSITION = 0xF2;
// From 0xF8 up the messages are real-time ones: a single byte that may arrive between the bytes of
// another message, which is why the tests expect them to leave the memory alone.
constexpr int TIMING_CLOCK = 0xF8;
constexpr int START = 0xFA;
constexpr int STOP = 0xFC;
constexpr int ACTIVE_SENSING = 0xFE;
constexpr int RESET = 0xFF;

// "-" for the first of a pair, "same" for a repeated value, "real time",
// "system", "sysex 8" for a word of a system-exclusive message with its bytes
// so far ("sysex 14 end" for its last), "press 0/36" for a key use, "not
// processable".
std::string outcome_text(const Classification& result)
{
    // Nothing and NotProcessable return inside this switch; only KeyUse breaks out of it, to the
    // code that adds kind, channel and note.
    switch (result.outcome)
    {
    case Classification::Outcome::Nothing:
        switch (result.idle)
        {
        case Classification::Idle::FirstOfPair: return "-";
        case Classification::Idle::Unchanged: return "same";
        case Classification::Idle::RealTime: return "real time";
        case Classification::Idle::System:
            // System common messages and system-exclusive words share this idle value, so the
            // sysex flag has to be looked at before the byte count means anything.
            if (!result.sysex)
                return "system";
            // A count of 0 is a data word whose start was not seen: 0x12 0x34 0x56 with nothing
            // before it reads "sysex data", not "sysex 0".
            if (result.sysex_bytes == 0)
                return "sysex data";
            return "sysex " + std::to_string(result.sysex_bytes)
                   + (result.sysex_ended ? " end" : "");
        }
        // Reached only by an idle value without a case above. The number then shows in the failed
        // comparison instead of passing for a known outcome.
        return "idle " + std::to_string(static_cast<int>(result.idle));
    case Classification::Outcome::NotProcessable:
        return "not processable";
    case Classification::Outcome::KeyUse:
        break;
    }
    std::string kind;
    switch (result.message_kind)
    {
    case MESSAGE_PRESS: kind = "press"; break;
    case MESSAGE_VALUE: kind = "value"; break;
    case MESSAGE_CHANGE: kind = "change"; break;
    case MESSAGE_FADER: kind = "fader"; break;
    default: kind = "kind " + std::to_string(result.message_kind); break;
    }
    // Both numbers are printed in decimal, so note 0x34 on channel 2 reads "press 2/52".
    return kind + " " + std::to_string(result.channel) + "/" + std::to_string(result.note);
}

// Control changes for each value from `from` to `to`, both included and in either direction: 5 to
// 0 gives six events, and equal ends give one.
std::vector<MidiEvent> sweep(int channel, int controller, int from, int to)
{
    std::vector<MidiEvent> events;
    const int step = from <= to ? 1 : -1;
    // The end is tested as one step past `to`, so that `to` itself is sent. From 5 down to 0 the
    // step is -1 and the loop stops at -1.
    for (int value = from; value != to + step; value += step)
        events.push_back(control_change(channel, controller, value));
    return events;
}

// The first event of a sequence pairs with nothing; every later one gives `text`.
std::vector<std::string> first_then(std::size_t count, const std::string& text)
{
    // The count must be at least 1, because front() of an empty vector is undefined. The callers
    // pass the number of events in their sweep, such as 128 for 0 to 127.
    std::vector<std::string> expected(count, text);
    expected.front() = "-";
    return expected;
}

// One row of a table. The two lists run in step, so an event that uses no key still needs its text
// in `expected`.
struct ClassifyCase
{
    std::string name;
    std::vector<MidiEvent> events;
    std::vector<std::string> expected;  // one outcome per event
};

// Classifies each case's events from nothing remembered.
void expect_outcomes(const std::vector<ClassifyCase>& cases)
{
    for (const ClassifyCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Different lengths are a mistake in the table, not in the classifier. The assertion
        // leaves this function, so the cases after it are not run.
        ASSERT_EQ(test.events.size(), test.expected.size());
        // A new memory for each case keeps the last event of one from pairing with the first of
        // the next. Message 0 stands for nothing remembered, as the high nibble of a channel
        // message is 8 to 14.
        PreviousMidiKey previous = {0, 0, 0, 0};
        std::vector<std::string> outcomes;
        for (const MidiEvent& event : test.events)
            outcomes.push_back(outcome_text(classify_event(event, previous)));
        // The whole list is compared at once, so a failure prints all outcomes of the sequence and
        // shows where it went off.
        EXPECT_EQ(outcomes, test.expected);
    }
}

} // namespace

// Two events in a row pair when channel and note agree. A flip between note-on and note-off is a
// press whatever the values; a 127/0 jump without it is a value or a change, by the second
// message; other differing values make a fader, and equal ones give nothing new.
TEST(Classification, EventSequences)
{
    // Worked numbers for the less plain rows: 0x9F has high nibble 9 and low nibble 15, so with
    // 0x8F after it the use is press 15/36. Note-on 100 then 0 is a fader, since only the full
    // jump between 127 and 0 counts as a button.
    const std::vector<ClassifyCase> cases = {
        // The start memory is channel 0, note 0, value 0: only message 0 keeps
        // this from pairing as a fader.
        {"first event only remembered",
         {control_change(0, 0, 64), control_change(0, 0, 65)},
         {"-", "fader 0/0"}},
        {"note-on 127 then note-off 0",
         {note_on(0, 36, 127), note_off(0, 36, 0)},
         {"-", "press 0/36"}},
        {"note flip ignores values",
         {note_on(0, 36, 100), note_off(0, 36, 64)},
         {"-", "press 0/36"}},
        {"note-off then note-on",
         {note_off(0, 36, 0), note_on(0, 36, 127)},
         {"-", "press 0/36"}},
        {"note-on 127 then note-on 0",
         {note_on(0, 36, 127), note_on(0, 36, 0)},
         {"-", "value 0/36"}},
        {"control change 127 then 0",
         {control_change(0, 7, 127), control_change(0, 7, 0)},
         {"-", "change 0/7"}},
        {"second message decides change",
         {note_on(0, 7, 127), control_change(0, 7, 0)},
         {"-", "change 0/7"}},
        {"second message decides value",
         {control_change(0, 7, 127), note_on(0, 7, 0)},
         {"-", "value 0/7"}},
        {"control change 10 then 11",
         {control_change(0, 7, 10), control_change(0, 7, 11)},
         {"-", "fader 0/7"}},
        {"note-on 100 then note-on 0",
         {note_on(0, 36, 100), note_on(0, 36, 0)},
         {"-", "fader 0/36"}},
        {"pitch bend 0/127 flip",
         {midi_event(PITCH_BEND, 0, 127), midi_event(PITCH_BEND, 0, 0),
          midi_event(PITCH_BEND, 0, 127)},
         {"-", "not processable", "not processable"}},
        {"pitch bend 64 then 65",
         {midi_event(PITCH_BEND, 0, 64), midi_event(PITCH_BEND, 0, 65)},
         {"-", "fader 0/0"}},
        // The low byte is taken for the note: a wheel that moves it too
        // pairs no two messages.
        {"pitch bend whose low byte moves",
         {midi_event(PITCH_BEND, 10, 64), midi_event(PITCH_BEND, 20, 65),
          midi_event(PITCH_BEND, 30, 66)},
         {"-", "-", "-"}},
        {"channel pressure", {midi_event(0xD0, 40, 0), midi_event(0xD0, 40, 0),
                              midi_event(0xD0, 41, 0)},
         {"-", "same", "-"}},
        {"system common message breaks the pair",
         {note_on(0, 36, 127), midi_event(SONG_POSITION, 0, 0), note_off(0, 36, 0)},
         {"-", "system", "-"}},
        {"SysEx breaks the pair",
         {control_change(0, 7, 10), midi_event(SYSEX, 0x7E, 0x7F), control_change(0, 7, 11)},
         {"-", "sysex 4", "-"}},
        {"two controls alternating",
         {note_on(0, 36, 127), control_change(0, 7, 10), note_off(0, 36, 0),
          control_change(0, 7, 11), note_on(0, 36, 127), control_change(0, 7, 12)},
         {"-", "-", "-", "-", "-", "-"}},
        {"same note on another channel",
         {note_on(0, 36, 127), note_off(1, 36, 0)},
         {"-", "-"}},
        {"repeated presses pair with the previous event",
         {note_on(0, 36, 127), note_off(0, 36, 0), note_on(0, 36, 127), note_off(0, 36, 0)},
         {"-", "press 0/36", "press 0/36", "press 0/36"}},
        {"fader sweep up", sweep(0, 7, 0, 127), first_then(128, "fader 0/7")},
        {"fader sweep down to 0", sweep(3, 20, 5, 0),
         first_then(6, "fader 3/20")},
        {"equal values repeated",
         {control_change(0, 7, 64), control_change(0, 7, 64), note_on(0, 7, 64),
          note_on(0, 36, 127), note_on(0, 36, 127)},
         {"-", "same", "same", "-", "same"}},
        {"status below 16 makes the next event only remembered",
         {midi_event(0x05, 36, 0), note_on(5, 36, 127), note_off(5, 36, 0)},
         {"sysex data", "-", "press 5/36"}},
        {"channel from the low nibble",
         {midi_event(0x9F, 36, 127), midi_event(0x8F, 36, 0), midi_event(0xBA, 1, 2),
          midi_event(0xBA, 1, 3)},
         {"-", "press 15/36", "-", "fader 10/1"}},
    };

    expect_outcomes(cases);
}

// Real-time messages slipped between a control's events: the outcomes are
// those of the control's events alone, and the real-time ones give nothing.
TEST(Classification, RealTimeMessagesAreTransparent)
{
    // One control for each of the four kinds a pair can give. The expected texts are those of the
    // events alone, with the real-time messages left out.
    const std::vector<ClassifyCase> controls = {
        {"press", {note_on(0, 36, 127), note_off(0, 36, 0)}, {"-", "press 0/36"}},
        {"value button", {note_on(1, 40, 127), note_on(1, 40, 0)}, {"-", "value 1/40"}},
        {"change button", {control_change(2, 64, 127), control_change(2, 64, 0)},
         {"-", "change 2/64"}},
        {"fader", sweep(3, 7, 10, 13), first_then(4, "fader 3/7")},
    };
    const std::vector<int> real_time = {TIMING_CLOCK, ACTIVE_SENSING, START, STOP, RESET};

    for (const ClassifyCase& control : controls)
    {
        for (const int status : real_time)
        {
            // Four controls times five statuses share the checks below, so the trace must name
            // both to tell which combination failed.
            SCOPED_TRACE(control.name + " with status " + std::to_string(status));
            PreviousMidiKey previous = {0, 0, 0, 0};
            // One before the first event, as a clock that is already running.
            EXPECT_EQ(outcome_text(classify_event(midi_event(status, 0, 0), previous)),
                      "real time");
            // Were the real-time message remembered, the control's next event would be compared
            // with it instead of with its own partner, and the pair would be lost.
            EXPECT_EQ(previous, (PreviousMidiKey{0, 0, 0, 0}));

            std::vector<std::string> outcomes;
            for (const MidiEvent& event : control.events)
            {
                outcomes.push_back(outcome_text(classify_event(event, previous)));
                // Copied after the control's event and before the real-time one, so that the
                // comparison below covers the real-time message alone.
                const PreviousMidiKey remembered = previous;
                EXPECT_EQ(outcome_text(classify_event(midi_event(status, 0, 0), previous)),
                          "real time");
                EXPECT_EQ(previous, remembered);
            }
            EXPECT_EQ(outcomes, control.expected);
        }
    }
}

// MIDI clock runs at 24 ticks to the quarter note, so 500 ticks are a key held for some twenty
// beats. The press must still be recognised when the note-off comes.
TEST(Classification, LongClockRunInsideAPress)
{
    PreviousMidiKey previous = {0, 0, 0, 0};
    EXPECT_EQ(outcome_text(classify_event(note_on(4, 50, 127), previous)), "-");
    // The assertion ends the test at the first wrong tick, where an expectation could report the
    // same failure 500 times.
    for (int tick = 0; tick < 500; ++tick)
        ASSERT_EQ(outcome_text(classify_event(midi_event(TIMING_CLOCK, 0, 0), previous)),
                  "real time");
    EXPECT_EQ(outcome_text(classify_event(note_off(4, 50, 0), previous)), "press 4/50");
}

// The status byte is stored split: 0x9F becomes message 9 and channel 15, followed by the note 36
// and the value 127.
TEST(Classification, RemembersMessageChannelNoteAndValue)
{
    PreviousMidiKey previous = {0, 0, 0, 0};
    // The result is of no interest here; the call is made for what it writes into the memory.
    classify_event(midi_event(0x9F, 36, 127), previous);
    EXPECT_EQ(previous, (PreviousMidiKey{9, 15, 36, 127}));
}

namespace
{

// Joins two lists. The left one is taken by value and extended, so the caller's own list stays as
// it was. A braced list cannot be an operand, which is why the cases below spell out the vector
// type.
template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// System-exclusive and system common messages never make a control, however
// their bytes would pair, and each is one event that breaks a pair.
TEST(Classification, SystemMessagesAreNeverControls)
{
    // As a device identity reply comes: a clock byte in it, which PortMidi
    // hands over before the word it came in, and F7 in a word's second place.
    const std::vector<MidiEvent> identity = portmidi_events(
        {0xF0, 0x7E, 0x7F, 0x06, 0x01, TIMING_CLOCK, 0x00, 0x20, 0x6B, 0x02, 0x00, 0x04, 0x02,
         0x16, 0xF7});
    // Fifteen bytes go in and fourteen are counted, as the clock is not part of the message. The
    // words end at 4, 8, 12 and 14 bytes, and the clock falls in the second word, so it comes out
    // ahead of "sysex 8".
    const std::vector<std::string> identity_outcomes = {"sysex 4", "real time", "sysex 8",
                                                        "sysex 12", "sysex 14 end"};
    // Put after the identity message to show that its bytes leave nothing that would spoil the
    // next pair, and split around it to show that it does break one.
    const std::vector<MidiEvent> press_36 = {note_on(0, 36, 127), note_off(0, 36, 0)};
    // The byte count runs on from word to word and starts again at each 0xF0: F0 1 2 3 followed by
    // F0 4 F7 gives 4 and then 3, not 7. An F7 that arrives alone as a status is a plain system
    // message.
    const std::vector<ClassifyCase> cases = {
        {"two one-word messages in a row",
         portmidi_events({SYSEX, 0x10, 0x20, 0xF7, SYSEX, 0x10, 0x21, 0xF7}),
         {"sysex 4 end", "sysex 4 end"}},
        {"two song positions", {midi_event(SONG_POSITION, 5, 0), midi_event(SONG_POSITION, 5, 1)},
         {"system", "system"}},
        {"two of each system common message",
         {midi_event(0xF1, 3, 0), midi_event(0xF1, 3, 1), midi_event(0xF3, 2, 0),
          midi_event(0xF3, 2, 127), midi_event(0xF4, 1, 2), midi_event(0xF5, 1, 3),
          midi_event(0xF6, 0, 0), midi_event(0xF6, 0, 127), midi_event(0xF7, 0, 0),
          midi_event(0xF7, 0, 64)},
         std::vector<std::string>(10, "system")},
        {"a message in words of four, as PortMidi hands it over", identity, identity_outcomes},
        {"a control after it is learned", identity + press_36,
         identity_outcomes + std::vector<std::string>{"-", "press 0/36"}},
        {"between a control's two messages it breaks the pair",
         std::vector<MidiEvent>{note_on(0, 36, 127)} + identity
             + std::vector<MidiEvent>{note_off(0, 36, 0)},
         std::vector<std::string>{"-"} + identity_outcomes + std::vector<std::string>{"-"}},
        {"F7 first in a word", portmidi_events({SYSEX, 1, 2, 3, 0xF7}),
         {"sysex 4", "sysex 5 end"}},
        // PortMidi ends a message that another status byte interrupts.
        {"ended unfinished by a control",
         portmidi_events({SYSEX, 1, 2, 3, 4, 5, 6, 7, 0x90, 36, 127, 0x80, 36, 0}),
         {"sysex 4", "sysex 8", "-", "press 0/36"}},
        {"a new message before F7", portmidi_events({SYSEX, 1, 2, 3, SYSEX, 4, 0xF7}),
         {"sysex 4", "sysex 3 end"}},
        // Only a device that loses bytes sends these.
        {"words whose start was not read",
         {midi_event(0x12, 0x34, 0x56), midi_event(0x12, 0x34, 0x57), note_on(2, 0x34, 127),
          note_off(2, 0x34, 0)},
         {"sysex data", "sysex data", "-", "press 2/52"}},
    };

    expect_outcomes(cases);
}

// The text nests the four bytes in decimal in one list and puts the timestamp after it, so 0x90
// shows as 144 and 0xE0 as 224.
TEST(Classification, FormatRawEvent)
{
    MidiEvent note = midi_event(144, 36, 127, 1234);
    EXPECT_EQ(format_raw_event(note), "[[144, 36, 127, 0], 1234]");

    MidiEvent bend = midi_event(PITCH_BEND, 0, 0);
    // midi_event leaves this byte at 0, as the first check shows, so it is set by hand to prove
    // that the fourth byte is printed and not a fixed 0.
    bend.data3 = 5;
    EXPECT_EQ(format_raw_event(bend), "[[224, 0, 0, 5], 0]");
}

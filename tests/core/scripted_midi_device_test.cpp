#include "support/scripted_midi_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

std::vector<MidiEvent> sweep(int from, int to)
{
    std::vector<MidiEvent> events;
    for ( int value = from; value <= to; ++value )
        events.push_back(control_change(0, 7, value));
    return events;
}

// What reads of `max` give, until one returns less than `max`: each result's
// values (data 2) or "overflow", joined by blanks.
std::string read_until_short(ScriptedMidiDevice& device, MidiDevice::Input& input, int max)
{
    std::string text;
    MidiEvent events[16];
    for ( ;; )
    {
        const int count = device.read(input, events, max);
        text += text.empty() ? "" : " | ";
        if ( count == MidiDevice::BUFFER_OVERFLOW )
        {
            text += "overflow";
            continue;
        }
        for ( int i = 0; i < count; ++i )
            text += (i ? " " : "") + std::to_string(events[i].data2);
        if ( count < max )
            return text;
    }
}

} // namespace

TEST(ScriptedMidiDevice, ReadsInOrderWithinTheLimitAndInjectsFailures)
{
    ScriptedMidiDevice device;
    device.add_device("Pads", true);
    ASSERT_TRUE(device.initialize());
    std::string problem;
    std::unique_ptr<MidiDevice::Input> input = device.open_input(0, 0, problem);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(device.open_count(), 1);

    // Queued events have no limit.
    device.queue(0, sweep(1, 300));
    EXPECT_EQ(read_until_short(device, *input, 16).substr(0, 12), "1 2 3 4 5 6 ");
    EXPECT_EQ(device.queued(0), 0u);
    EXPECT_EQ(device.lost(), 0u);

    device.queue(0, {note_on(0, 36, 127)});
    device.fail_read(-9995);
    MidiEvent events[10];
    EXPECT_EQ(device.read(*input, events, 10), -9995);
    EXPECT_EQ(device.error_text(-9995), "scripted error -9995");
    device.clear_failures();
    EXPECT_EQ(device.read(*input, events, 10), 1);

    device.log.clear();
    device.close(std::move(input));
    EXPECT_EQ(device.open_count(), 0);
    EXPECT_EQ(device.log, std::vector<std::string>{"close 0"});
}

TEST(ScriptedMidiDevice, DevicesComeAndGo)
{
    ScriptedMidiDevice device;
    const int pads = device.add_device("Pads", true);
    device.add_device("Synth", false, true);
    device.initialize();
    const int faders = device.add_device("Faders", true, true);

    // The system lists inputs at once, the library after initialize().
    EXPECT_EQ(device.system_inputs(), "Pads\nFaders\n");
    EXPECT_EQ(device.count_devices(), 2);
    std::string problem;
    EXPECT_EQ(device.open_input(faders, 0, problem), nullptr);
    EXPECT_EQ(problem, "Invalid device ID");

    device.refuse_open(pads, "Device busy");
    EXPECT_EQ(device.open_input(0, 0, problem), nullptr);
    EXPECT_EQ(problem, "Device busy");
    device.allow_open(pads);
    std::unique_ptr<MidiDevice::Input> input = device.open_input(0, 0, problem);
    ASSERT_NE(input, nullptr);

    // Unplugged, the open input stops delivering and cannot be opened again;
    // after initialize() the others move up the list, keeping their plugs.
    device.queue(pads, {note_on(0, 36, 127)});
    device.unplug(pads);
    EXPECT_EQ(device.system_inputs(), "Faders\n");
    MidiEvent events[10];
    EXPECT_EQ(device.read(*input, events, 10), 0);
    EXPECT_EQ(device.open_input(0, 0, problem), nullptr);
    device.close(std::move(input));

    device.terminate();
    EXPECT_EQ(device.count_devices(), 0);
    device.initialize();
    MidiDevice::Info info;
    ASSERT_TRUE(device.describe(1, info));
    EXPECT_EQ(info.name, "Faders");
    EXPECT_FALSE(device.describe(2, info));
    input = device.open_input(1, 0, problem);
    ASSERT_NE(input, nullptr);
    device.queue(faders, {note_on(0, 40, 127)});
    EXPECT_EQ(device.read(*input, events, 10), 1);
    EXPECT_EQ(events[0].data1, 40);

    device.set_cannot_tell(true);
    EXPECT_EQ(device.system_inputs(), std::nullopt);
}

// An input opened for 4 events gets 10, one a millisecond: the buffer is full
// after 4 ms and what comes then is lost until a read has emptied it; that
// read reports the overflow and loses what it had taken.
TEST(ScriptedMidiDevice, BurstsOverflowAsPortMidisQueue)
{
    const struct
    {
        const char* name;
        int read_size;
        std::string before;  // reads after 6 ms
        std::string after;   // reads once the burst is over
        std::size_t lost;
    } cases[] = {
        {"reads of 2 empty the buffer first", 2, "0 1 | 2 3 | overflow | ", "6 7 | 8 9 | ", 2},
        {"a read of 10 loses what it took", 10, "overflow | ", "6 7 8 9", 6},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        ScriptedMidiDevice device;
        const int pads = device.add_device("Pads", true);
        device.initialize();
        std::string problem;
        std::unique_ptr<MidiDevice::Input> input = device.open_input(0, 4, problem);
        ASSERT_NE(input, nullptr);

        device.burst(pads, sweep(0, 9), 1000);
        device.advance(5.5);
        EXPECT_EQ(device.queued(pads), 4u);
        EXPECT_EQ(device.pending(pads), 4u);
        EXPECT_EQ(read_until_short(device, *input, c.read_size), c.before);
        device.advance(10);
        EXPECT_EQ(device.pending(pads), 0u);
        EXPECT_EQ(read_until_short(device, *input, c.read_size), c.after);
        EXPECT_EQ(device.lost(), c.lost);
    }

    // A buffer of 0 is PortMidi's default, and a burst to a closed input is
    // lost.
    ScriptedMidiDevice device;
    const int pads = device.add_device("Pads", true);
    device.initialize();
    device.burst(pads, sweep(0, 2), 1000);
    device.advance(2);
    EXPECT_EQ(device.lost(), 3u);
    std::string problem;
    std::unique_ptr<MidiDevice::Input> input = device.open_input(0, 0, problem);
    std::vector<MidiEvent> many;
    for ( int i = 0; i < 300; ++i )
        many.push_back(control_change(0, 7, i % 128));
    device.burst(pads, many, 1e9);
    device.advance(1);
    EXPECT_EQ(device.queued(pads), std::size_t(ScriptedMidiDevice::DEFAULT_BUFFER_SIZE));
    EXPECT_EQ(device.lost(), 3u + 300 - ScriptedMidiDevice::DEFAULT_BUFFER_SIZE);
}

// Bytes from a cable become the messages PortMidi reads of them, each as
// "status data1 data2 data3" in hex.
TEST(ScriptedMidiDevice, BytesBecomeMessagesAsPortMidiMakesThem)
{
    const struct
    {
        const char* name;
        std::vector<int> bytes;
        std::vector<std::string> events;
    } cases[] = {
        {"channel and system common messages whole",
         {0x90, 0x24, 0x7F, 0xC0, 0x05, 0xF2, 0x01, 0x02, 0xF6},
         {"90 24 7f 00", "c0 05 00 00", "f2 01 02 00", "f6 00 00 00"}},
        {"system exclusive in words of four, F7 in the second place",
         {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7},
         {"f0 7e 7f 06", "01 02 03 04", "05 f7 00 00"}},
        {"a real-time byte before the word it came in",
         {0xF0, 0x01, 0x02, 0x03, 0x04, 0xF8, 0x05, 0x06, 0x07, 0xF7},
         {"f0 01 02 03", "f8 00 00 00", "04 05 06 07", "f7 00 00 00"}},
        {"another status byte ends it as it stands",
         {0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x80, 0x24, 0x00},
         {"f0 01 02 03", "04 05 00 00", "80 24 00 00"}},
        {"data without a status byte is dropped", {0x24, 0x7F, 0xF7, 0x01},
         {"f7 00 00 00"}},
    };
    for ( const auto& c : cases )
    {
        std::vector<std::string> events;
        for ( const MidiEvent& event : portmidi_events(c.bytes) )
        {
            char text[16];
            std::snprintf(text, sizeof text, "%02x %02x %02x %02x", event.status, event.data1,
                          event.data2, event.data3);
            events.push_back(text);
        }
        EXPECT_EQ(events, c.events) << c.name;
    }
}

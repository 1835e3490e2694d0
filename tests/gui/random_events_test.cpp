#include "gui_test.h"

#include <cstdlib>
#include <random>

namespace
{

// A million events by default; TONVIK_RANDOM_EVENTS sets fewer where ticks
// are slow, as under Wine.
std::size_t event_count()
{
    const char* const count = std::getenv("TONVIK_RANDOM_EVENTS");
    return count ? std::strtoul(count, nullptr, 10) : 1000000;
}

// Fills a queue with `count` events: half arbitrary bytes (any status,
// data bytes past 127, system messages), half plausible pairs on a few
// controls so that entries are learned, selected and interleaved.
std::vector<MidiEvent> random_events(std::mt19937& random, std::size_t count)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> channel(0, 3);
    std::uniform_int_distribution<int> note(0, 31);
    const int statuses[] = {0x80, 0x90, 0xB0, 0xE0};
    std::uniform_int_distribution<int> status(0, 3);
    const int values[] = {0, 127, 64, 65};
    std::uniform_int_distribution<int> value(0, 3);

    std::vector<MidiEvent> events;
    events.reserve(count);
    while ( events.size() < count )
    {
        if ( coin(random) )
        {
            events.push_back(midi_event(byte(random), byte(random), byte(random), byte(random)));
            continue;
        }
        const int ch = channel(random);
        const int n = note(random);
        for ( int i = 0; i < 2 && events.size() < count; ++i )
        {
            events.push_back(midi_event(statuses[status(random)] | ch, n,
                                        values[value(random)]));
        }
    }
    return events;
}

} // namespace

TEST_F(MainFrameTest, RandomEventsKeepTheGridAndListInStep)
{
    const int device = midi.add_device("Random", true);
    frame->activate();
    ASSERT_TRUE(frame->midi_input);

    std::mt19937 random(20261215);
    const std::size_t count = event_count();
    midi.queue(device, random_events(random, count));
    // A hundred events a tick, learned and then shown at once, whatever
    // the machine's speed.
    frame->input_pace.reads_per_tick = 10;
    frame->input_pace.budget = std::chrono::hours(1);

    testing::internal::CaptureStdout();
    std::uniform_int_distribution<int> rare(0, 499);
    std::size_t entries = frame->document().midi_keys().size();
    int ticks = 0;
    while ( midi.queued(device) > 0 )
    {
        // Now and then the user changes a button's kind, which can leave
        // the list out of order until the next entry is learned.
        if ( rare(random) == 0 )
            frame->choose_message_kind(rare(random) % 3);

        frame->tick();
        ++ticks;
        ASSERT_EQ(frame->grid->GetNumberRows(), static_cast<int>(frame->document().midi_keys().size()));
        ASSERT_LT(frame->document().selected_mkey(), static_cast<int>(frame->document().midi_keys().size()));
        if ( frame->document().midi_keys().size() != entries )
        {
            entries = frame->document().midi_keys().size();
            ASSERT_TRUE(midi_keys_in_order(frame->document().midi_keys())) << "after tick " << ticks;
            ASSERT_EQ(frame->grid_rows(), grid_texts(frame->document())) << "after tick " << ticks;
        }
    }
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(ticks, static_cast<int>((count + 99) / 100));
    EXPECT_GT(entries, 100u);
    EXPECT_EQ(midi.peak_open_count(), 1);
}

// Exporting the overview of a map of 4,096 entries: every note of every
// channel as a button and as a learned fader, a quarter of the buttons on
// the default action and the rest sharing catalogue actions, so that the
// lists of entries sharing an action are as long as a large map makes them.

#include "core/actions.h"
#include "core/overview.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace
{

constexpr int CHANNELS = 16;
constexpr int NOTES = 128;

MidiKeyList make_map()
{
    MidiKeyList midi_keys;
    for ( int channel = 0; channel < CHANNELS; ++channel )
    {
        for ( int note = 0; note < NOTES; ++note )
        {
            auto button = std::make_unique<MidiKey>();
            button->octave = channel;
            button->note = note;
            button->midi_message = note % 4;
            if ( note % 4 != 0 )
                button->action = BUTTON_ACTIONS[static_cast<std::size_t>(note) % BUTTON_ACTIONS.size()];
            midi_keys.push_back(std::move(button));

            auto fader = std::make_unique<MidiKey>();
            fader->object_type = MIDI_FADER;
            fader->midi_message = MESSAGE_FADER;
            fader->octave = channel;
            fader->note = note;
            fader->action = FADER_ACTIONS[static_cast<std::size_t>(note) % FADER_ACTIONS.size()];
            midi_keys.push_back(std::move(fader));
        }
    }
    return midi_keys;
}

void export_overview_bench(benchmark::State& state, OverviewFormat format)
{
    const MidiKeyList midi_keys = make_map();
    if ( midi_keys.size() != 4096 )
        state.SkipWithError("the map is not of 4,096 entries");
    std::size_t bytes = 0;
    for ( auto _ : state )
    {
        const Overview overview = make_overview(midi_keys, "large.cvmidi", "2026-01-15");
        std::string text = overview_text(overview, format);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(midi_keys.size()));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_overview_html(benchmark::State& state)
{
    export_overview_bench(state, OverviewFormat::Html);
}
BENCHMARK(BM_overview_html)->Unit(benchmark::kMillisecond);

void BM_overview_csv(benchmark::State& state)
{
    export_overview_bench(state, OverviewFormat::Csv);
}
BENCHMARK(BM_overview_csv)->Unit(benchmark::kMillisecond);

} // namespace

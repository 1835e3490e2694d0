// The main window's work on a map of 4,096 entries (every note of every
// channel, buttons and faders alternating), on a shown window and up to the
// grid being painted: building the grid, inserting one row, learning one
// new control, and keeping up with a burst from a controller. Needs a
// display; run it under xvfb-run.

#include "large_map.h"
#include "core/map_document.h"
#include "gui/main_frame.h"
#include "core/actions.h"
#include "support/scripted_midi_device.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{

constexpr int CHANNELS = LARGE_MAP_CHANNELS;
constexpr int NOTES = LARGE_MAP_NOTES;
constexpr std::size_t ENTRIES = CHANNELS * NOTES;

class BenchFrame : public MainFrame
{
public:
    explicit BenchFrame(MidiDevice& midi)
        : MainFrame(nullptr, midi)
    {
        // Only the work being measured may run.
        m_timer1.Stop();
        grid->GetGridWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event)
        {
            ++paints;
            event.Skip();
        });
    }

    // Deletes the selected entry and its row as the "Delete" button does.
    void delete_selected()
    {
        wxCommandEvent event(wxEVT_BUTTON, button_delete->GetId());
        OnButtonClickDelete(event);
    }

    // One tick of the polling timer, as the timer sends it.
    void tick()
    {
        wxTimerEvent event(m_timer1);
        ProcessWindowEvent(event);
    }

    using MainFrame::input_pace;
    using main_frame::button_delete;
    using main_frame::grid;

    long paints = 0;
};

// A shown main window holding the large map in its grid.
class LargeMapWindow
{
public:
    LargeMapWindow()
        : frame(new BenchFrame(midi))
    {
        frame->Show();
        // Let the window be mapped and take its size, so that painting is real.
        for ( int i = 0; i < 20; ++i )
        {
            wxYield();
            wxMilliSleep(5);
        }
        frame->document().replace(make_large_map(FaderOrigin::Learned), "");
        frame->Update();
    }

    ~LargeMapWindow()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    LargeMapWindow(const LargeMapWindow&) = delete;
    LargeMapWindow& operator=(const LargeMapWindow&) = delete;

    ScriptedMidiDevice midi;
    BenchFrame* frame;
};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Paints of the grid's cell area per iteration, to show that painting was
// part of what was measured.
void count_paints(benchmark::State& state, long paints)
{
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

void BM_load_grid(benchmark::State& state)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    const long paints_before = frame.paints;

    for ( auto _ : state )
    {
        frame.load_grid();
        frame.Update();
    }
    const long paints = frame.paints - paints_before;

    if ( frame.grid->GetNumberRows() != static_cast<int>(ENTRIES) )
        state.SkipWithError("the grid does not hold the whole map");
    count_paints(state, paints);
}
BENCHMARK(BM_load_grid)->Unit(benchmark::kMillisecond)->UseRealTime();

// One row inserted into the grid, as for an entry the map has gained; the
// whole of learning a control is BM_learn_new_control's.
void BM_insert_mkey_in_grid(benchmark::State& state)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    const MidiKey entry = frame.document().entry(1);
    long paints = 0;

    int step = 0;
    for ( auto _ : state )
    {
        // Spread over the grid: the cost of a row depends on how many follow it.
        const int row = (step++ * 997) % static_cast<int>(ENTRIES);

        const long paints_before = frame.paints;
        const Clock::time_point start = Clock::now();
        frame.insert_mkey_in_grid(row, entry);
        frame.Update();
        state.SetIterationTime(seconds_since(start));
        paints += frame.paints - paints_before;

        // The grid alone took the row; it shows the map again.
        frame.load_grid();
        frame.Update();
    }

    if ( frame.grid->GetNumberRows() != static_cast<int>(ENTRIES) )
        state.SkipWithError("the grid did not return to the map's size");
    count_paints(state, paints);
}
BENCHMARK(BM_insert_mkey_in_grid)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_learn_new_control(benchmark::State& state)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    long paints = 0;

    int step = 0;
    for ( auto _ : state )
    {
        // A fader movement on a button's channel and note is a control of
        // its own, so every iteration learns a new entry.
        const int channel = (step * 7) % CHANNELS;
        const int note = 2 * ((step * 37) % (NOTES / 2));
        ++step;
        frame.process_midi_event(control_change(channel, note, 10));

        const long paints_before = frame.paints;
        const Clock::time_point start = Clock::now();
        frame.process_midi_event(control_change(channel, note, 11));
        frame.Update();
        state.SetIterationTime(seconds_since(start));
        paints += frame.paints - paints_before;

        const MapDocument& document = frame.document();
        const MidiKey& learned = document.entry(document.selected_mkey());
        if ( document.midi_keys().size() != ENTRIES + 1 || learned.octave != channel
             || learned.note != note || learned.midi_message != MESSAGE_FADER )
        {
            state.SkipWithError("the control was not learned as a new entry");
            break;
        }
        frame.delete_selected();
        frame.Update();
    }

    if ( frame.grid->GetNumberRows() != static_cast<int>(ENTRIES) )
        state.SkipWithError("the grid did not return to the map's size");
    count_paints(state, paints);
}
BENCHMARK(BM_learn_new_control)->Unit(benchmark::kMillisecond)->UseManualTime();

// Ten thousand events as a hand makes them on a controller: faders swept up
// and down (the odd controllers are faders of the map, the even ones new
// controls) with a pad pressed between sweeps.
std::vector<MidiEvent> controller_burst()
{
    std::vector<MidiEvent> events;
    for ( int sweep = 0; events.size() < 10000; ++sweep )
    {
        const int controller = 1 + sweep % 16;
        const bool up = sweep % 2 == 0;
        for ( int step = 0; step < 128; ++step )
            events.push_back(control_change(0, controller, up ? step : 127 - step));
        events.push_back(note_on(9, 36 + sweep % 16, 127));
        events.push_back(note_off(9, 36 + sweep % 16, 0));
    }
    events.resize(10000);
    return events;
}

// The burst at 3,000 events a second into the large map, the timer ticking
// every 100 ms, or at once after a longer tick: the events in the test's
// time, the ticks in real time, painting included. Reports the events lost,
// the time from the burst's end until the tick that read its last event
// ended, and the longest tick, each the worst of the iterations. `old`
// reads as the program did before: ten events a tick, from an input with
// PortMidi's default buffer.
void BM_burst(benchmark::State& state, bool old)
{
    const std::vector<MidiEvent> events = controller_burst();
    const double rate = 3000;
    const double burst_end = 1000.0 * static_cast<double>(events.size() - 1) / rate;

    double lost = 0;
    double end_to_last = 0;
    double longest = 0;
    for ( auto _ : state )
    {
        LargeMapWindow window;
        BenchFrame& frame = *window.frame;
        if ( old )
        {
            frame.input_pace.buffer_size = 0;
            frame.input_pace.reads_per_tick = 1;
        }
        const int plug = window.midi.add_device("Controller", true);
        frame.refresh_midi_list();
        window.midi.burst(plug, events, rate);

        double tick_at = 0;
        double last_read = 0;
        while ( window.midi.pending(plug) > 0 || window.midi.queued(plug) > 0 )
        {
            window.midi.advance(tick_at - window.midi.now());
            const Clock::time_point start = Clock::now();
            frame.tick();
            frame.Update();
            const double tick = 1000 * seconds_since(start);
            longest = std::max(longest, tick);
            last_read = tick_at + tick;
            tick_at = std::max(tick_at + 100, last_read);
        }
        lost = std::max(lost, static_cast<double>(window.midi.lost()));
        end_to_last = std::max(end_to_last, last_read - burst_end);
    }
    state.counters["events_lost"] = lost;
    state.counters["end_to_last_ms"] = end_to_last;
    state.counters["longest_tick_ms"] = longest;
}
BENCHMARK_CAPTURE(BM_burst, ten_a_tick_256_buffer, true)
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_burst, all_waiting_4096_buffer, false)
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The benchmark's own options go first, so that the toolkit does not
    // reject them as unknown.
    benchmark::Initialize(&argc, argv);
    if ( benchmark::ReportUnrecognizedArguments(argc, argv) )
        return 1;

    wxApp::SetInstance(new wxApp);
    if ( !wxEntryStart(argc, argv) )
        return 1;
    wxTheApp->CallOnInit();
    prepare_actions();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

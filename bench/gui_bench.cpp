// The main window's work on a map of 4,096 entries (every note of every
// channel, buttons and faders alternating), on a shown window and up to the
// grid being painted: building the grid, inserting one row, and learning one
// new control. Needs a display; run it under xvfb-run.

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

#include <chrono>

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

// One entry added to the map in its sorted place, as learning adds it, and
// its row inserted into the grid.
void BM_insert_mkey_in_grid(benchmark::State& state)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    MapDocument& document = frame.document();
    long paints = 0;

    int step = 0;
    for ( auto _ : state )
    {
        // Spread over the grid: the cost of a row depends on how many follow it.
        const MidiKey& beside = document.entry((step++ * 997) % static_cast<int>(ENTRIES));

        const long paints_before = frame.paints;
        const Clock::time_point start = Clock::now();
        document.insert_new_mkey(beside.octave, beside.note, beside.midi_message);
        frame.Update();
        state.SetIterationTime(seconds_since(start));
        paints += frame.paints - paints_before;

        frame.delete_selected();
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

// The main window's work on the large map of 4,096 entries (a button and a
// fader on every note of every channel), on a shown window and up to the grid
// being painted: building the grid, inserting one row, learning a control
// wherever it sorts, undoing and redoing a session of learning, and keeping
// up with a controller's bursts. Needs a display; run it under xvfb-run.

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
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{

constexpr int CHANNELS = LARGE_MAP_CHANNELS;
constexpr int NOTES = LARGE_MAP_NOTES;
constexpr std::size_t ENTRIES = LARGE_MAP_ENTRIES;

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

    // Undo and Redo as the Edit menu gives them.
    void undo()
    {
        wxCommandEvent event(wxEVT_MENU, menu_item_undo->GetId());
        OnMenuSelectUndo(event);
    }

    void redo()
    {
        wxCommandEvent event(wxEVT_MENU, menu_item_redo->GetId());
        OnMenuSelectRedo(event);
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

// A shown main window holding the large map in its grid, or a new map.
class LargeMapWindow
{
public:
    explicit LargeMapWindow(bool large = true)
        : frame(new BenchFrame(midi))
    {
        frame->Show();
        // Let the window be mapped and take its size, so that painting is real.
        for ( int i = 0; i < 20; ++i )
        {
            wxYield();
            wxMilliSleep(5);
        }
        if ( large )
            frame->document().replace(make_large_map(FaderOrigin::Learned), "");
        else
            frame->document().new_map();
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

// The two events that teach a control: a press and release for a button, a
// small movement for a fader.
std::vector<MidiEvent> teaching(int channel, int note, bool fader)
{
    if ( fader )
        return {control_change(channel, note, 10), control_change(channel, note, 11)};
    return {note_on(channel, note, 127), note_off(channel, note, 0)};
}

// A system message, which the next event does not pair with: the control
// that comes after it is taught by its own two events alone.
MidiEvent pair_breaker()
{
    return midi_event(0xF6, 0, 0);
}

// Takes the control's entry out of the map as the user would, so that the
// control is new again.
void forget(BenchFrame& frame, int channel, int note, bool fader)
{
    frame.select_grid_row(
        frame.document().get_midi_key(channel, note, fader ? MESSAGE_FADER : MESSAGE_PRESS));
    frame.delete_selected();
    frame.Update();
}

bool learned_as_new(const MapDocument& document, int channel, int note, bool fader)
{
    if ( document.midi_keys().size() != ENTRIES || !document.has_selected_entry() )
        return false;
    const MidiKey& learned = document.entry(document.selected_mkey());
    return learned.octave == channel && learned.note == note
           && (learned.midi_message == MESSAGE_FADER) == fader;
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

// One entry inserted into the map and shown, without learning's reading of
// events; BM_learn_new_control is the whole of learning a control.
void BM_insert_mkey_in_grid(benchmark::State& state)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    long paints = 0;

    int step = 0;
    for ( auto _ : state )
    {
        // Spread over the map: the cost of a row may depend on how many
        // follow it. The entry doubles one the map has.
        const int channel = (step * 7) % CHANNELS;
        const int note = (step * 37) % NOTES;
        ++step;

        const long paints_before = frame.paints;
        const Clock::time_point start = Clock::now();
        frame.document().insert_new_mkey(channel, note, MESSAGE_FADER);
        frame.Update();
        state.SetIterationTime(seconds_since(start));
        paints += frame.paints - paints_before;

        frame.undo();
        frame.Update();
    }

    if ( frame.grid->GetNumberRows() != static_cast<int>(ENTRIES) )
        state.SkipWithError("the grid did not return to the map's size");
    count_paints(state, paints);
}
BENCHMARK(BM_insert_mkey_in_grid)->Unit(benchmark::kMillisecond)->UseManualTime();

// The event that completes a new control's pair, wherever in the map the
// control sorts; the entry is taken out of the map first, unmeasured.
void BM_learn_new_control(benchmark::State& state)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    long paints = 0;

    int step = 0;
    for ( auto _ : state )
    {
        const int channel = (step * 7) % CHANNELS;
        const int note = (step * 37) % NOTES;
        const bool fader = step % 2 == 1;
        ++step;
        forget(frame, channel, note, fader);
        const std::vector<MidiEvent> events = teaching(channel, note, fader);
        frame.process_midi_event(pair_breaker());
        frame.process_midi_event(events[0]);

        const long paints_before = frame.paints;
        const Clock::time_point start = Clock::now();
        frame.process_midi_event(events[1]);
        frame.Update();
        state.SetIterationTime(seconds_since(start));
        paints += frame.paints - paints_before;

        if ( !learned_as_new(frame.document(), channel, note, fader) )
        {
            state.SkipWithError("the control was not learned as a new entry");
            break;
        }
    }
    count_paints(state, paints);
}
BENCHMARK(BM_learn_new_control)->Unit(benchmark::kMillisecond)->UseManualTime();

// A new control taught by its two events where it sorts first, in the middle
// or last of the large map, painted, and what deleting, undoing and redoing
// its entry there cost; `unpainted_ms` is the learning before the paint. The
// entry is deleted from the map first, so that the control is new and
// learning it makes the map whole again. Deleting it selects its neighbour, of
// the other kind, and the panel beside the grid changes when the control is
// learned; `after_same_kind` selects first a control that shows the key panel
// as the learned one will, so that only the row's place differs.
void BM_learn_new_control_at(benchmark::State& state, int channel, int note, bool fader,
                             bool after_same_kind)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    const int row = frame.document().get_midi_key(channel, note,
                                                  fader ? MESSAGE_FADER : MESSAGE_PRESS);
    const std::vector<MidiEvent> events = teaching(channel, note, fader);

    // Learning's own work, before the grid is painted.
    double unpainted_seconds = 0;
    double delete_seconds = 0;
    double undo_seconds = 0;
    double redo_seconds = 0;
    const auto timed = [&frame](double& seconds, auto&& work)
    {
        const Clock::time_point start = Clock::now();
        work();
        frame.Update();
        seconds += seconds_since(start);
    };
    for ( auto _ : state )
    {
        timed(delete_seconds, [&] { forget(frame, channel, note, fader); });
        frame.process_midi_event(pair_breaker());
        if ( after_same_kind )
        {
            // A fader, or a button that detects its press as a learned one does.
            frame.select_grid_row(fader ? frame.document().get_midi_key(0, 1, MESSAGE_FADER)
                                        : frame.document().get_midi_key(0, 4, MESSAGE_PRESS));
            frame.Update();
        }

        const Clock::time_point start = Clock::now();
        for ( const MidiEvent& event : events )
            frame.process_midi_event(event);
        unpainted_seconds += seconds_since(start);
        frame.Update();
        state.SetIterationTime(seconds_since(start));

        if ( !learned_as_new(frame.document(), channel, note, fader)
             || frame.document().selected_mkey() != row )
        {
            state.SkipWithError("the control was not learned where it sorts");
            break;
        }
        timed(undo_seconds, [&] { frame.undo(); });
        timed(redo_seconds, [&] { frame.redo(); });
    }
    const auto mean_ms = [&state](double seconds)
    {
        return benchmark::Counter(1000 * seconds, benchmark::Counter::kAvgIterations);
    };
    state.counters["row"] = row;
    state.counters["unpainted_ms"] = mean_ms(unpainted_seconds);
    state.counters["delete_ms"] = mean_ms(delete_seconds);
    state.counters["undo_ms"] = mean_ms(undo_seconds);
    state.counters["redo_ms"] = mean_ms(redo_seconds);
}
BENCHMARK_CAPTURE(BM_learn_new_control_at, first_of_4096_entries_2_events, 0, 0, false, false)
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_learn_new_control_at, middle_of_4096_entries_2_events, CHANNELS / 2, 0, false,
                  false)
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_learn_new_control_at, last_of_4096_entries_2_events, CHANNELS - 1, NOTES - 1,
                  true, false)
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_learn_new_control_at, first_of_4096_entries_2_events_after_same_kind, 0, 0,
                  false, true)
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_learn_new_control_at, middle_of_4096_entries_2_events_after_same_kind,
                  CHANNELS / 2, 0, false, true)
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_learn_new_control_at, last_of_4096_entries_2_events_after_same_kind,
                  CHANNELS - 1, NOTES - 1, true, true)
    ->Unit(benchmark::kMillisecond)->UseManualTime();

// What the timer's reading of a burst came to.
struct BurstResult
{
    double lost = 0;
    // From the burst's end until the tick that read its last event ended.
    double end_to_last_ms = 0;
    double longest_tick_ms = 0;
    // Events read for each second the ticks took.
    double read_per_s = 0;
};

// Sends the events at `rate` a second into the window's input, or, with a
// rate of 0, has them all waiting at once and ticks again as soon as a tick
// ends; otherwise the timer ticks every 100 ms, or at once after a longer
// tick. The events are in the test's time, the ticks in real time, painting
// included.
BurstResult read_burst(LargeMapWindow& window, const std::vector<MidiEvent>& events, double rate)
{
    BenchFrame& frame = *window.frame;
    const int plug = window.midi.add_device("Controller", true);
    frame.refresh_midi_list();
    if ( rate > 0 )
        window.midi.burst(plug, events, rate);
    else
        window.midi.queue(plug, events);
    const double burst_end = rate > 0 ? 1000.0 * static_cast<double>(events.size() - 1) / rate : 0;

    BurstResult result;
    double tick_at = 0;
    double last_read = 0;
    double busy = 0;
    while ( window.midi.pending(plug) > 0 || window.midi.queued(plug) > 0 )
    {
        window.midi.advance(tick_at - window.midi.now());
        const Clock::time_point start = Clock::now();
        frame.tick();
        frame.Update();
        const double tick = 1000 * seconds_since(start);
        busy += tick;
        result.longest_tick_ms = std::max(result.longest_tick_ms, tick);
        last_read = tick_at + tick;
        tick_at = rate > 0 ? std::max(tick_at + 100, last_read) : last_read;
    }
    result.lost = static_cast<double>(window.midi.lost());
    result.end_to_last_ms = last_read - burst_end;
    result.read_per_s = 1000 * (static_cast<double>(events.size()) - result.lost) / busy;
    return result;
}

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

// The burst at 3,000 events a second into the large map, the even
// controllers' faders taken out of it first. Reports the events lost, the
// time from the burst's end until the tick that read its last event ended,
// and the longest tick, each the worst of the iterations. `old` reads as the
// program did before: ten events a tick, from an input with PortMidi's
// default buffer.
void BM_burst(benchmark::State& state, bool old)
{
    const std::vector<MidiEvent> events = controller_burst();

    BurstResult worst;
    for ( auto _ : state )
    {
        LargeMapWindow window;
        BenchFrame& frame = *window.frame;
        for ( int controller = 2; controller <= 16; controller += 2 )
            forget(frame, 0, controller, true);
        if ( old )
        {
            frame.input_pace.buffer_size = 0;
            frame.input_pace.reads_per_tick = 1;
        }
        const BurstResult result = read_burst(window, events, 3000);
        worst.lost = std::max(worst.lost, result.lost);
        worst.end_to_last_ms = std::max(worst.end_to_last_ms, result.end_to_last_ms);
        worst.longest_tick_ms = std::max(worst.longest_tick_ms, result.longest_tick_ms);
    }
    state.counters["events_lost"] = worst.lost;
    state.counters["end_to_last_ms"] = worst.end_to_last_ms;
    state.counters["longest_tick_ms"] = worst.longest_tick_ms;
}
BENCHMARK_CAPTURE(BM_burst, ten_a_tick_256_buffer, true)
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_burst, all_waiting_4096_buffer, false)
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new user's first session: 8,192 messages teaching a button on every note
// of every channel, the last note first so that each sorts first, then a
// fader on each, which sorts just after its button. A new map's own entry is
// the first of them, so the session ends with 4,096 entries after 4,095 steps.
std::vector<MidiEvent> learning_trace()
{
    std::vector<MidiEvent> events;
    for ( int channel = CHANNELS - 1; channel >= 0; --channel )
    {
        for ( int note = NOTES - 1; note >= 0; --note )
        {
            for ( const MidiEvent& event : teaching(channel, note, false) )
                events.push_back(event);
        }
    }
    for ( int channel = 0; channel < CHANNELS; ++channel )
    {
        for ( int note = 0; note < NOTES; ++note )
        {
            for ( const MidiEvent& event : teaching(channel, note, true) )
                events.push_back(event);
        }
    }
    return events;
}

// The trace read through the timer into a new map, sent at `rate` a second
// or, with 0, waiting whole at the input and read as fast as the window
// takes it. Reports the worst of the iterations.
void BM_learning_trace(benchmark::State& state, double rate)
{
    const std::vector<MidiEvent> events = learning_trace();

    BurstResult worst;
    worst.read_per_s = 1e12;
    for ( auto _ : state )
    {
        LargeMapWindow window(false);
        const BurstResult result = read_burst(window, events, rate);
        if ( result.lost == 0 && window.frame->document().size() != static_cast<int>(ENTRIES) )
        {
            state.SkipWithError("the trace did not teach the whole large map");
            break;
        }
        worst.lost = std::max(worst.lost, result.lost);
        worst.end_to_last_ms = std::max(worst.end_to_last_ms, result.end_to_last_ms);
        worst.longest_tick_ms = std::max(worst.longest_tick_ms, result.longest_tick_ms);
        worst.read_per_s = std::min(worst.read_per_s, result.read_per_s);
    }
    state.counters["events_lost"] = worst.lost;
    if ( rate > 0 )
        state.counters["end_to_last_ms"] = worst.end_to_last_ms;
    state.counters["longest_tick_ms"] = worst.longest_tick_ms;
    state.counters["read_per_s"] = worst.read_per_s;
}
BENCHMARK_CAPTURE(BM_learning_trace, 8192_events_to_4096_entries_at_3000_per_s, 3000)
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_learning_trace, 8192_events_to_4096_entries_as_fast_as_read, 0)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Undoing, then redoing, every step of the trace's session one at a time, as
// the Edit menu does, each painted; the time is the undoing's.
void BM_undo_learning_session(benchmark::State& state)
{
    LargeMapWindow window(false);
    BenchFrame& frame = *window.frame;
    read_burst(window, learning_trace(), 0);
    if ( frame.document().size() != static_cast<int>(ENTRIES) )
    {
        state.SkipWithError("the trace did not teach the whole large map");
        return;
    }

    // Every step one way, each painted; the seconds it took.
    const auto step_all = [&frame](bool undo, double& longest_ms)
    {
        const MapDocument& document = frame.document();
        const Clock::time_point start = Clock::now();
        while ( undo ? document.can_undo() : document.can_redo() )
        {
            const Clock::time_point one = Clock::now();
            if ( undo )
                frame.undo();
            else
                frame.redo();
            frame.Update();
            longest_ms = std::max(longest_ms, 1000 * seconds_since(one));
        }
        return seconds_since(start);
    };

    double longest_undo = 0;
    double longest_redo = 0;
    double redo_seconds = 0;
    for ( auto _ : state )
    {
        state.SetIterationTime(step_all(true, longest_undo));
        redo_seconds += step_all(false, longest_redo);
        if ( frame.grid->GetNumberRows() != static_cast<int>(ENTRIES) )
        {
            state.SkipWithError("redoing did not bring the map back");
            break;
        }
    }
    state.counters["longest_undo_ms"] = longest_undo;
    state.counters["redo_all_ms"] =
        benchmark::Counter(1000 * redo_seconds, benchmark::Counter::kAvgIterations);
    state.counters["longest_redo_ms"] = longest_redo;
}
BENCHMARK(BM_undo_learning_session)
    ->Name("BM_undo_learning_session/4096_entries_4095_steps")
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// What the window's paint costs apart from learning, to set against the
// figures above: the visible grid drawn again whole, as it is when a row is
// inserted above the others, and the selection moved between two rows, with
// the panel beside the grid changed or not. The large map's buttons detect
// their press in the four ways in turn, so that rows 0 and 8 are buttons
// alike, rows 0 and 2 buttons that differ and row 1 a fader.
void BM_repaint_grid(benchmark::State& state)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    const long paints_before = frame.paints;
    for ( auto _ : state )
    {
        frame.grid->Refresh();
        frame.Update();
    }
    count_paints(state, frame.paints - paints_before);
}
BENCHMARK(BM_repaint_grid)
    ->Name("BM_repaint_grid/4096_entries")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_select_between(benchmark::State& state, int one, int other)
{
    LargeMapWindow window;
    BenchFrame& frame = *window.frame;
    const long paints_before = frame.paints;
    int step = 0;
    for ( auto _ : state )
    {
        const int row = step++ % 2 == 0 ? other : one;
        frame.select_grid_row(row);
        frame.Update();
        if ( frame.document().selected_mkey() != row )
        {
            state.SkipWithError("the row was not selected");
            break;
        }
    }
    count_paints(state, frame.paints - paints_before);
}
BENCHMARK_CAPTURE(BM_select_between, buttons_alike_of_4096_entries, 0, 8)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_select_between, buttons_that_differ_of_4096_entries, 0, 2)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_select_between, button_and_fader_of_4096_entries, 0, 1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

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

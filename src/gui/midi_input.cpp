#include "gui/main_frame.h"
#include "gui/recovery_keeper.h"
#include "gui/text_conversion.h"
#include "platform/shutdown_signal.h"

#include <wx/choice.h>

namespace
{

constexpr int EVENTS_PER_TICK = 10;

// ALSA lists its loop-back port before any controller; listening to it at
// start-up would learn nothing.
bool is_loop_back(const wxString& name)
{
    return name.StartsWith("Midi Through");
}

// Position of the input to open after a refresh: the first that is not a
// loop-back port, or the first of all when there is no other.
int input_to_open(const std::vector<std::pair<int, wxString>>& inputs)
{
    for ( std::size_t i = 0; i < inputs.size(); ++i )
    {
        if ( !is_loop_back(inputs[i].second) )
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace

void MainFrame::release_midi_input()
{
    if ( midi_input )
        midi.close(std::move(midi_input));
    midi_input.reset();
    // A problem belongs to the input it came from.
    m_midi_problem.clear();
}

void MainFrame::reset_midi()
{
    release_midi_input();
    midi.terminate();
    midi.initialize();
}

std::vector<std::pair<int, wxString>> MainFrame::get_midi_devices_info()
{
    reset_midi();

    std::vector<std::pair<int, wxString>> inputs;
    const int count = midi.count_devices();
    for ( int id = 0; id < count; ++id )
    {
        MidiDevice::Info info;
        if ( midi.describe(id, info) && info.input )
            inputs.emplace_back(id, from_8bit(info.name));
    }
    return inputs;
}

void MainFrame::refresh_midi_list()
{
    midi_info = get_midi_devices_info();

    midi_choices->Clear();
    midi_choices->SetColumns(2);
    if ( !midi_info.empty() )
    {
        midi_choices->Enable();
        for ( const auto& device : midi_info )
            midi_choices->Append(device.second);
        midi_choices->SetSelection(input_to_open(midi_info));
        select_midi_input();
    }
    else
    {
        midi_choices->Append("No midi");
        midi_choices->Disable();
        midi_choices->SetSelection(0);
    }
    Layout();
}

void MainFrame::select_midi_input()
{
    release_midi_input();
    if ( !midi_choices->IsEnabled() )
        return;

    const int selection = midi_choices->GetSelection();
    if ( selection >= 0 && selection < static_cast<int>(midi_info.size()) )
    {
        std::string problem;
        midi_input = midi.open_input(midi_info[selection].first, problem);
        if ( !midi_input )
            report_midi_problem(from_8bit(problem));
    }
}

void MainFrame::report_midi_problem(const wxString& problem)
{
    m_midi_problem = problem;
}

void MainFrame::poll_midi_input()
{
    if ( !midi_input )
        return;
    const int waiting = midi.poll(*midi_input);
    if ( waiting < 0 )
        report_midi_problem(from_8bit(midi.error_text(waiting)));
    if ( waiting <= 0 )
        return;

    MidiEvent events[EVENTS_PER_TICK];
    const int count = midi.read(*midi_input, events, EVENTS_PER_TICK);
    // A negative count is an error (an unplugged device, a buffer overflow);
    // this tick then reads nothing more.
    if ( count < 0 )
        report_midi_problem(from_8bit(midi.error_text(count)));
    for ( int i = 0; i < count; ++i )
        process_midi_event(events[i]);
}

void MainFrame::OnChoiceMidiDevice(wxCommandEvent& event)
{
    select_midi_input();
    event.Skip();
}

void MainFrame::OnMenuSelectRefreshMidi(wxCommandEvent& event)
{
    refresh_midi_list();
    event.Skip();
}

void MainFrame::OnTimer(wxTimerEvent& event)
{
    m_recovery->shut_down_if_asked(shutdown_signal());
    poll_midi_input();
    event.Skip();
}

#include "gui/main_frame.h"
#include "gui/recovery_keeper.h"

#include "core/midi_text.h"
#include "gui/text_conversion.h"
#include "gui/translations.h"
#include "platform/shutdown_signal.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <algorithm>

namespace
{

// About every 2 s, as the timer ticks every 100 ms.
constexpr int DEVICE_CHECK_TICKS = 20;

using Inputs = std::vector<std::pair<int, wxString>>;

// ALSA lists its loop-back port before any controller; listening to it at
// start-up would learn nothing.
bool is_loop_back(const wxString& name)
{
    return name.StartsWith("Midi Through");
}

// Position of the input to open after a refresh: the first that is not a
// loop-back port, or the first of all when there is no other.
int input_to_open(const Inputs& inputs)
{
    for ( std::size_t i = 0; i < inputs.size(); ++i )
    {
        if ( !is_loop_back(inputs[i].second) )
            return static_cast<int>(i);
    }
    return 0;
}

// How many inputs before `position` have its name.
int occurrence_at(const Inputs& inputs, int position)
{
    return static_cast<int>(std::count_if(
        inputs.begin(), inputs.begin() + position,
        [&](const std::pair<int, wxString>& input) { return input.second == inputs[position].second; }));
}

// The position of the `occurrence`-th input named `name`, or -1.
int find_input(const Inputs& inputs, const wxString& name, int occurrence)
{
    for ( std::size_t i = 0; i < inputs.size(); ++i )
    {
        if ( inputs[i].second == name && occurrence-- == 0 )
            return static_cast<int>(i);
    }
    return -1;
}

// The inputs of `now` that `before` did not list, by name and occurrence.
Inputs plugged_in(const Inputs& before, const Inputs& now)
{
    Inputs added;
    for ( std::size_t i = 0; i < now.size(); ++i )
    {
        if ( find_input(before, now[i].second, occurrence_at(now, static_cast<int>(i))) < 0 )
            added.push_back(now[i]);
    }
    return added;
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

bool MainFrame::show_inputs(int selection, const wxString& gone)
{
    std::vector<wxString> shown;
    for ( unsigned i = 0; i < midi_choices->GetCount(); ++i )
        shown.push_back(midi_choices->GetString(i));
    std::vector<wxString> names;
    for ( const auto& device : midi_info )
        names.push_back(device.second);
    // A choice with nothing chosen shows nothing at all, not even the
    // inputs that remain.
    if ( !gone.empty() && !midi_info.empty() )
    {
        // TRANSLATORS: an input's name, while it is unplugged.
        names.push_back(format_translated(_("%s (unplugged)"), {gone}));
        selection = static_cast<int>(names.size()) - 1;
    }

    // Filling the list again would close it under a user who has it open.
    bool changed = false;
    if ( midi_info.empty() )
    {
        changed = shown != std::vector<wxString>{_("No midi")} || midi_choices->IsEnabled();
        if ( changed )
        {
            midi_choices->Clear();
            midi_choices->SetColumns(2);
            midi_choices->Append(_("No midi"));
            midi_choices->Disable();
        }
        midi_choices->SetSelection(0);
        return changed;
    }
    changed = shown != names || !midi_choices->IsEnabled();
    if ( changed )
    {
        midi_choices->Clear();
        midi_choices->SetColumns(2);
        midi_choices->Enable();
        for ( const wxString& name : names )
            midi_choices->Append(name);
    }
    midi_choices->SetSelection(selection);
    return changed;
}

void MainFrame::refresh_midi_list()
{
    m_system_inputs = midi.system_inputs();
    midi_info = get_midi_devices_info();
    m_wanted.reset();
    m_wanted_missing = false;
    m_activity = Activity();

    const int position = midi_info.empty() ? -1 : input_to_open(midi_info);
    show_inputs(position < 0 ? 0 : position);
    if ( position >= 0 )
    {
        m_wanted = wanted_at(position, true);
        open_input_at(position);
    }
    show_activity();
    Layout();
}

void MainFrame::select_midi_input()
{
    release_midi_input();
    if ( !midi_choices->IsEnabled() )
        return;

    // The item of an input that was unplugged, after the inputs, opens
    // nothing.
    const int selection = midi_choices->GetSelection();
    if ( selection >= 0 && selection < static_cast<int>(midi_info.size()) )
    {
        m_wanted = wanted_at(selection, false);
        m_wanted_missing = false;
        open_input_at(selection);
        // The unplugged input is no longer the one waited for.
        show_inputs(selection);
    }
    show_activity();
}

MainFrame::WantedInput MainFrame::wanted_at(int position, bool automatic) const
{
    WantedInput wanted;
    wanted.name = midi_info[position].second;
    wanted.occurrence = occurrence_at(midi_info, position);
    wanted.automatic = automatic;
    return wanted;
}

int MainFrame::wanted_position() const
{
    return m_wanted ? find_input(midi_info, m_wanted->name, m_wanted->occurrence) : -1;
}

void MainFrame::open_input_at(int position)
{
    release_midi_input();
    m_activity = Activity();
    m_last_event.set = false;
    m_activity.input = midi_info[position].second;

    std::string problem;
    midi_input = midi.open_input(midi_info[position].first, input_pace.buffer_size, problem);
    if ( midi_input )
    {
        m_activity.state = Activity::State::Open;
        return;
    }
    report_midi_problem(from_8bit(problem));
    m_activity.state = Activity::State::CannotOpen;
}

void MainFrame::report_midi_problem(const wxString& problem)
{
    m_midi_problem = problem;
}

void MainFrame::input_failed(const wxString& problem)
{
    // The device is likely gone (unplugged); the input is released and the
    // device check opens it again once it is listed again.
    release_midi_input();
    report_midi_problem(problem);
    m_activity.state = Activity::State::Failed;
}

void MainFrame::poll_midi_input()
{
    if ( !midi_input )
        return;

    // Reads go on until one returns less than it asked for (see MidiDevice
    // on why nothing asks whether events wait).
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    MidiEvent events[READ_SIZE];
    for ( int reads = 1;; ++reads )
    {
        const int count = midi.read(*midi_input, events, READ_SIZE);
        if ( count == MidiDevice::BUFFER_OVERFLOW )
        {
            ++m_activity.overflows;
        }
        else if ( count < 0 )
        {
            input_failed(from_8bit(midi.error_text(count)));
            return;
        }
        else
        {
            for ( int i = 0; i < count; ++i )
                process_midi_event(events[i]);
            if ( count < READ_SIZE )
                return;
        }
        if ( reads >= input_pace.reads_per_tick || Clock::now() - start >= input_pace.budget )
            return;
    }
}

void MainFrame::follow_devices()
{
    if ( first_activation )
        return;

    const std::optional<std::string> listed = midi.system_inputs();
    const bool changed = listed != m_system_inputs;
    m_system_inputs = listed;
    if ( midi_input )
    {
        // A rescan closes the input: only a change of the list is worth it.
        if ( !listed || !changed )
            return;
    }
    else if ( listed && !changed && (!m_wanted || m_wanted_missing) )
    {
        // Nothing to open, and nothing plugged in or out.
        return;
    }
    rescan_inputs();
}

void MainFrame::rescan_inputs()
{
    // The rescan closes the input; what waits there is read first.
    poll_midi_input();
    take_last_event();
    const Activity before_rescan = m_activity;

    const Inputs before = midi_info;
    midi_info = get_midi_devices_info();

    int position = wanted_position();
    const Inputs added = plugged_in(before, midi_info);
    const bool wanted_gives_way = m_wanted && m_wanted->automatic && is_loop_back(m_wanted->name);
    if ( (position < 0 || wanted_gives_way) && !added.empty() )
    {
        // A controller plugged in while none was open, or while only a
        // loop-back port was open for want of one.
        const int candidate = input_to_open(added);
        if ( position < 0 || !is_loop_back(added[candidate].second) )
        {
            position = static_cast<int>(
                std::find(midi_info.begin(), midi_info.end(), added[candidate]) - midi_info.begin());
            m_wanted = wanted_at(position, true);
        }
    }

    const bool relisted = show_inputs(position, position < 0 && m_wanted ? m_wanted->name
                                                                          : wxString());
    if ( position >= 0 )
    {
        m_wanted_missing = false;
        open_input_at(position);
        // The same input found again goes on where it was.
        if ( midi_input && before_rescan.state == Activity::State::Open
             && before_rescan.input == m_activity.input )
        {
            m_activity.last_message = before_rescan.last_message;
            m_activity.overflows = before_rescan.overflows;
        }
    }
    else if ( m_wanted )
    {
        m_wanted_missing = true;
        m_activity.state = Activity::State::Unplugged;
        m_activity.input = m_wanted->name;
    }
    else
    {
        m_activity = Activity();
    }
    if ( relisted )
        Layout();
}

wxString MainFrame::activity() const
{
    // What the user is doing comes before what the input does.
    if ( m_pass )
        return wxString::FromUTF8(m_pass->status());
    if ( !m_report.empty() )
        return wxString::FromUTF8(m_report);

    const wxString& name = m_activity.input;
    switch ( m_activity.state )
    {
    case Activity::State::NoInput:
        // Without the system's MIDI layer, plugging in would not help.
        if ( !midi.system_problem().empty() )
        {
            // TRANSLATORS: the reason the system gives follows.
            return wxString::Format(_("No MIDI input: %s"), from_8bit(midi.system_problem()));
        }
        // TRANSLATORS: "Refresh Midi" is the menu item of that name.
        return _("No MIDI input: plug in a controller (or choose Refresh Midi)");
    case Activity::State::CannotOpen:
        // TRANSLATORS: the input's name, then the reason the system gives.
        return wxString::Format(_("Cannot open %s: %s"), name, m_midi_problem);
    case Activity::State::Failed:
        return wxString::Format(_("%s stopped: %s; it is opened again when it comes back"), name,
                                m_midi_problem);
    case Activity::State::Unplugged:
        return wxString::Format(_("%s was unplugged; it is opened again when it comes back"), name);
    case Activity::State::Open:
        break;
    }
    if ( m_activity.last_message.empty() )
        return wxString::Format(_("Nothing received yet from %s"), name);
    // The count before the message, which the line may cut short.
    if ( m_activity.overflows > 0 )
    {
        const int times = m_activity.overflows;
        // TRANSLATORS: the input's name, how often its buffer was full, then
        // what its last message did.
        return format_translated(wxPLURAL("%1$s, messages lost: buffer full %2$d time: %3$s",
                                          "%1$s, messages lost: buffer full %2$d times: %3$s", times),
                                 {name, wxString::Format("%d", times), m_activity.last_message});
    }
    // TRANSLATORS: the input's name, then what its last message did.
    return wxString::Format(_("%s: %s"), name, m_activity.last_message);
}

void MainFrame::take_last_event()
{
    if ( !m_last_event.set )
        return;
    m_activity.last_message = wxString::FromUTF8(
        describe_learning(m_last_event.event, m_last_event.learned, m_last_event.entry));
    m_last_event.set = false;
    // A message after a command's result, or after a pass ended, is shown
    // as learning shows it.
    m_report.clear();
    if ( m_pass && !m_pass->running() )
    {
        // The summary of a series that ended on this message stays until
        // the next.
        if ( m_pass_ended_by_touch )
            m_pass_ended_by_touch = false;
        else
            m_pass.reset();
    }
}

void MainFrame::show_activity()
{
    take_last_event();
    // A pass the map's history left behind (an undo, another map) ends
    // without a summary.
    if ( m_pass && !m_pass->running() && !m_pass->finished() )
        m_pass.reset();
    // At most once a tick, and only when it says something new: the line's
    // text is its accessible name, which screen readers hear of.
    const wxString text = activity();
    if ( activity_text->GetLabelText() == text )
        return;
    // Device names may hold "&", which is not a mnemonic here.
    activity_text->SetLabelText(text);
    activity_text->SetToolTip(text);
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
    // Learning many events changes the grid once, at the end of the tick.
    begin_view_batch();
    poll_midi_input();
    if ( ++m_ticks % DEVICE_CHECK_TICKS == 0 )
        follow_devices();
    end_view_batch();
    show_activity();
    event.Skip();
}

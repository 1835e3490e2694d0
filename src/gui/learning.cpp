#include "gui/main_frame.h"

#include "core/learning.h"
#include "core/translate.h"

#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <iostream>

void MainFrame::process_midi_event(const MidiEvent& event)
{
    // A device's bytes cannot fail validation for channel and kind, but a
    // stray data byte can exceed 127; such an event is dropped silently, as
    // the timer must never open a box.
    const Learned learned = learn_event(m_document, previo_midi_key, event);
    if ( learned.classification.outcome == Classification::Outcome::NotProcessable )
        std::cout << "NOT PROCESSABLE MIDI MESSAGE " << format_raw_event(event) << std::endl;
    pass_touched(learned.use);

    // The activity line describes only a tick's last message, once the tick
    // ends; the entry it used stays in the map until then.
    m_last_event.set = true;
    m_last_event.event = event;
    m_last_event.learned = learned;
    m_last_event.entry = learned.use.outcome == KeyUse::Outcome::Invalid
                             ? nullptr
                             : m_document.midi_keys()[learned.use.row].get();
    if ( !m_pending.batching )
        show_activity();
}

bool MainFrame::is_valid_midi_key(int channel, int note, int midi_message,
                                  bool report_invalid) const
{
    const char* const problem = MapDocument::key_problem(channel, note, midi_message);
    if ( !problem )
        return true;

    if ( report_invalid )
    {
        wxMessageBox(wxString::FromUTF8(translate(problem)), _("ERROR"), wxOK | wxICON_INFORMATION,
                     const_cast<MainFrame*>(this));
    }
    return false;
}

void MainFrame::new_midi_key_used(int channel, int note, int midi_message, bool report_invalid)
{
    if ( is_valid_midi_key(channel, note, midi_message, report_invalid) )
    {
        // The key simulation counts as a touch of Assign in Sequence.
        pass_touched(m_document.new_midi_key_used(channel, note, midi_message));
        if ( m_pass )
            show_activity();
    }
}

int MainFrame::get_midi_key(int channel, int note, int midi_message) const
{
    return m_document.get_midi_key(channel, note, midi_message);
}

void MainFrame::insert_new_mkey(int channel, int note, int midi_message)
{
    m_document.insert_new_mkey(channel, note, midi_message);
}

std::unique_ptr<MidiKey> MainFrame::new_mkey(int channel, int note, int midi_message) const
{
    return ::new_mkey(channel, note, midi_message);
}

void MainFrame::order_midi_keys()
{
    m_document.order_midi_keys();
}

#include "gui/main_frame.h"

#include "core/actions.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>

#include <iostream>

void MainFrame::process_midi_event(const MidiEvent& event)
{
    const Classification result = classify_event(event, previo_midi_key);
    switch ( result.outcome )
    {
        case Classification::Outcome::Nothing:
            break;
        case Classification::Outcome::NotProcessable:
            std::cout << "NOT PROCESSABLE MIDI MESSAGE " << format_raw_event(event) << std::endl;
            break;
        case Classification::Outcome::KeyUse:
            // A device's bytes cannot fail validation for channel and kind,
            // but a stray data byte can exceed 127; such an event is dropped
            // silently, as the timer must never open a box.
            new_midi_key_used(result.channel, result.note, result.message_kind, false);
            break;
    }
}

bool MainFrame::is_valid_midi_key(int channel, int note, int midi_message,
                                  bool report_invalid) const
{
    const char* problem = nullptr;
    if ( channel < 0 || channel > 15 )
        problem = "Error midi channel must be between 0-15 ";
    else if ( note < 0 || note > 127 )
        problem = "Error midi note must be between 0-127 ";
    else if ( midi_message < 0 || midi_message > MESSAGE_ENCODER )
        problem = "Error data error ";

    if ( !problem )
        return true;

    if ( report_invalid )
    {
        wxMessageBox(problem, "ERROR", wxOK | wxICON_INFORMATION,
                     const_cast<MainFrame*>(this));
    }
    return false;
}

void MainFrame::new_midi_key_used(int channel, int note, int midi_message, bool report_invalid)
{
    if ( !is_valid_midi_key(channel, note, midi_message, report_invalid) )
        return;

    const int index = get_midi_key(channel, note, midi_message);
    if ( index >= 0 )
        select_grid_row(index);
    else
        insert_new_mkey(channel, note, midi_message);
}

int MainFrame::get_midi_key(int channel, int note, int midi_message) const
{
    for ( std::size_t i = 0; i < midi_keys.size(); ++i )
    {
        if ( midi_keys[i]->is_equivalent(channel, note, midi_message) )
            return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<MidiKey> MainFrame::new_mkey(int channel, int note, int midi_message) const
{
    auto entry = std::make_unique<MidiKey>(AttributeMap());
    entry->octave = channel;
    entry->note = note;
    entry->midi_message = midi_message;
    if ( midi_message == MESSAGE_FADER )
    {
        entry->object_type = MIDI_FADER;
        entry->action = FADER_ACTIONS.at(0);
    }
    return entry;
}

void MainFrame::order_midi_keys()
{
    ::order_midi_keys(midi_keys);
}

void MainFrame::insert_new_mkey(int channel, int note, int midi_message)
{
    // A message kind changed from the radio box can leave the list out of
    // order; sorting then moves other entries too, and one inserted row
    // would no longer keep row i showing entry i.
    const bool was_sorted = midi_keys_in_order(midi_keys);

    const MidiKey* const entry = midi_keys.emplace_back(new_mkey(channel, note, midi_message)).get();
    order_midi_keys();

    const int row = find_entry(entry);
    if ( !was_sorted )
    {
        grid->InsertRows(row, 1);
        refill_grid_rows();
        fit_grid();
    }
    else
    {
        insert_mkey_in_grid(row, *entry);
    }
    select_grid_row(row);
}

#include "app/main_frame.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

namespace
{

const char* const NOTE_NAMES[] = {"C", "C#", "D", "D#", "E", "F",
                                  "F#", "G", "G#", "A", "A#", "B"};

} // namespace

bool MainFrame::has_selected_entry() const
{
    return selected_mkey >= 0 && selected_mkey < static_cast<int>(midi_keys.size());
}

void MainFrame::select_grid_row(int row, bool scroll)
{
    if ( row < 0 || row >= static_cast<int>(midi_keys.size()) )
        return;

    grid->SelectRow(row);
    if ( scroll )
        grid->MakeCellVisible(row, 0);
    selected_mkey = row;
    set_key_panel();
}

void MainFrame::set_key_panel()
{
    if ( !has_selected_entry() )
        return;

    const MidiKey& entry = *midi_keys[selected_mkey];
    midi_octave_text->SetLabel(wxString::Format("%d", entry.octave));
    note_text->SetLabel(wxString::Format("%d", entry.note));
    note_name_text->SetLabel(note_name(entry.note));
    action_text->SetLabel(wxString::FromUTF8(entry.action));

    if ( entry.object_type == MIDI_BUTTON )
    {
        empty_panel->Hide();
        // A change-mode button has no choice of its own; the box is left
        // where it was rather than changing the entry by showing it.
        if ( entry.midi_message >= 0
             && entry.midi_message < static_cast<int>(radio_box_midi_message->GetCount()) )
        {
            radio_box_midi_message->SetSelection(entry.midi_message);
        }
        button_panel->Show();
    }
    else
    {
        button_panel->Hide();
        empty_panel->Show();
    }

    button_set_action->Enable(entry.object_type != MIDI_ENCODER);
    Layout();
}

wxString MainFrame::note_name(int note)
{
    // C++ division truncates toward zero; the remainder is made non-negative.
    const int octave = note / 12 - 1;
    const int pitch = ((note % 12) + 12) % 12;
    return wxString::Format("%d/%s", octave, NOTE_NAMES[pitch]);
}

void MainFrame::OnGridClick(wxGridEvent& event)
{
    select_grid_row(event.GetRow());
    event.Skip();
}

void MainFrame::OnGridSelectCell(wxGridEvent& event)
{
    select_grid_row(event.GetRow());
    event.Skip();
}

void MainFrame::OnButtonClickDelete(wxCommandEvent& event)
{
    if ( grid->GetNumberRows() > 1 && has_selected_entry() )
    {
        const int i = selected_mkey;
        grid_sizing.remove_row(i);
        // Deleting moves the grid's current cell, and the select-cell
        // notification that follows selects a row while the grid is still
        // being redimensioned; with no selection left to clear, that is safe.
        grid->ClearSelection();
        grid->DeleteRows(i, 1);
        midi_keys.erase(midi_keys.begin() + i);

        const int rows = static_cast<int>(midi_keys.size());
        selected_mkey = i == rows ? i - 1 : i;
        select_grid_row(selected_mkey, false);
    }
    event.Skip();
}

void MainFrame::OnRadioBoxMidiMessageType(wxCommandEvent& event)
{
    if ( has_selected_entry() )
        midi_keys[selected_mkey]->set_midi_message(radio_box_midi_message->GetSelection());
    event.Skip();
}

#include "app/main_frame.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{

const char* const NOTE_NAMES[] = {"C", "C#", "D", "D#", "E", "F",
                                  "F#", "G", "G#", "A", "A#", "B"};

// Sets a flag for the life of a scope and restores it, also when nested.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_before; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

} // namespace

bool MainFrame::has_selected_entry() const
{
    return selected_mkey >= 0 && selected_mkey < static_cast<int>(midi_keys.size());
}

void MainFrame::select_grid_row(int row, bool scroll)
{
    select_row(row, scroll, true);
}

void MainFrame::select_row(int row, bool scroll, bool move_cursor)
{
    if ( row < 0 || row >= static_cast<int>(midi_keys.size()) )
        return;

    {
        FlagScope scope(changing_grid);
        grid->SelectRow(row);
        if ( move_cursor && row < grid->GetNumberRows() && grid->GetGridCursorRow() != row )
            grid->SetGridCursor(row, std::max(grid->GetGridCursorCol(), 0));
        if ( scroll )
            grid->MakeCellVisible(row, 0);
    }
    selected_mkey = row;
    set_key_panel();
}

void MainFrame::keep_one_selected_row()
{
    if ( changing_grid )
        return;

    FlagScope scope(changing_grid);
    if ( selected_mkey < 0 || selected_mkey >= grid->GetNumberRows() )
    {
        grid->ClearSelection();
        return;
    }
    const wxArrayInt rows = grid->GetSelectedRows();
    if ( rows.size() != 1 || rows[0] != selected_mkey )
        grid->SelectRow(selected_mkey);
}

void MainFrame::set_key_panel()
{
    if ( !has_selected_entry() )
        return;

    const MidiKey& entry = *midi_keys[selected_mkey];
    midi_octave_text->SetLabel(wxString::Format("%d", entry.octave));
    note_text->SetLabel(wxString::Format("%d", entry.note));
    note_name_text->SetLabel(note_name(entry.note));
    const wxString action = wxString::FromUTF8(entry.action);
    action_text->SetLabel(action);
    action_text->SetToolTip(action);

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
    // The grid moves its cursor itself once this returns.
    if ( !changing_grid )
        select_row(event.GetRow(), true, false);
    event.Skip();
}

void MainFrame::OnGridLabelLeftClick(wxGridEvent& event)
{
    // A plain click on a row label selects through the cursor the grid
    // moves; with Shift or Ctrl the grid leaves the cursor, so the row is
    // selected here, as a click on one of its cells would.
    if ( event.GetRow() >= 0 && event.GetCol() < 0 )
        select_grid_row(event.GetRow(), false);
    event.Skip();
}

void MainFrame::OnGridRangeSelecting(wxGridRangeSelectEvent& event)
{
    keep_one_selected_row();
    event.Skip();
}

void MainFrame::OnGridRangeSelected(wxGridRangeSelectEvent& event)
{
    keep_one_selected_row();
    event.Skip();
}

void MainFrame::OnButtonClickDelete(wxCommandEvent& event)
{
    if ( grid->GetNumberRows() > 1 && has_selected_entry() )
    {
        const int i = selected_mkey;
        grid_sizing.remove_row(i);
        {
            // Deleting the last row moves the grid's cursor, and the
            // select-cell notification would select and scroll to a row of
            // a list not yet shortened.
            FlagScope scope(changing_grid);
            grid->DeleteRows(i, 1);
        }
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

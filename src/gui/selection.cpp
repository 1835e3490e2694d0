#include "gui/main_frame.h"

#include "core/midi_text.h"
#include "gui/flag_scope.h"
#include "gui/translations.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <algorithm>
#include <vector>

namespace
{

// Gives the focus to the window, or to its first (or last) descendant that
// takes it from the keyboard.
bool focus_first_in(wxWindow& window, bool forward)
{
    if ( !window.IsShown() || !window.IsEnabled() )
        return false;
    const wxWindowList& children = window.GetChildren();
    if ( children.empty() )
    {
        // An empty panel holds a place in the layout; it says it takes the
        // focus, as panels do, but has nothing to show it on.
        if ( !window.AcceptsFocusFromKeyboard() || dynamic_cast<wxPanel*>(&window) )
            return false;
        window.SetFocusFromKbd();
        return true;
    }
    if ( forward )
        return std::any_of(children.begin(), children.end(),
                           [](wxWindow* child) { return focus_first_in(*child, true); });
    return std::any_of(children.rbegin(), children.rend(),
                       [](wxWindow* child) { return focus_first_in(*child, false); });
}

} // namespace

void MainFrame::select_grid_row(int row, bool scroll)
{
    select_row(row, scroll, true);
}

void MainFrame::select_row(int row, bool scroll, bool move_cursor)
{
    if ( m_document.select(row) )
        show_selection(scroll, move_cursor);
}

void MainFrame::show_selection(bool scroll, bool move_cursor)
{
    if ( !m_document.has_selected_entry() )
        return;

    const int row = m_document.selected_mkey();
    {
        FlagScope scope(changing_grid);
        grid->SelectRow(row);
        if ( move_cursor && row < grid->GetNumberRows() && grid->GetGridCursorRow() != row )
            grid->SetGridCursor(row, std::max(grid->GetGridCursorCol(), 0));
        if ( scroll )
            grid->MakeCellVisible(row, 0);
    }
    set_key_panel();
    show_selected_count();
}

void MainFrame::follow_grid_cursor(int row)
{
    if ( m_document.select(row) )
        set_key_panel();
    show_selected_count();
}

std::vector<int> MainFrame::selected_rows() const
{
    std::vector<int> rows;
    for ( const int row : grid->GetSelectedRows() )
    {
        if ( row >= 0 && row < m_document.size() )
            rows.push_back(row);
    }
    if ( rows.empty() && m_document.has_selected_entry() )
        rows.push_back(m_document.selected_mkey());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainFrame::show_selected_count()
{
    const int count = static_cast<int>(grid->GetSelectedRows().size());
    const wxString text =
        count > 1 ? wxString::Format(wxPLURAL("%d selected", "%d selected", count), count)
                  : wxString();
    if ( selected_count_text->GetLabelText() != text )
    {
        selected_count_text->SetLabelText(text);
        key_panel->Layout();
    }
}

void MainFrame::set_key_panel()
{
    if ( !m_document.has_selected_entry() )
        return;

    const MidiKey& entry = m_document.entry(m_document.selected_mkey());
    midi_octave_text->SetLabel(wxString::Format("%d", entry.octave));
    note_text->SetLabel(wxString::Format("%d", entry.note));
    note_name_text->SetLabel(note_name(entry.note));
    const wxString action = wxString::FromUTF8(entry.action);
    action_text->SetLabel(action);
    action_text->SetToolTip(action);
    // Several controls may rightly run one action; saying where else it
    // runs lets the user see a default action left on many of them.
    const wxString shared = shared_action_rows();
    const wxString also = shared.empty() ? wxString() : format_translated(_("Also on %s"), {shared});
    shared_action_text->SetLabelText(also);
    shared_action_text->SetToolTip(also);

    if ( entry.object_type == MIDI_BUTTON )
    {
        empty_panel->Hide();
        // A change-mode button has no choice of its own; the box is left
        // where it was rather than changing the entry by showing it.
        if ( entry.midi_message >= 0
             && entry.midi_message < static_cast<int>(radio_box_midi_message->GetCount()) )
        {
            radio_box_midi_message->SetSelection(entry.midi_message);
            // The focus stays on the choice it was on, where Space would
            // set a style the user did not mean; it goes to the checked one.
            if ( wxWindow::FindFocus() == radio_box_midi_message )
                radio_box_midi_message->SetFocus();
        }
        button_panel->Show();
    }
    else
    {
        button_panel->Hide();
        empty_panel->Show();
    }

    button_set_action->Enable(entry.object_type != MIDI_ENCODER);
    // The frame lays out only the windows whose size changes.
    if ( kind_panel )
        kind_panel->Layout();
    Layout();
    describe_selection();
}

wxString MainFrame::note_name(int note)
{
    return wxString::FromUTF8(::note_name(note));
}

void MainFrame::grid_toggles_selection()
{
    // The grid's notification of the cursor it then moves does not say that
    // Ctrl was held; the flag lasts while the click is handled.
    m_grid_toggling = true;
    CallAfter([this] { m_grid_toggling = false; });
}

void MainFrame::OnGridClick(wxGridEvent& event)
{
    // With Shift the grid extends its selection and leaves the cursor, whose
    // row the key panel goes on showing; with Ctrl it toggles the row's.
    if ( event.ControlDown() )
        grid_toggles_selection();
    else if ( !event.ShiftDown() )
        select_grid_row(event.GetRow());
    event.Skip();
}

void MainFrame::OnGridSelectCell(wxGridEvent& event)
{
    // The grid moves its cursor itself once this returns.
    if ( !changing_grid )
    {
        if ( m_grid_toggling )
            follow_grid_cursor(event.GetRow());
        else
            select_row(event.GetRow(), true, false);
    }
    event.Skip();
}

void MainFrame::OnGridLabelLeftClick(wxGridEvent& event)
{
    // A plain click on a row label selects through the cursor the grid
    // moves; Shift and Ctrl act as on a cell.
    if ( event.GetRow() >= 0 && event.GetCol() < 0 && event.ControlDown() )
        grid_toggles_selection();
    event.Skip();
}

void MainFrame::OnGridRangeSelecting(wxGridRangeSelectEvent& event)
{
    show_selected_count();
    event.Skip();
}

void MainFrame::OnGridRangeSelected(wxGridRangeSelectEvent& event)
{
    // Raised before the grid has changed its selection: counted once it has.
    CallAfter([this] { show_selected_count(); });
    event.Skip();
}

void MainFrame::OnButtonClickDelete(wxCommandEvent& event)
{
    const std::vector<int> rows = selected_rows();
    if ( rows.size() > 1 )
        report(deleted_rows_text(m_document.delete_rows(rows), static_cast<int>(rows.size())));
    else
        m_document.delete_selected();
    event.Skip();
}

void MainFrame::move_focus_from_grid(bool forward)
{
    // The toolkit's traversal starts from the window that has the focus,
    // the grid's inner window, which the panel around the grid does not
    // know as its child; so the next window is looked for here.
    const wxWindowList& children = grid->GetParent()->GetChildren();
    std::vector<wxWindow*> order(children.begin(), children.end());
    if ( !forward )
        std::reverse(order.begin(), order.end());
    std::rotate(order.begin(), std::find(order.begin(), order.end(), grid), order.end());
    for ( auto it = order.begin() + 1; it != order.end(); ++it )
    {
        if ( focus_first_in(**it, forward) )
            return;
    }
}

void MainFrame::OnGridKeyDown(wxKeyEvent& event)
{
    // Tab leaves the grid at once rather than after the row's last cell.
    if ( event.GetKeyCode() == WXK_TAB
         && (event.GetModifiers() == wxMOD_NONE || event.GetModifiers() == wxMOD_SHIFT) )
    {
        move_focus_from_grid(!event.ShiftDown());
        return;
    }

    // Enter and Space act on the selected entry as "SetAction" does, Delete
    // as "Delete" does; the grid would otherwise move its cursor on Enter.
    wxButton* button = nullptr;
    if ( event.GetModifiers() == wxMOD_NONE )
    {
        switch ( event.GetKeyCode() )
        {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_SPACE:
            button = button_set_action;
            break;
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE:
            button = button_delete;
            break;
        }
    }
    if ( !button )
    {
        event.Skip();
        return;
    }
    // A disabled button (SetAction for an encoder) does nothing by key either.
    if ( button->IsEnabled() )
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
}

void MainFrame::OnRadioBoxMidiMessageType(wxCommandEvent& event)
{
    m_document.set_midi_message(m_document.selected_mkey(),
                                radio_box_midi_message->GetSelection());
    event.Skip();
}

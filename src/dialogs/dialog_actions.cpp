/*
 * Fills a list box with the action names of one object kind and keeps the row and name selected
 * last. The list has the order of the catalogue vector, so a row number leads straight back to its
 * name.
 */
#include "dialogs/dialog_actions.h"

#include "model/actions.h"
#include "model/midi_key.h"

#include <wx/listbox.h>

DialogActions::DialogActions(wxWindow* parent, int kind, const std::string& current_action)
    : dialog_actions(parent),
      action(current_action),
      object_type(kind)
{
}

const std::vector<std::string>* DialogActions::actions() const
{
    switch ( object_type )
    {
        case MIDI_BUTTON: return &BUTTON_ACTIONS;
        case MIDI_FADER: return &FADER_ACTIONS;
    }
    return nullptr;
}

void DialogActions::OnInitDialog(wxInitDialogEvent& event)
{
    if ( const std::vector<std::string>* const names = actions() )
    {
        wxArrayString items;
        items.reserve(names->size());
        for ( const std::string& name : *names )
            items.push_back(wxString::FromUTF8(name));
        listbox_actions->Set(items);
    }
    event.Skip();
}

void DialogActions::OnListBoxActions(wxCommandEvent& event)
{
    const std::vector<std::string>* const names = actions();
    const int row = listbox_actions->GetSelection();
    // GetSelection() returns -1 when nothing is selected; the previous action and row are then
    // kept.
    if ( names && row >= 0 && row < static_cast<int>(names->size()) )
    {
        selected_row = row;
        action = (*names)[row];
    }
    // Skipping lets other handlers see the event as well.
    event.Skip();
}

/*
 * Treats Enter in the channel or the note field as accepting the dialog and closing it.
 */
#include "dialogs/dialog_simulate.h"

DialogSimulate::DialogSimulate(wxWindow* parent)
    : dialog_simulate_key(parent)
{
}

void DialogSimulate::OnTextEnterMidiChannel(wxCommandEvent& event)
{
    AcceptAndClose();
    event.Skip();
}

void DialogSimulate::OnTextEnterMidiNote(wxCommandEvent& event)
{
    AcceptAndClose();
    event.Skip();
}

/*
 * The constructor builds the controls and binds their events to the virtual handlers below, so a
 * subclass changes what happens by overriding a handler, with no binding of its own.
 */
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxPanel;

// Layout of the action chooser; DialogActions fills the list and reads the choice.
class dialog_actions : public wxDialog
{
public:
    dialog_actions(wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

protected:
    // Child windows of the dialog, which destroys them; a subclass must not delete them.
    wxListBox* listbox_actions = nullptr;
    wxPanel* spacer_panel = nullptr;
    wxButton* button_ok = nullptr;
    wxButton* button_cancel = nullptr;

    // Skip() lets wxDialog's own handling run too, which transfers data to the controls.
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnListBoxActions(wxCommandEvent& event) { event.Skip(); }
    virtual void OnListBoxActionsDClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnListBoxActionsChar(wxKeyEvent& event) { event.Skip(); }
};

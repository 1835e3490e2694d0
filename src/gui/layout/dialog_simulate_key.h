/*
 * Creates the form and routes Enter from either text field to its own virtual handler; a subclass
 * reads the values and decides what Enter does.
 */
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxPanel;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

// Layout of the key simulation dialog: a channel, a note and a message type.
class dialog_simulate_key : public wxDialog
{
public:
    dialog_simulate_key(wxWindow* parent, wxWindowID id = wxID_ANY,
                        const wxString& title = "Select key",
                        const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

protected:
    // Owned by their parent windows and destroyed with them, so a subclass only borrows these
    // pointers.
    wxPanel* fields_panel = nullptr;
    wxStaticText* midi_channel_label = nullptr;
    wxTextCtrl* midi_channel_text = nullptr;
    wxStaticText* midi_note_label = nullptr;
    wxTextCtrl* midi_note_text = nullptr;
    wxRadioBox* radio_box_midi_message = nullptr;
    wxPanel* buttons_panel = nullptr;
    wxButton* button_ok = nullptr;
    wxButton* button_cancel = nullptr;

    // Skip() marks Enter as unhandled, so processing goes on; an override that acts on the key can
    // leave it out.
    virtual void OnTextEnterMidiChannel(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTextEnterMidiNote(wxCommandEvent& event) { event.Skip(); }
};

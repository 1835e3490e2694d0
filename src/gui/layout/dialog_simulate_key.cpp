/*
 * Builds the whole form in the constructor: a panel with two labelled fields, a radio box and a
 * panel with the buttons, stacked in one vertical sizer. Each panel gets its own sizer and is
 * fitted before it joins the dialog's, so the final Fit() adds up sizes that are already right.
 * Enter in a field then reaches virtual handlers, so an override in a subclass is the one called.
 */
#include "gui/layout/dialog_simulate_key.h"

#include <wx/button.h>
#include <wx/translation.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

dialog_simulate_key::dialog_simulate_key(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    wxBoxSizer* dialog_sizer = new wxBoxSizer(wxVERTICAL);

    fields_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Zero rows lets the sizer work them out from two columns: the four items added below give two
    // rows. Cells fill in the order of the Add() calls, so each label must come just before its
    // field.
    wxGridSizer* fields_sizer = new wxGridSizer(0, 2, 0, 0);
    midi_channel_label = new wxStaticText(fields_panel, wxID_ANY, _("Midi &Channel"));
    fields_sizer->Add(midi_channel_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and the handlers bound
    // at the end would not run.
    midi_channel_text = new wxTextCtrl(fields_panel, wxID_ANY, "0", wxDefaultPosition,
                                       wxDefaultSize, wxTE_PROCESS_ENTER);
    // Limits the characters, not the value: both 99 and ab fit.
    midi_channel_text->SetMaxLength(2);
    fields_sizer->Add(midi_channel_text, 0, wxALL, 5);
    midi_note_label = new wxStaticText(fields_panel, wxID_ANY, _("Midi &Note"));
    fields_sizer->Add(midi_note_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    midi_note_text = new wxTextCtrl(fields_panel, wxID_ANY, "1", wxDefaultPosition,
                                    wxDefaultSize, wxTE_PROCESS_ENTER);
    midi_note_text->SetMaxLength(3);
    fields_sizer->Add(midi_note_text, 0, wxALL, 5);
    fields_panel->SetSizer(fields_sizer);
    fields_panel->Layout();
    fields_sizer->Fit(fields_panel);
    dialog_sizer->Add(fields_panel, 1, wxEXPAND | wxALL, 5);

    // The position in this array is what GetSelection() returns, 0 for the first and 3 for the
    // fader, so reordering changes the meaning of a stored or compared index.
    const wxString message_choices[] = {
        _("Press Note Button"),
        _("Change Value Note Button"),
        _("Change Mode Note Button"),
        _("Fader"),
    };
    radio_box_midi_message = new wxRadioBox(
        this, wxID_ANY, _("Midi message type"), wxDefaultPosition, wxDefaultSize,
        WXSIZEOF(message_choices), message_choices, 1, wxRA_SPECIFY_COLS);
    radio_box_midi_message->SetSelection(0);
    dialog_sizer->Add(radio_box_midi_message, 0, wxALL, 5);

    buttons_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* buttons_sizer = new wxBoxSizer(wxHORIZONTAL);
    // The standard ids let wxDialog end the modal loop with wxID_OK or wxID_CANCEL.
    button_ok = new wxButton(buttons_panel, wxID_OK, _("Ok"));
    // Escape cancels through the Cancel identity.
    button_ok->SetDefault();
    buttons_sizer->Add(button_ok, 0, wxALL, 5);
    button_cancel = new wxButton(buttons_panel, wxID_CANCEL, _("Cancel"));
    buttons_sizer->Add(button_cancel, 0, wxALL, 5);
    buttons_panel->SetSizer(buttons_sizer);
    buttons_panel->Layout();
    buttons_sizer->Fit(buttons_panel);
    dialog_sizer->Add(buttons_panel, 0, wxEXPAND | wxALL, 5);

    SetSizer(dialog_sizer);
    Layout();
    // Fit() replaces the size passed to the constructor with the contents' minimum; centring comes
    // after it because it depends on the final size.
    dialog_sizer->Fit(this);
    Centre(wxBOTH);

    // GTK's own activation of the default button from a field is not
    // dependable here, so Enter in a field is handled as an event.
    Bind(wxEVT_TEXT_ENTER, &dialog_simulate_key::OnTextEnterMidiChannel, this,
         midi_channel_text->GetId());
    // Command events travel up from the field through its panel to the dialog, and the id tells
    // the two fields apart.
    Bind(wxEVT_TEXT_ENTER, &dialog_simulate_key::OnTextEnterMidiNote, this,
         midi_note_text->GetId());
}

#pragma once

#include "gui/layout/dialog_simulate_key.h"

// The key simulation dialog; the main window reads its fields after "Ok".
class DialogSimulate : public dialog_simulate_key
{
public:
    explicit DialogSimulate(wxWindow* parent);

    wxTextCtrl* channel_field() const { return midi_channel_text; }
    wxTextCtrl* note_field() const { return midi_note_text; }
    wxRadioBox* message_choice() const { return radio_box_midi_message; }
    // The message kind of the choice: the three button styles by position,
    // and a fader for "Fader".
    int message_kind() const;

protected:
    // Enter in either field accepts the dialog, as "Ok" does.
    void OnTextEnterMidiChannel(wxCommandEvent& event) override;
    void OnTextEnterMidiNote(wxCommandEvent& event) override;
};

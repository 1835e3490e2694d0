/*
 * Ties each label to its field for screen readers, closes the dialog as accepted on Enter, and
 * turns the radio choice into a message kind.
 */
#include "gui/dialog_simulate.h"

#include "core/midi_key.h"
#include "gui/port/accessibility.h"

#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <utility>

DialogSimulate::DialogSimulate(wxWindow* parent)
    : dialog_simulate_key(parent, wxID_ANY, _("Select key"))
{
    // A screen reader names each field after the label beside it.
    const std::pair<wxStaticText*, wxTextCtrl*> fields[] = {
        {midi_channel_label, midi_channel_text},
        {midi_note_label, midi_note_text},
    };
    for ( const auto& [label, field] : fields )
    {
        accessibility::set_label_for(*label, *field);
        // GetLabelText() drops the mnemonic ampersand, so the name holds only the words.
        accessibility::set_name(*field, label->GetLabelText());
    }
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

int DialogSimulate::message_kind() const
{
    // Positions 0 to 2 pass through as the kind; position 3 becomes MESSAGE_FADER.
    const int choice = radio_box_midi_message->GetSelection();
    return choice == 3 ? MESSAGE_FADER : choice;
}

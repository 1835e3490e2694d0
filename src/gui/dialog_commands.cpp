#include "gui/main_frame.h"

#include "core/text.h"
#include "gui/dialog_actions.h"
#include "gui/dialog_simulate.h"
#include "gui/licence.h"
#include "gui/translations.h"

#include <wx/aboutdlg.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

void MainFrame::OnButtonClickSetAction(wxCommandEvent& event)
{
    const std::vector<int> rows = selected_rows();
    if ( rows.size() > 1 )
        set_action_on_rows(rows);
    else if ( m_document.has_selected_entry() )
    {
        // Learning goes on while the dialog is open and may insert rows or
        // move the selection, so the entry is held by identity, not by index.
        const MidiKey* const entry = &m_document.entry(m_document.selected_mkey());
        DialogActions dialog(this, entry->object_type, entry->action);
        // The entry it is for, as the grid shows it: other controls learned
        // meanwhile may take the selection.
        // TRANSLATORS: the control's kind ("Button"), then its channel/note ("0/36").
        dialog.SetTitle(format_translated(_("Action for %1$s %2$s"),
                                          {wxString::FromUTF8(object_type_name(entry->object_type)),
                                           wxString::FromUTF8(key_text(*entry))}));
        if ( dialog.ShowModal() == wxID_OK )
            m_document.set_action(entry, dialog.get_action());
    }
    event.Skip();
}

void MainFrame::OnMennuSimulate(wxCommandEvent& event)
{
    DialogSimulate dialog(this);
    if ( dialog.ShowModal() == wxID_OK )
    {
        int channel = -1;
        int note = -1;
        int midi_message = dialog.message_kind();
        if ( !parse_int(dialog.channel_field()->GetValue().utf8_string(), channel)
             || !parse_int(dialog.note_field()->GetValue().utf8_string(), note) )
        {
            channel = -1;
            note = -1;
            midi_message = -1;
            wxMessageBox(_("Midi channel and note must be whole numbers."),
                         _("Error values must be integers"), wxOK | wxICON_INFORMATION, this);
        }
        // Validation, with its own boxes, is that of a learned control.
        new_midi_key_used(channel, note, midi_message);
    }
    event.Skip();
}

namespace
{

// The generic box, modal, rather than GTK's own, which stays open beside the
// window and which tests cannot answer. The licence is a text of its own:
// the box's collapsible pane for it is not built into every port.
class AboutDialog : public wxGenericAboutDialog
{
public:
    AboutDialog(const wxAboutDialogInfo& info, wxWindow* parent, const wxString& licence)
        : m_licence(licence)
    {
        Create(info, parent);
    }

protected:
    void DoAddCustomControls() override
    {
        AddText(_("Released under the MIT licence:"));
        auto* text = new wxTextCtrl(this, wxID_ANY, m_licence, wxDefaultPosition,
                                    FromDIP(wxSize(560, 180)),
                                    wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
        text->SetName(_("Licence"));
        AddControl(text, wxSizerFlags().Expand().Border(wxTOP | wxBOTTOM));
    }

private:
    wxString m_licence;
};

} // namespace

void MainFrame::OnMenuSelectAbout(wxCommandEvent& event)
{
    wxAboutDialogInfo info;
    info.SetName("Tonvik");
    info.SetVersion(TONVIK_VERSION);
    info.SetDescription(_("Builds MIDI maps for a lighting console: it learns the controls of a "
                          "MIDI controller as you use them\nand gives each one of the console's "
                          "actions."));
    info.SetCopyright(wxString::FromUTF8(TONVIK_COPYRIGHT));
    info.SetIcon(GetIcon());
    AboutDialog dialog(info, this, wxString::FromUTF8(TONVIK_LICENCE));
    dialog.ShowModal();
    event.Skip();
}

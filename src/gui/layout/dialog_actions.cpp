#include "gui/layout/dialog_actions.h"

#include <wx/button.h>
#include <wx/translation.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

dialog_actions::dialog_actions(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxSize(300, 300), wxDefaultSize);

    wxBoxSizer* dialog_sizer = new wxBoxSizer(wxVERTICAL);

    listbox_actions = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxLB_SINGLE);
    dialog_sizer->Add(listbox_actions, 1, wxALL | wxEXPAND, 5);

    wxBoxSizer* buttons_sizer = new wxBoxSizer(wxHORIZONTAL);
    spacer_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    buttons_sizer->Add(spacer_panel, 1, wxEXPAND | wxALL, 5);
    // The standard ids let wxDialog end the modal loop with wxID_OK or wxID_CANCEL.
    button_ok = new wxButton(this, wxID_OK, _("Ok"));
    // Enter accepts; Escape cancels through the Cancel identity.
    button_ok->SetDefault();
    buttons_sizer->Add(button_ok, 0, wxALL, 5);
    button_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    buttons_sizer->Add(button_cancel, 0, wxALL, 5);
    dialog_sizer->Add(buttons_sizer, 0, wxEXPAND, 0);

    SetSizer(dialog_sizer);
    Layout();
    dialog_sizer->Fit(this);
    Centre(wxBOTH);

    Bind(wxEVT_INIT_DIALOG, &dialog_actions::OnInitDialog, this);
    Bind(wxEVT_LISTBOX, &dialog_actions::OnListBoxActions, this, listbox_actions->GetId());
    // GTK raises this for a double click and for Enter on a selected row.
    Bind(wxEVT_LISTBOX_DCLICK, &dialog_actions::OnListBoxActionsDClick, this,
         listbox_actions->GetId());
    // Key events do not travel up to the dialog, so this one is bound on the list.
    listbox_actions->Bind(wxEVT_CHAR, &dialog_actions::OnListBoxActionsChar, this);
}

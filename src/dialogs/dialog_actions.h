#pragma once

#include "layout/dialog_actions.h"

#include <string>
#include <vector>

// The action chooser: lists the catalogue of one object kind and remembers
// the name chosen last.
class DialogActions : public dialog_actions
{
public:
    DialogActions(wxWindow* parent, int kind, const std::string& current_action);

    const std::string& get_action() const { return action; }
    int get_selected_row() const { return selected_row; }
    wxListBox* list() const { return listbox_actions; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnListBoxActions(wxCommandEvent& event) override;

private:
    // The catalogue list of the kind, or nullptr for a kind offered nothing.
    const std::vector<std::string>* actions() const;

    std::string action;
    int selected_row = 0;
    int object_type;
};

#pragma once

#include "core/action_finder.h"
#include "gui/layout/dialog_actions.h"

#include <functional>
#include <string>

// The action chooser: lists the catalogue of one object kind and remembers
// the name chosen last. Typing letters and digits finds a name.
class DialogActions : public dialog_actions
{
public:
    // The kind that lists the button actions and then the fader actions,
    // for a series of either.
    static constexpr int BUTTON_OR_FADER = -2;

    using Clock = std::function<ActionFinder::Clock::time_point()>;

    DialogActions(wxWindow* parent, int kind, const std::string& current_action);

    const std::string& get_action() const { return action; }
    int get_selected_row() const { return selected_row; }
    wxListBox* list() const { return listbox_actions; }

    // The time source of the pause that starts a new search.
    void set_clock(Clock source) { clock = std::move(source); }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnListBoxActions(wxCommandEvent& event) override;
    void OnListBoxActionsDClick(wxCommandEvent& event) override;
    void OnListBoxActionsChar(wxKeyEvent& event) override;

private:
    // Makes the name at `row` the choice; false for a row outside the list.
    bool choose_row(int row);

    std::string action;
    int selected_row = 0;
    int object_type;
    Clock clock = ActionFinder::Clock::now;
    ActionFinder finder;
};

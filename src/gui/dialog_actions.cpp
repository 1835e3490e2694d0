#include "gui/dialog_actions.h"

#include "core/actions.h"
#include "core/midi_key.h"

#include <wx/listbox.h>

#include <algorithm>

namespace
{

// The catalogue list the chooser offers for a kind; empty for the others.
const std::vector<std::string>& actions_of(int kind)
{
    static const std::vector<std::string> none;
    switch ( kind )
    {
        case MIDI_BUTTON: return BUTTON_ACTIONS;
        case MIDI_FADER: return FADER_ACTIONS;
        case DialogActions::BUTTON_OR_FADER:
        {
            // Made on first use: the catalogue is filled at start-up.
            static const std::vector<std::string> both = [] {
                std::vector<std::string> names = BUTTON_ACTIONS;
                names.insert(names.end(), FADER_ACTIONS.begin(), FADER_ACTIONS.end());
                return names;
            }();
            return both;
        }
    }
    return none;
}

// Only the characters of action names start or extend a search; other keys
// keep their usual meaning in the list.
bool finds_action(const wxKeyEvent& event)
{
    // Shift is allowed: upper-case letters and "_" need it.
    if ( event.HasModifiers() )
        return false;
    const wxChar c = event.GetUnicodeKey();
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

DialogActions::DialogActions(wxWindow* parent, int kind, const std::string& current_action)
    : dialog_actions(parent),
      action(current_action),
      object_type(kind),
      finder(actions_of(kind))
{
}

bool DialogActions::choose_row(int row)
{
    const std::vector<std::string>& names = actions_of(object_type);
    if ( row < 0 || row >= static_cast<int>(names.size()) )
        return false;
    selected_row = row;
    action = names[row];
    return true;
}

void DialogActions::OnInitDialog(wxInitDialogEvent& event)
{
    // A kind with no list of its own (an encoder) is offered nothing.
    const std::vector<std::string>& names = actions_of(object_type);
    wxArrayString items;
    items.reserve(names.size());
    for ( const std::string& name : names )
        items.push_back(wxString::FromUTF8(name));
    listbox_actions->Set(items);

    // The action the entry has is shown before it is replaced; one read
    // from a file that the list lacks leaves nothing highlighted.
    const auto current = std::find(names.begin(), names.end(), action);
    if ( current != names.end() )
    {
        const int row = static_cast<int>(current - names.begin());
        listbox_actions->SetSelection(row);
        listbox_actions->EnsureVisible(row);
        selected_row = row;
    }
    event.Skip();
}

void DialogActions::OnListBoxActions(wxCommandEvent& event)
{
    choose_row(listbox_actions->GetSelection());
    event.Skip();
}

void DialogActions::OnListBoxActionsDClick(wxCommandEvent& event)
{
    // Enter on a selected row also activates "Ok", which then finds the
    // dialog ended already; EndDialog() copes with both orders.
    if ( choose_row(event.GetInt()) )
        EndDialog(wxID_OK);
    event.Skip();
}

void DialogActions::OnListBoxActionsChar(wxKeyEvent& event)
{
    // GTK turns Enter on a selected row into a double click before this;
    // Enter with nothing selected accepts the action the entry has.
    const int key = event.GetKeyCode();
    if ( key == WXK_RETURN || key == WXK_NUMPAD_ENTER )
    {
        choose_row(listbox_actions->GetSelection());
        AcceptAndClose();
        return;
    }

    // GTK's list moves from a cursor of its own, which a highlight set
    // from code does not move; arrows move from the highlight instead.
    const int count = static_cast<int>(listbox_actions->GetCount());
    const int current = listbox_actions->GetSelection();
    int row = wxNOT_FOUND;
    // Ctrl+F would open GTK's own search of the list, which compares whole
    // names and covers the buttons.
    if ( key == WXK_CONTROL_F )
        return;
    if ( !event.HasAnyModifiers() && count > 0
         && (key == WXK_DOWN || key == WXK_UP || key == WXK_HOME || key == WXK_END) )
    {
        if ( key == WXK_END )
            row = count - 1;
        else if ( current == wxNOT_FOUND || key == WXK_HOME )
            row = 0;
        else
            row = std::clamp(current + (key == WXK_DOWN ? 1 : -1), 0, count - 1);
    }
    else if ( finds_action(event) )
    {
        row = finder.type(static_cast<char>(event.GetUnicodeKey()), clock());
        if ( row < 0 )
            return;
    }
    else
    {
        event.Skip();
        return;
    }

    listbox_actions->SetSelection(row);
    listbox_actions->EnsureVisible(row);
    choose_row(row);
    // Not skipped: the list's own handling of the key would move the
    // highlight again.
}

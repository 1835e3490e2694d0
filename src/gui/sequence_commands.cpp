#include "gui/main_frame.h"

#include "core/action_series.h"
#include "gui/dialog_actions.h"

#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/translation.h>

namespace
{

// The entries at the rows, held by identity while a dialog is open: learning
// goes on meanwhile and may insert rows above them.
std::vector<const MidiKey*> entries_at(const MapDocument& document, const std::vector<int>& rows)
{
    std::vector<const MidiKey*> entries;
    for ( const int row : rows )
        entries.push_back(&document.entry(row));
    return entries;
}

std::vector<int> rows_of(const MapDocument& document, const std::vector<const MidiKey*>& entries)
{
    std::vector<int> rows;
    for ( const MidiKey* entry : entries )
    {
        const int row = document.find_entry(entry);
        if ( row >= 0 )
            rows.push_back(row);
    }
    return rows;
}

// The action the chooser opens on: the selected entry's.
std::string selected_action(const MapDocument& document)
{
    return document.has_selected_entry() ? document.entry(document.selected_mkey()).action
                                         : std::string();
}

} // namespace

std::string MainFrame::choose_series_action(const wxString& title)
{
    DialogActions dialog(this, DialogActions::BUTTON_OR_FADER, selected_action(m_document));
    dialog.SetTitle(title);
    if ( dialog.ShowModal() != wxID_OK )
        return std::string();
    // "Ok" with nothing chosen keeps the entry's action, which may be an
    // encoder's or one the catalogue lacks: no series starts there.
    const int kind = catalogue_kind(dialog.get_action());
    return kind == MIDI_BUTTON || kind == MIDI_FADER ? dialog.get_action() : std::string();
}

void MainFrame::OnMenuSelectAssignInSequence(wxCommandEvent& event)
{
    // The command again ends the pass, as Escape does.
    if ( m_pass && m_pass->running() )
    {
        m_pass->end();
    }
    else
    {
        const std::string first = choose_series_action(_("Assign in Sequence"));
        if ( !first.empty() )
        {
            m_report.clear();
            m_pass = std::make_unique<SequencePass>(m_document, first);
        }
    }
    show_activity();
    event.Skip();
}

void MainFrame::OnMenuSelectFillSeries(wxCommandEvent& event)
{
    // A fill is a step of its own, not a part of the pass.
    if ( m_pass && m_pass->running() )
        m_pass->end();
    const std::vector<const MidiKey*> entries = entries_at(m_document, selected_rows());
    const std::string first = choose_series_action(_("Fill Series"));
    if ( !first.empty() )
    {
        const FillResult result = m_document.fill_series(rows_of(m_document, entries), first);
        report(fill_text(result, m_document, first));
    }
    else
    {
        show_activity();
    }
    event.Skip();
}

void MainFrame::set_action_on_rows(const std::vector<int>& rows)
{
    const std::vector<const MidiKey*> entries = entries_at(m_document, rows);
    DialogActions dialog(this, DialogActions::BUTTON_OR_FADER, selected_action(m_document));
    const int count = static_cast<int>(entries.size());
    dialog.SetTitle(
        wxString::Format(wxPLURAL("Action for %d Row", "Action for %d Rows", count), count));
    if ( dialog.ShowModal() != wxID_OK )
        return;
    const std::string action = dialog.get_action();
    report(set_rows_text(m_document.set_action_rows(rows_of(m_document, entries), action), action));
}

void MainFrame::OnMenuSelectAll(wxCommandEvent& event)
{
    grid->SelectAll();
    show_selected_count();
    event.Skip();
}

void MainFrame::OnCharHook(wxKeyEvent& event)
{
    // While a pass runs, these keys steer it wherever the focus is: Space
    // would otherwise press the focused button.
    if ( m_pass && m_pass->running() && !event.HasAnyModifiers() )
    {
        switch ( event.GetKeyCode() )
        {
        case WXK_SPACE:
            m_pass->skip();
            show_activity();
            return;
        case WXK_BACK:
            m_pass->take_back();
            show_activity();
            return;
        case WXK_ESCAPE:
            m_pass->end();
            show_activity();
            return;
        }
    }
    event.Skip();
}

void MainFrame::pass_touched(const KeyUse& use)
{
    if ( !m_pass || !m_pass->running() || use.outcome == KeyUse::Outcome::Invalid )
        return;
    m_pass->touched(m_document.entry(use.row), use.outcome == KeyUse::Outcome::Inserted);
    m_pass_ended_by_touch = !m_pass->running();
}

void MainFrame::report(const std::string& text)
{
    // In place of an ended pass's summary.
    if ( m_pass && !m_pass->running() )
        m_pass.reset();
    m_report = text;
    show_activity();
}

#include "gui/main_frame.h"

#include "core/notify.h"
#include "core/shared_actions.h"
#include "core/translate.h"
#include "gui/flag_scope.h"
#include "gui/overview_printing.h"
#include "gui/port/accessibility.h"
#include "gui/recovery_keeper.h"
#include "gui/text_conversion.h"
#include "gui/translations.h"

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <algorithm>
#include <array>

namespace
{

// The last column (the marks below), whose label is blank: its name is told
// to the mouse and to screen readers.
constexpr int SHARED_COLUMN = MapGridTable::SHARED_COLUMN;

// Shows the core's messages ("Error seting value") as modal boxes.
class MessageBoxNotifier : public Notifier
{
public:
    explicit MessageBoxNotifier(wxWindow* parent) : m_parent(parent) {}

    void notify(const std::string& caption, const std::string& text) override
    {
        wxMessageBox(from_8bit(text), from_8bit(caption),
                     wxOK | wxICON_INFORMATION, m_parent);
    }

private:
    wxWindow* m_parent;
};

} // namespace

MainFrame::MainFrame(wxWindow* parent, MidiDevice& midi_device,
                     std::unique_ptr<FileChooser> chooser,
                     std::optional<std::string> recovery_folder)
    : main_frame(parent),
      midi(midi_device),
      file_chooser(chooser ? std::move(chooser) : std::make_unique<DialogFileChooser>()),
      grid_sizing(*grid),
      notifier(std::make_unique<MessageBoxNotifier>(this))
{
    previous_notifier = set_notifier(notifier.get());

    // The grid shows the document itself rather than cells filled from it,
    // with the labels and widths the layout gave it.
    m_table = new MapGridTable(m_document);
    std::array<int, MapGridTable::COLUMNS> widths{};
    for ( int col = 0; col < MapGridTable::COLUMNS; ++col )
    {
        m_table->SetColLabelValue(col, grid->GetColLabelValue(col));
        widths[col] = grid->GetColSize(col);
    }
    grid->SetTable(m_table, true, wxGrid::wxGridSelectRows);
    for ( int col = 0; col < MapGridTable::COLUMNS; ++col )
        grid->SetColSize(col, widths[col]);
    m_document.add_listener(*this);

    // Restoring a kept map drops the current one: its unsaved changes are
    // asked about first.
    m_recovery = std::make_unique<RecoveryKeeper>(
        *this,
        RecoveryBar{recovery_panel, recovery_text, button_restore, button_discard,
                    button_recovery_later, grid},
        m_document, std::move(recovery_folder), [this] { return save_changes_first(); });

    // Each label tells a screen reader what the value beside it is.
    accessibility::set_label_for(*midi_channel_label, *midi_octave_text);
    accessibility::set_label_for(*note_label, *note_text);
    accessibility::set_label_for(*action_label, *action_text);
    // The column labels are drawn, not read: their window is named after them.
    wxString columns = _("Columns:");
    for ( int col = 0; col < SHARED_COLUMN; ++col )
        columns << " " << grid->GetColLabelValue(col) << ",";
    // TRANSLATORS: the name of the grid's last column, whose label is blank.
    accessibility::set_name(*grid->GetGridColLabelWindow(), columns + " " + _("Shared"));

    read_recent_maps();
    show_recent_maps();

    // Keys go to the list of controls from the start.
    grid->SetFocus();
    show_document_state();
}

MainFrame::~MainFrame()
{
    m_document.remove_listener(*this);
    set_notifier(previous_notifier);
    release_midi_input();
}

wxString MainFrame::row_text(const MidiKey& entry)
{
    wxString text = wxString::Format("%s, %d/%d", wxString::FromUTF8(object_type_name(entry.object_type)),
                                     entry.octave, entry.note);
    if ( !entry.action.empty() )
        text << ", " << MapGridTable::action_text(entry);
    return text;
}

wxString MainFrame::shared_action_rows() const
{
    if ( !m_document.has_selected_entry() )
        return wxString();
    const MidiKeyList& entries = m_document.midi_keys();
    return wxString::FromUTF8(
        list_rows(entries, rows_sharing_action(entries, m_document.selected_mkey()), 4));
}

void MainFrame::describe_selection()
{
    // The grid draws its cells itself, so a screen reader learns the
    // selected entry from the name of the window that has the focus.
    wxString name;
    wxString description = _("No entries");
    if ( m_document.has_selected_entry() )
    {
        name = row_text(m_document.entry(m_document.selected_mkey()));
        // What the mark in the last column shows.
        const wxString shared = shared_action_rows();
        if ( !shared.empty() )
            name << ", " << format_translated(_("also on %s"), {shared});
        description = format_translated(_("Row %1$d of %2$d"),
                                        {wxString::Format("%d", m_document.selected_mkey() + 1),
                                         wxString::Format("%d", m_document.size())});
    }
    for ( wxWindow* window : {static_cast<wxWindow*>(grid), grid->GetGridWindow()} )
    {
        accessibility::set_name(*window, name);
        accessibility::set_description(*window, description);
    }
}

void MainFrame::OnGridColLabelMotion(wxMouseEvent& event)
{
    int x = 0;
    grid->CalcUnscrolledPosition(event.GetX(), 0, &x, nullptr);
    const wxString tip =
        grid->XToCol(x) == SHARED_COLUMN
            ? wxString::FromUTF8(translate("Shared: \xe2\x89\xa1 marks an action that another control runs too"))
            : wxString();
    wxWindow* const labels = grid->GetGridColLabelWindow();
    if ( labels->GetToolTipText() != tip )
    {
        if ( tip.empty() )
            labels->UnsetToolTip();
        else
            labels->SetToolTip(tip);
    }
    event.Skip();
}

void MainFrame::fit_grid()
{
    grid_sizing.apply();
    Layout();
}

void MainFrame::load_grid()
{
    // Two messages rather than one a row, as DeleteRows() and AppendRows()
    // send them. Adding rows to the empty grid makes its first cell current,
    // which selects entry 0.
    if ( grid->GetNumberRows() > 0 )
        m_table->rows_removed(0, grid->GetNumberRows());
    if ( m_document.size() > 0 )
        m_table->rows_appended(m_document.size());
    {
        wxGridUpdateLocker locker(grid);
        grid_sizing.count_rows(m_document.size(), [this](int row, int col)
                               { return m_table->text_key(row, col); });
        count_marks();
    }
    fit_grid();
    // A rebuild that leaves no rows selects nothing, and one that does has
    // selected entry 0 already.
    describe_selection();
}

void MainFrame::show_rows(const MapChange& change)
{
    for ( const int row : change.removed )
    {
        grid_sizing.remove_row(row);
        // Deleting the last row moves the grid's cursor, and the
        // select-cell notification would select a row of the old list.
        FlagScope scope(changing_grid);
        m_table->rows_removed(row, 1);
    }
    for ( const int row : change.inserted )
    {
        {
            // Rows added to an empty grid make its first cell current; the
            // selection is the document's to show.
            FlagScope scope(changing_grid);
            m_table->rows_inserted(row, 1);
        }
        grid_sizing.insert_row(row);
    }
    for ( const int row : change.rewritten )
    {
        m_table->row_rewritten(row);
        grid_sizing.recount_row(row);
    }
}

void MainFrame::count_marks()
{
    // Which rows are marked changes with the actions of other rows; the
    // column's width needs only how many of each mark there are.
    const int sharing = m_document.sharing_entries();
    grid_sizing.set_column_texts(SHARED_COLUMN,
                                 {{MapGridTable::shared_mark(1), m_document.size() - sharing},
                                  {MapGridTable::shared_mark(2), sharing}});
}

void MainFrame::reset_data()
{
    m_document.new_map();
    Layout();
}

void MainFrame::map_changed(const MapChange& change)
{
    if ( change.replaced )
    {
        load_grid();
    }
    else
    {
        const bool rows = !change.removed.empty() || !change.inserted.empty()
                          || !change.rewritten.empty();
        if ( m_pending.batching && !m_pending.grid_locked )
        {
            // Rows change as the document does, but the grid paints them
            // once, when the tick ends.
            grid->BeginBatch();
            m_pending.grid_locked = true;
        }
        if ( m_pending.grid_locked )
        {
            show_rows(change);
        }
        else if ( rows )
        {
            // Rows removed, then inserted, then rewritten leave the grid in
            // steps that do not all match the document: it paints the end.
            wxGridUpdateLocker locker(grid);
            show_rows(change);
        }
        m_pending.rows = m_pending.rows || rows;
        // Any change of rows or actions may change which actions are shared.
        m_pending.marks = m_pending.marks || rows;
    }

    if ( change.selection_changed )
    {
        m_pending.selection = true;
        // The row that takes a deleted one's place is near it already.
        m_pending.scroll = m_pending.scroll || change.cause != MapChange::Cause::Delete;
    }
    else if ( std::find(change.rewritten.begin(), change.rewritten.end(),
                        m_document.selected_mkey()) != change.rewritten.end() )
    {
        m_pending.key_panel = true;
    }

    m_pending.state = true;
    if ( !m_pending.batching )
        update_view();
}

void MainFrame::update_view()
{
    const PendingView pending = m_pending;
    m_pending = PendingView();
    m_pending.batching = pending.batching;

    if ( pending.rows )
    {
        count_marks();
        fit_grid();
    }
    if ( pending.selection )
        show_selection(pending.scroll, true);
    else if ( pending.key_panel || pending.marks )
        set_key_panel();
    if ( pending.state )
        show_document_state();
}

void MainFrame::begin_view_batch()
{
    m_pending.batching = true;
}

void MainFrame::end_view_batch()
{
    m_pending.batching = false;
    // The grid works out its size again first, so that the selection can be
    // scrolled to a row added during the tick.
    if ( m_pending.grid_locked )
        grid->EndBatch();
    m_pending.grid_locked = false;
    update_view();
}

wxString MainFrame::map_name() const
{
    const wxString filename = wxString::FromUTF8(m_document.filename());
    return filename.empty() ? _("Untitled") : wxFileName(filename).GetFullName();
}

void MainFrame::show_document_state()
{
    // A new map nobody has touched yet is just the program.
    wxString title = "Tonvik";
    if ( m_document.modified() || !m_document.filename().empty() )
        title = (m_document.modified() ? "*" : "") + map_name() + wxString(L" \u2013 ") + title;
    if ( GetTitle() != title )
        SetTitle(title);

    // The label names the change: "&Undo Delete 0/36".
    const auto show = [](wxMenuItem* item, const wxString& label, const wxString& named, bool can,
                         const std::string& name, const char* shortcut)
    {
        wxString text = can ? format_translated(named, {wxString::FromUTF8(name)}) : label;
        text << "\t" << shortcut;
        if ( item->GetItemLabel() != text )
            item->SetItemLabel(text);
        item->Enable(can);
    };
    show(menu_item_undo, _("&Undo"), _("&Undo %s"), m_document.can_undo(), m_document.undo_name(),
         "Ctrl+Z");
    show(menu_item_redo, _("&Redo"), _("&Redo %s"), m_document.can_redo(), m_document.redo_name(),
         "Shift+Ctrl+Z");
}

void MainFrame::OnMenuSelectUndo(wxCommandEvent& event)
{
    m_document.undo();
    event.Skip();
}

void MainFrame::OnMenuSelectRedo(wxCommandEvent& event)
{
    m_document.redo();
    event.Skip();
}

void MainFrame::window_built()
{
    built = true;
    if ( activated_before_built )
        first_activation_setup();
}

void MainFrame::first_activation_setup()
{
    if ( !first_activation )
        return;
    first_activation = false;
    reset_data();
    refresh_midi_list();
    if ( !m_start_map.empty() )
        open_map(m_start_map);
    m_recovery->offer_kept_maps();
}

void MainFrame::OnActivate(wxActivateEvent& event)
{
    if ( built )
        first_activation_setup();
    else
        activated_before_built = true;
    event.Skip();
}

void MainFrame::OnAcceleratorQuit(wxCommandEvent& event)
{
    Close();
    event.Skip();
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // A close that cannot be refused (the session ending, a signal) asks
    // nothing, nor does one after the window has agreed to close: on GTK,
    // Ctrl+Q came a second time once its question was answered.
    if ( !closing )
    {
        const UnsavedChanges answer =
            event.CanVeto() ? ask_about_unsaved_changes() : UnsavedChanges::None;
        if ( answer == UnsavedChanges::Cancelled )
        {
            event.Veto();
            return;
        }
        closing = true;
        // Unsaved work is kept for recovery unless the user chose to drop it.
        m_recovery->closing(answer != UnsavedChanges::Dropped);
    }
    release_midi_input();
    event.Skip();
}

#include "gui/main_frame.h"

#include "core/notify.h"
#include "gui/flag_scope.h"
#include "gui/port/accessibility.h"
#include "gui/recovery_keeper.h"
#include "gui/text_conversion.h"

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{

struct KindDisplay
{
    const char* name;
    unsigned long colour;  // 0x00BBGGRR
};

const KindDisplay OBJECT_DISPLAY[] = {
    {"Button", 16777215},
    {"Fader", 16769248},
    {"Encoder", 12632319},
    {"Selector", 10526975},
};

constexpr unsigned long ERROR_COLOR = 8454143;

// The kinds' backgrounds are light whatever the theme, so their text is dark
// whatever the theme: a dark theme's light text would vanish on them.
const wxColour KIND_TEXT_COLOUR(0, 0, 0);

KindDisplay display_of(int object_type)
{
    if ( object_type >= 0 && object_type < static_cast<int>(WXSIZEOF(OBJECT_DISPLAY)) )
        return OBJECT_DISPLAY[object_type];
    return {"N/A", ERROR_COLOR};
}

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

void MainFrame::fill_grid_row(int row, const MidiKey& entry)
{
    const KindDisplay display = display_of(entry.object_type);
    grid->SetCellValue(row, 0, display.name);
    grid->SetCellValue(row, 1, wxString::Format("%d/%d", entry.octave, entry.note));
    grid->SetCellValue(row, 2, wxString::FromUTF8(entry.action));
    grid->SetCellValue(row, 3, " ");

    const wxColour colour(display.colour);
    for ( int col = 0; col < 3; ++col )
    {
        grid->SetCellBackgroundColour(row, col, colour);
        grid->SetCellTextColour(row, col, KIND_TEXT_COLOUR);
    }
}

wxString MainFrame::row_text(const MidiKey& entry)
{
    wxString text = wxString::Format("%s, %d/%d", display_of(entry.object_type).name,
                                     entry.octave, entry.note);
    if ( !entry.action.empty() )
        text << ", " << wxString::FromUTF8(entry.action);
    return text;
}

void MainFrame::describe_selection()
{
    // The grid draws its cells itself, so a screen reader learns the
    // selected entry from the name of the window that has the focus.
    wxString name;
    wxString description = "No entries";
    if ( m_document.has_selected_entry() )
    {
        name = row_text(m_document.entry(m_document.selected_mkey()));
        description = wxString::Format("Row %d of %d", m_document.selected_mkey() + 1,
                                       m_document.size());
    }
    for ( wxWindow* window : {static_cast<wxWindow*>(grid), grid->GetGridWindow()} )
    {
        accessibility::set_name(*window, name);
        accessibility::set_description(*window, description);
    }
}

void MainFrame::fit_grid()
{
    grid_sizing.apply();
    Layout();
}

void MainFrame::rewrite_grid_row(int row)
{
    grid_sizing.remove_row(row);
    fill_grid_row(row, m_document.entry(row));
    grid_sizing.add_row(row);
}

void MainFrame::insert_mkey_in_grid(int x, const MidiKey& entry)
{
    grid->InsertRows(x, 1);
    fill_grid_row(x, entry);
    grid_sizing.add_row(x);
    fit_grid();
}

void MainFrame::load_grid()
{
    if ( grid->GetNumberRows() > 0 )
        grid->DeleteRows(0, grid->GetNumberRows());

    // One batch instead of a row at a time: the result is the same, but a
    // large map loads in a fraction of the time. Adding rows to the empty
    // grid makes its first cell current, which selects entry 0.
    const MidiKeyList& entries = m_document.midi_keys();
    if ( !entries.empty() )
        grid->AppendRows(static_cast<int>(entries.size()));
    {
        wxGridUpdateLocker locker(grid);
        grid_sizing.clear();
        for ( std::size_t row = 0; row < entries.size(); ++row )
        {
            fill_grid_row(static_cast<int>(row), *entries[row]);
            grid_sizing.add_row(static_cast<int>(row));
        }
    }
    fit_grid();
    // A rebuild that leaves no rows selects nothing, and one that does has
    // selected entry 0 already.
    describe_selection();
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
        for ( const int row : change.removed )
        {
            grid_sizing.remove_row(row);
            // Deleting the last row moves the grid's cursor, and the
            // select-cell notification would select a row of the old list.
            FlagScope scope(changing_grid);
            grid->DeleteRows(row, 1);
        }
        for ( const int row : change.inserted )
            insert_mkey_in_grid(row, m_document.entry(row));
        for ( const int row : change.rewritten )
            rewrite_grid_row(row);
        if ( !change.removed.empty() || !change.rewritten.empty() )
            fit_grid();
    }

    if ( change.selection_changed )
    {
        // The row that takes a deleted one's place is near it already.
        show_selection(change.cause != MapChange::Cause::Delete, true);
    }
    else if ( std::find(change.rewritten.begin(), change.rewritten.end(),
                        m_document.selected_mkey()) != change.rewritten.end() )
    {
        set_key_panel();
    }
    show_document_state();
}

wxString MainFrame::map_name() const
{
    const wxString filename = wxString::FromUTF8(m_document.filename());
    return filename.empty() ? wxString("Untitled") : wxFileName(filename).GetFullName();
}

void MainFrame::show_document_state()
{
    // A new map nobody has touched yet is just the program.
    wxString title = "Tonvik";
    if ( m_document.modified() || !m_document.filename().empty() )
        title = (m_document.modified() ? "*" : "") + map_name() + wxString(L" \u2013 ") + title;
    if ( GetTitle() != title )
        SetTitle(title);

    const auto show = [](wxMenuItem* item, const char* label, bool can, const std::string& name,
                         const char* shortcut)
    {
        wxString text = label;
        if ( can )
            text << " " << wxString::FromUTF8(name);
        item->SetItemLabel(text + "\t" + shortcut);
        item->Enable(can);
    };
    show(menu_item_undo, "&Undo", m_document.can_undo(), m_document.undo_name(), "Ctrl+Z");
    show(menu_item_redo, "&Redo", m_document.can_redo(), m_document.redo_name(), "Shift+Ctrl+Z");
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

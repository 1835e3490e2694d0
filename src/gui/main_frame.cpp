#include "gui/main_frame.h"

#include "gui/port/accessibility.h"
#include "gui/file_chooser.h"
#include "gui/text_conversion.h"
#include "core/notify.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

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
                     std::unique_ptr<FileChooser> chooser)
    : main_frame(parent),
      midi(midi_device),
      file_chooser(chooser ? std::move(chooser) : std::make_unique<DialogFileChooser>()),
      grid_sizing(*grid),
      notifier(std::make_unique<MessageBoxNotifier>(this))
{
    previous_notifier = set_notifier(notifier.get());

    // Each label tells a screen reader what the value beside it is.
    accessibility::set_label_for(*midi_channel_label, *midi_octave_text);
    accessibility::set_label_for(*note_label, *note_text);
    accessibility::set_label_for(*action_label, *action_text);

    // Keys go to the list of controls from the start.
    grid->SetFocus();
}

MainFrame::~MainFrame()
{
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
    if ( has_selected_entry() )
    {
        name = row_text(*midi_keys[selected_mkey]);
        description = wxString::Format("Row %d of %d", selected_mkey + 1,
                                       static_cast<int>(midi_keys.size()));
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

void MainFrame::set_grid_cell(int row, int col, const wxString& text)
{
    grid_sizing.remove_row(row);
    grid->SetCellValue(row, col, text);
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
    if ( !midi_keys.empty() )
        grid->AppendRows(static_cast<int>(midi_keys.size()));
    refill_grid_rows();
    fit_grid();
    // A rebuild that leaves no rows selects nothing, and one that does has
    // selected entry 0 already.
    describe_selection();
}

void MainFrame::refill_grid_rows()
{
    wxGridUpdateLocker locker(grid);
    grid_sizing.clear();
    for ( std::size_t row = 0; row < midi_keys.size(); ++row )
    {
        fill_grid_row(static_cast<int>(row), *midi_keys[row]);
        grid_sizing.add_row(static_cast<int>(row));
    }
}

void MainFrame::reset_data()
{
    midi_keys.clear();
    midi_keys.push_back(std::make_unique<MidiKey>(AttributeMap()));
    load_grid();
    Layout();
}

int MainFrame::find_entry(const MidiKey* entry) const
{
    for ( std::size_t i = 0; i < midi_keys.size(); ++i )
    {
        if ( midi_keys[i].get() == entry )
            return static_cast<int>(i);
    }
    return -1;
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
    release_midi_input();
    event.Skip();
}

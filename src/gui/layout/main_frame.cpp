#include "gui/layout/main_frame.h"

#include "core/translate.h"
#include "gui/port/native_window.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dnd.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>

#include <algorithm>

namespace
{

// Wide enough for most catalogue names; longer ones are ellipsized.
constexpr int ACTION_TEXT_MIN_WIDTH = 100;
// The activity line and the list of entries sharing an action take the
// room there is; this much they keep.
constexpr int ACTIVITY_TEXT_MIN_WIDTH = 100;

// Room for a map's name, count and time beside the recovery bar's buttons.
constexpr int RECOVERY_TEXT_MIN_WIDTH = 300;

// The room a sizer's shown items need side by side. A box sizer's own
// minimum also keeps its stretch factors' proportions at that size, which
// with factors of 1 and 10 asks for a window far larger than its contents.
wxSize room_needed(wxSizer& sizer)
{
    const auto* box = dynamic_cast<wxBoxSizer*>(&sizer);
    if ( !box )
        return sizer.CalcMin();

    wxSize room;
    for ( wxSizerItem* item : sizer.GetChildren() )
    {
        if ( !item->IsShown() )
            continue;
        wxSize size;
        if ( !item->IsSizer() )
        {
            // Brings the item's minimum up to date with its window's.
            item->CalcMin();
            size = item->GetMinSizeWithBorder();
        }
        else
        {
            size = room_needed(*item->GetSizer());
            const int border = item->GetBorder();
            const int flags = item->GetFlag();
            size.x += ((flags & wxLEFT) ? border : 0) + ((flags & wxRIGHT) ? border : 0);
            size.y += ((flags & wxTOP) ? border : 0) + ((flags & wxBOTTOM) ? border : 0);
        }
        if ( box->GetOrientation() == wxHORIZONTAL )
            room = wxSize(room.x + size.x, std::max(room.y, size.y));
        else
            room = wxSize(std::max(room.x, size.x), room.y + size.y);
    }
    return room;
}

// Hands the files dropped on the window to it as an event, queued: a message
// box shown during the drop would keep the program they came from waiting.
class FileDrop : public wxFileDropTarget
{
public:
    explicit FileDrop(wxWindow& window) : m_window(window) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override
    {
        if ( files.empty() )
            return false;
        // The event owns the array and deletes it.
        auto* names = new wxString[files.size()];
        std::copy(files.begin(), files.end(), names);
        auto* event = new wxDropFilesEvent(wxEVT_DROP_FILES, static_cast<int>(files.size()), names);
        event->m_pos = wxPoint(x, y);
        event->SetEventObject(&m_window);
        m_window.GetEventHandler()->QueueEvent(event);
        return true;
    }

private:
    wxWindow& m_window;
};

} // namespace

main_frame::main_frame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
    , m_timer1(this)
{
    // Every change drawn on the window draws the frame's background too.
    native_window::theme_draws_background(*this);
    menubar = new wxMenuBar(0);
    menu_main = new wxMenu();
    // The text after the tab is the shortcut, shown beside the item; the
    // ampersand marks the mnemonic and is not shown.
    menu_item_new = menu_main->Append(wxID_ANY, _("&New") + "\tCtrl+N");
    menu_item_load = menu_main->Append(wxID_ANY, _("&Load") + "\tCtrl+O", _("Load midi file to edit"));
    menu_recent = new wxMenu();
    menu_item_recent = menu_main->AppendSubMenu(menu_recent, _("&Open Recent"),
                                                _("Load a map loaded or saved lately"));
    menu_item_save_as = menu_main->Append(wxID_ANY, _("Save &as") + "\tShift+Ctrl+S");
    menu_item_save = menu_main->Append(wxID_ANY, _("&Save") + "\tCtrl+S");
    menu_main->AppendSeparator();
    // A translated label keeps the English shortcut.
    menu_item_export_overview = menu_main->Append(
        wxID_ANY, wxString::FromUTF8(translate("&Export Overview\xe2\x80\xa6")) + "\tCtrl+E",
        _("Write the map's overview as a web page or a table for spreadsheets"));
    menu_item_page_setup = menu_main->Append(
        wxID_ANY, wxString::FromUTF8(translate("Page Set&up\xe2\x80\xa6")),
        _("Choose the paper, its margins and orientation"));
    menu_item_print_preview = menu_main->Append(wxID_ANY, _("Print Pre&view") + "\tShift+Ctrl+P",
                                                _("Show the pages the overview prints on"));
    menu_item_print = menu_main->Append(
        wxID_ANY, wxString::FromUTF8(translate("&Print\xe2\x80\xa6")) + "\tCtrl+P",
        _("Print the map's overview"));
    menu_main->AppendSeparator();
    menu_item_refresh_midi = menu_main->Append(wxID_ANY, _("&Refresh Midi") + "\tCtrl+R");
    menu_item_simulate_key = menu_main->Append(wxID_ANY, _("Simulate &Key") + "\tCtrl+K");
    menu_main->AppendSeparator();
    menu_item_about = menu_main->Append(wxID_ANY, _("A&bout"));
    menubar->Append(menu_main, _("&Main"));
    menu_edit = new wxMenu();
    // The controller names the change each undoes or redoes.
    menu_item_undo = menu_edit->Append(wxID_UNDO, _("&Undo") + "\tCtrl+Z");
    menu_item_redo = menu_edit->Append(wxID_REDO, _("&Redo") + "\tShift+Ctrl+Z");
    menu_item_undo->Enable(false);
    menu_item_redo->Enable(false);
    menu_edit->AppendSeparator();
    menu_item_assign_in_sequence = menu_edit->Append(
        wxID_ANY, wxString::FromUTF8(translate("Assign in &Sequence\xe2\x80\xa6")) + "\tCtrl+L",
        _("Give the controls you touch one action after another of a series"));
    menu_item_fill_series = menu_edit->Append(
        wxID_ANY, wxString::FromUTF8(translate("&Fill Series\xe2\x80\xa6")) + "\tCtrl+D",
        _("Give the selected rows one action after another of a series, top to bottom"));
    menu_item_select_all = menu_edit->Append(wxID_SELECTALL, _("Select &All") + "\tCtrl+A");
    menubar->Append(menu_edit, _("&Edit"));
    SetMenuBar(menubar);

    // Closing has no menu item; Ctrl+Q closes as the close box does. Ctrl+Y
    // redoes too, as on Windows.
    wxAcceleratorEntry accelerators[] = {{wxACCEL_CTRL, 'Q', ID_QUIT},
                                         {wxACCEL_CTRL, 'Y', wxID_REDO}};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(accelerators), accelerators));

    // Tab traversal, which the frame itself does not do, works inside a panel.
    root_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* frame_sizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* top_sizer = new wxBoxSizer(wxHORIZONTAL);
    midi_choices = new wxChoice(root_panel, wxID_ANY);
    midi_choices->SetMinSize(wxSize(250, -1));
    top_sizer->Add(midi_choices, 1, wxALL | wxEXPAND, 5);
    top_panel = new wxPanel(root_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL);
    wxBoxSizer* activity_sizer = new wxBoxSizer(wxHORIZONTAL);
    // Messages and device names can be long: the line is cut short with an
    // ellipsis rather than widening the window, and never resizes itself as
    // messages come.
    activity_text = new wxStaticText(top_panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    activity_text->SetMinSize(wxSize(ACTIVITY_TEXT_MIN_WIDTH, -1));
    activity_sizer->Add(activity_text, 1, wxALIGN_CENTER_VERTICAL, 0);
    top_panel->SetSizer(activity_sizer);
    // A panel with only a text would otherwise take a turn of Tab, showing
    // no focus; set once the text is in it, as adding a child lets the
    // panel take the focus again.
    top_panel->SetCanFocus(false);
    top_sizer->Add(top_panel, 4, wxEXPAND | wxALL, 5);
    frame_sizer->Add(top_sizer, 1, wxEXPAND, 0);

    recovery_panel = new wxPanel(root_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_THEME);
    wxBoxSizer* recovery_sizer = new wxBoxSizer(wxHORIZONTAL);
    // Two lines: what the bar is about, then the map. A long path is cut
    // in the middle, and the whole text is the tooltip.
    recovery_text = new wxStaticText(recovery_panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
    recovery_text->SetMinSize(wxSize(RECOVERY_TEXT_MIN_WIDTH, 2 * recovery_text->GetCharHeight() + 4));
    recovery_sizer->Add(recovery_text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Not "&Discard": Alt+D is Delete's; nor Alt+S, Alt+N or Alt+C, those of
    // the question about unsaved changes that Restore may ask. The third
    // button reads "D&ismiss" only while these two are hidden.
    button_restore = new wxButton(recovery_panel, wxID_ANY, _("&Restore"));
    button_discard = new wxButton(recovery_panel, wxID_ANY, _("D&iscard"));
    button_recovery_later = new wxButton(recovery_panel, wxID_ANY, _("&Later"));
    for ( wxButton* button : {button_restore, button_discard, button_recovery_later} )
        recovery_sizer->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    recovery_panel->SetSizer(recovery_sizer);
    recovery_panel->Hide();
    frame_sizer->Add(recovery_panel, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    wxBoxSizer* main_sizer = new wxBoxSizer(wxHORIZONTAL);
    grid = new wxGrid(root_panel, wxID_ANY);
    grid->CreateGrid(1, 4, wxGrid::wxGridSelectRows);
    grid->EnableEditing(false);
    grid->EnableGridLines(true);
    grid->EnableDragGridSize(false);
    grid->SetMargins(0, 0);
    grid->SetColSize(0, 50);
    grid->SetColSize(1, 50);
    grid->SetColSize(2, 200);
    grid->AutoSizeColumns();
    grid->EnableDragColMove(true);
    grid->EnableDragColSize(true);
    grid->SetColLabelSize(30);
    grid->SetColLabelValue(0, _("Type"));
    grid->SetColLabelValue(1, _("Note"));
    grid->SetColLabelValue(2, _("Action to execute"));
    // Blank, so that the column is no wider than its marks; the controller
    // names it for the mouse and for screen readers.
    grid->SetColLabelValue(3, " ");
    grid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    grid->SetRowSize(0, 30);
    grid->EnableDragRowSize(true);
    grid->SetRowLabelSize(80);
    grid->SetRowLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    grid->SetMinSize(wxSize(400, -1));
    // Tab and Shift+Tab go on to the other controls rather than stay in
    // the grid (the controller's key handler leaves without first going
    // through the row's cells).
    grid->SetTabBehaviour(wxGrid::Tab_Leave);
    main_sizer->Add(grid, 1, wxALL | wxEXPAND, 5);

    wxBoxSizer* side_sizer = new wxBoxSizer(wxVERTICAL);

    key_panel = new wxPanel(root_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxFlexGridSizer* key_sizer = new wxFlexGridSizer(0, 3, 0, 0);
    key_sizer->AddGrowableCol(1);
    key_sizer->SetFlexibleDirection(wxBOTH);
    key_sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // The buttons are made before the texts: a text made just before a
    // button would be taken by the toolkit for the button's label, and a
    // screen reader would read a value as the button's name.
    button_delete = new wxButton(key_panel, wxID_ANY, _("&Delete"));
    button_set_action = new wxButton(key_panel, wxID_ANY, _("Set&Action"));

    midi_channel_label = new wxStaticText(key_panel, wxID_ANY, _("Midi Channel"));
    key_sizer->Add(midi_channel_label, 0, wxALIGN_CENTER | wxALL, 5);
    midi_octave_text = new wxStaticText(key_panel, wxID_ANY, wxEmptyString);
    key_sizer->Add(midi_octave_text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    key_sizer->Add(button_delete, 0, wxALL, 5);

    note_label = new wxStaticText(key_panel, wxID_ANY, _("Note"));
    key_sizer->Add(note_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    note_text = new wxStaticText(key_panel, wxID_ANY, wxEmptyString);
    key_sizer->Add(note_text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // TRANSLATORS: stands where the selected note's name (C4) is shown.
    note_name_text = new wxStaticText(key_panel, wxID_ANY, _("Note_name"));
    key_sizer->Add(note_name_text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    action_label = new wxStaticText(key_panel, wxID_ANY, _("Action"));
    key_sizer->Add(action_label, 0, wxALL, 5);
    // Names read from a file can be of any length: the value is cut short
    // with an ellipsis rather than widening the window, and the whole name
    // is its tooltip.
    action_text = new wxStaticText(key_panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    action_text->SetMinSize(wxSize(ACTION_TEXT_MIN_WIDTH, -1));
    key_sizer->Add(action_text, 0, wxALL | wxEXPAND, 5);
    key_sizer->Add(button_set_action, 0, wxALL, 5);

    wxBoxSizer* key_panel_sizer = new wxBoxSizer(wxVERTICAL);
    key_panel_sizer->Add(key_sizer, 0, wxEXPAND, 0);
    // Below the three columns, so that a list of entries has the panel's
    // whole width.
    shared_action_text = new wxStaticText(key_panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                          wxDefaultSize, wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    shared_action_text->SetMinSize(wxSize(ACTIVITY_TEXT_MIN_WIDTH, -1));
    // The count of selected rows shares the line, so that the window needs
    // no more height for it.
    wxBoxSizer* shared_sizer = new wxBoxSizer(wxHORIZONTAL);
    shared_sizer->Add(shared_action_text, 1, wxALIGN_CENTER_VERTICAL, 0);
    selected_count_text = new wxStaticText(key_panel, wxID_ANY, wxEmptyString);
    shared_sizer->Add(selected_count_text, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    key_panel_sizer->Add(shared_sizer, 0, wxEXPAND | wxALL, 5);

    key_panel->SetSizer(key_panel_sizer);
    key_panel->Layout();
    key_panel_sizer->Fit(key_panel);
    side_sizer->Add(key_panel, 0, wxEXPAND | wxALL, 5);

    // Where the two panels that take turns below the key panel sit. Where
    // showing one draws its parent again whole, they have a parent of their
    // own, so that changing them does not draw the grid beside them again.
    wxWindow* turns_parent = root_panel;
    wxBoxSizer* turns_sizer = side_sizer;
    if ( native_window::showing_redraws_parent() )
    {
        kind_panel = new wxPanel(root_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL);
        turns_sizer = new wxBoxSizer(wxVERTICAL);
        kind_panel->SetSizer(turns_sizer);
        side_sizer->Add(kind_panel, 1, wxEXPAND, 0);
        turns_parent = kind_panel;
    }

    // Stands in for the radio box while the selected entry is not a button.
    empty_panel = new wxPanel(turns_parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL);
    empty_panel->SetCanFocus(false);
    empty_panel->Hide();
    turns_sizer->Add(empty_panel, 1, wxEXPAND | wxALL, 5);

    button_panel = new wxPanel(turns_parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL);
    wxBoxSizer* button_sizer = new wxBoxSizer(wxVERTICAL);
    const wxString message_choices[] = {
        _("Detect button change by key press/release"),
        _("Detect buton change by note value"),
        _("Detect button change by change note"),
    };
    radio_box_midi_message = new wxRadioBox(
        button_panel, wxID_ANY, _("Midi message type"), wxDefaultPosition, wxDefaultSize,
        WXSIZEOF(message_choices), message_choices, 1, wxRA_SPECIFY_COLS);
    radio_box_midi_message->SetSelection(0);
    button_sizer->Add(radio_box_midi_message, 0, wxALL, 5);
    button_panel->SetSizer(button_sizer);
    button_panel->Layout();
    button_sizer->Fit(button_panel);
    turns_sizer->Add(button_panel, 1, wxEXPAND | wxALL, 5);

    main_sizer->Add(side_sizer, 1, wxEXPAND, 0);
    frame_sizer->Add(main_sizer, 10, wxEXPAND, 0);

    root_panel->SetSizer(frame_sizer);
    wxBoxSizer* root_sizer = new wxBoxSizer(wxVERTICAL);
    root_sizer->Add(root_panel, 1, wxEXPAND, 0);
    SetSizer(root_sizer);
    status_bar = CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY);

    SetSize(size);
    fit_contents();

    Centre(wxBOTH);

    // Activation of the application goes to wxApp, which may pass it on here.
    Bind(wxEVT_ACTIVATE, &main_frame::OnActivate, this);
    Bind(wxEVT_ACTIVATE_APP, &main_frame::OnActivate, this);
    Bind(wxEVT_CLOSE_WINDOW, &main_frame::OnClose, this);
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectNew, this, menu_item_new->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectOpen, this, menu_item_load->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectRecent, this, ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectSaveas, this, menu_item_save_as->GetId());
    Bind(wxEVT_MENU, &main_frame::onMenuSelectSave, this, menu_item_save->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectExportOverview, this,
         menu_item_export_overview->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectPageSetup, this, menu_item_page_setup->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectPrintPreview, this,
         menu_item_print_preview->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectPrint, this, menu_item_print->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectRefreshMidi, this,
         menu_item_refresh_midi->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMennuSimulate, this, menu_item_simulate_key->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectAbout, this, menu_item_about->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectUndo, this, menu_item_undo->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectRedo, this, menu_item_redo->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectAssignInSequence, this,
         menu_item_assign_in_sequence->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectFillSeries, this, menu_item_fill_series->GetId());
    Bind(wxEVT_MENU, &main_frame::OnMenuSelectAll, this, menu_item_select_all->GetId());
    Bind(wxEVT_CHAR_HOOK, &main_frame::OnCharHook, this);
    Bind(wxEVT_MENU, &main_frame::OnAcceleratorQuit, this, ID_QUIT);
    // Control events are bound here by the control's id rather than on the control, so they
    // arrive whether they are raised by the control or sent to the frame directly.
    Bind(wxEVT_CHOICE, &main_frame::OnChoiceMidiDevice, this, midi_choices->GetId());
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, &main_frame::OnGridClick, this, grid->GetId());
    Bind(wxEVT_GRID_SELECT_CELL, &main_frame::OnGridSelectCell, this, grid->GetId());
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &main_frame::OnGridLabelLeftClick, this, grid->GetId());
    Bind(wxEVT_GRID_RANGE_SELECTING, &main_frame::OnGridRangeSelecting, this, grid->GetId());
    Bind(wxEVT_GRID_RANGE_SELECTED, &main_frame::OnGridRangeSelected, this, grid->GetId());
    // Key events do not travel up to the frame; bound on the grid, they come
    // before the grid's own handling of the key.
    grid->Bind(wxEVT_KEY_DOWN, &main_frame::OnGridKeyDown, this);
    grid->GetGridColLabelWindow()->Bind(wxEVT_MOTION, &main_frame::OnGridColLabelMotion, this);
    Bind(wxEVT_BUTTON, &main_frame::OnButtonClickDelete, this, button_delete->GetId());
    Bind(wxEVT_BUTTON, &main_frame::OnButtonClickSetAction, this, button_set_action->GetId());
    Bind(wxEVT_RADIOBOX, &main_frame::OnRadioBoxMidiMessageType, this,
         radio_box_midi_message->GetId());
    Bind(wxEVT_TIMER, &main_frame::OnTimer, this, m_timer1.GetId());
    Bind(wxEVT_DROP_FILES, &main_frame::OnDropFiles, this);
    SetDropTarget(new FileDrop(*this));

    m_timer1.Start(100);
}

main_frame::~main_frame()
{
    m_timer1.Stop();
}

void main_frame::fit_contents()
{
    // With larger text the contents need more room than the usual sizes;
    // a window smaller than its contents would cut the radio box off.
    const wxSize needed = room_needed(*root_panel->GetSizer()) + (GetSize() - GetClientSize());
    const wxSize min_size(std::max(800, needed.x), std::max(350, needed.y));
    SetSizeHints(min_size, wxDefaultSize);
    const wxSize size = GetSize();
    SetSize(wxSize(std::max(size.x, min_size.x), std::max(size.y, min_size.y)));
    Layout();
}

bool main_frame::Layout()
{
    const bool done = wxFrame::Layout();
    return root_panel ? root_panel->Layout() && done : done;
}

void main_frame::OnDropFiles(wxDropFilesEvent& event)
{
    event.Skip();
}

void main_frame::OnGridClick(wxGridEvent& event)
{
    event.Skip();
}

void main_frame::OnGridSelectCell(wxGridEvent& event)
{
    event.Skip();
}

void main_frame::OnGridLabelLeftClick(wxGridEvent& event)
{
    event.Skip();
}

void main_frame::OnGridRangeSelecting(wxGridRangeSelectEvent& event)
{
    event.Skip();
}

void main_frame::OnGridRangeSelected(wxGridRangeSelectEvent& event)
{
    event.Skip();
}

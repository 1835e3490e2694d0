#pragma once

#include "core/recent_maps.h"

#include <wx/frame.h>
#include <wx/timer.h>

class wxButton;
class wxChoice;
class wxDropFilesEvent;
class wxGrid;
class wxGridEvent;
class wxGridRangeSelectEvent;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxPanel;
class wxRadioBox;
class wxStaticText;
class wxStatusBar;

// Layout of the main window: builds the widgets, starts the polling timer and
// routes every event to a handler that MainFrame overrides.
class main_frame : public wxFrame
{
public:
    main_frame(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "Tonvik",
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(812, 350),
               long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~main_frame() override;

    // Lays out the panel that holds the contents too, which a frame's own
    // layout leaves alone while the panel keeps its size.
    bool Layout() override;

    // Makes the window's smallest size that of its shown contents, and the
    // window at least that large; for when a part is shown or hidden.
    void fit_contents();

protected:
    // The command of Ctrl+Q, which has no menu item.
    static constexpr int ID_QUIT = wxID_HIGHEST + 1;
    // The items of "Open Recent", newest first, which the controller makes.
    static constexpr int ID_RECENT_FIRST = wxID_HIGHEST + 2;
    static constexpr int ID_RECENT_LAST = ID_RECENT_FIRST + static_cast<int>(RecentMaps::MAX) - 1;

    wxMenuBar* menubar = nullptr;
    wxMenu* menu_main = nullptr;
    wxMenuItem* menu_item_new = nullptr;
    wxMenuItem* menu_item_load = nullptr;
    wxMenu* menu_recent = nullptr;
    wxMenuItem* menu_item_recent = nullptr;
    wxMenuItem* menu_item_save_as = nullptr;
    wxMenuItem* menu_item_save = nullptr;
    wxMenuItem* menu_item_export_overview = nullptr;
    wxMenuItem* menu_item_page_setup = nullptr;
    wxMenuItem* menu_item_print_preview = nullptr;
    wxMenuItem* menu_item_print = nullptr;
    wxMenuItem* menu_item_refresh_midi = nullptr;
    wxMenuItem* menu_item_simulate_key = nullptr;
    wxMenuItem* menu_item_about = nullptr;
    wxMenu* menu_edit = nullptr;
    wxMenuItem* menu_item_undo = nullptr;
    wxMenuItem* menu_item_redo = nullptr;
    wxMenuItem* menu_item_assign_in_sequence = nullptr;
    wxMenuItem* menu_item_fill_series = nullptr;
    wxMenuItem* menu_item_select_all = nullptr;

    wxPanel* root_panel = nullptr;
    wxChoice* midi_choices = nullptr;
    wxPanel* top_panel = nullptr;
    // The open input and its last message, beside the input choice.
    wxStaticText* activity_text = nullptr;

    // The bar that offers the maps kept by earlier runs, hidden until there
    // is one. Its buttons are bound by the recovery keeper, which fills it.
    wxPanel* recovery_panel = nullptr;
    wxStaticText* recovery_text = nullptr;
    wxButton* button_restore = nullptr;
    wxButton* button_discard = nullptr;
    wxButton* button_recovery_later = nullptr;

    wxGrid* grid = nullptr;

    wxPanel* key_panel = nullptr;
    wxStaticText* midi_channel_label = nullptr;
    wxStaticText* midi_octave_text = nullptr;
    wxButton* button_delete = nullptr;
    wxStaticText* note_label = nullptr;
    wxStaticText* note_text = nullptr;
    wxStaticText* note_name_text = nullptr;
    wxStaticText* action_label = nullptr;
    wxStaticText* action_text = nullptr;
    wxButton* button_set_action = nullptr;
    // The other entries that run the selected entry's action.
    wxStaticText* shared_action_text = nullptr;
    // How many rows are selected, when more than one is.
    wxStaticText* selected_count_text = nullptr;

    // Holds empty_panel and button_panel, of which one is shown, where the
    // toolkit needs it; otherwise they sit in root_panel.
    wxPanel* kind_panel = nullptr;
    wxPanel* empty_panel = nullptr;
    wxPanel* button_panel = nullptr;
    wxRadioBox* radio_box_midi_message = nullptr;
    wxStatusBar* status_bar = nullptr;

    wxTimer m_timer1;

    virtual void OnActivate(wxActivateEvent& event) { event.Skip(); }
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnMenuSelectNew(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectOpen(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectRecent(wxCommandEvent& event) { event.Skip(); }
    // Files dropped on the window, handed on once the drop has ended.
    virtual void OnDropFiles(wxDropFilesEvent& event);
    virtual void OnMenuSelectSaveas(wxCommandEvent& event) { event.Skip(); }
    virtual void onMenuSelectSave(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectExportOverview(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectPageSetup(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectPrintPreview(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectPrint(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectRefreshMidi(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMennuSimulate(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectAbout(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectUndo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectRedo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectAssignInSequence(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectFillSeries(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSelectAll(wxCommandEvent& event) { event.Skip(); }
    // Every key pressed in the window, before the window that has the focus
    // sees it.
    virtual void OnCharHook(wxKeyEvent& event) { event.Skip(); }
    virtual void OnAcceleratorQuit(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChoiceMidiDevice(wxCommandEvent& event) { event.Skip(); }
    // Defined out of line so that this header need not include wx/grid.h.
    virtual void OnGridClick(wxGridEvent& event);
    virtual void OnGridSelectCell(wxGridEvent& event);
    virtual void OnGridLabelLeftClick(wxGridEvent& event);
    virtual void OnGridRangeSelecting(wxGridRangeSelectEvent& event);
    virtual void OnGridRangeSelected(wxGridRangeSelectEvent& event);
    virtual void OnGridKeyDown(wxKeyEvent& event) { event.Skip(); }
    // The mouse over the column labels.
    virtual void OnGridColLabelMotion(wxMouseEvent& event) { event.Skip(); }
    virtual void OnButtonClickDelete(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonClickSetAction(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioBoxMidiMessageType(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTimer(wxTimerEvent& event) { event.Skip(); }
};

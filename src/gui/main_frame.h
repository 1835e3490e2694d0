#pragma once

#include "core/classify.h"
#include "core/learning.h"
#include "core/map_document.h"
#include "core/midi_device.h"
#include "core/recent_maps.h"
#include "core/sequence_pass.h"
#include "gui/file_chooser.h"
#include "gui/grid_sizing.h"
#include "gui/map_grid_table.h"
#include "gui/layout/main_frame.h"
#include "gui/modal_count.h"

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

class Notifier;
class OverviewPrinter;
class RecoveryKeeper;
class SaveError;
struct Overview;


// The main window: it shows the map document, row for row in the grid and
// the selected entry in the key panel, turns the user's commands and the
// MIDI input into the document's operations, and updates only what each
// change reports. Its method groups:
//   main_frame.cpp         start-up, the grid, document changes, closing
//   selection.cpp          selection, the key panel and the grid's keys
//   midi_input.cpp         MIDI devices, polling and learning
//   document_commands.cpp  New, Load, Open Recent, dropped maps, Save, Save as
//   dialog_commands.cpp    the action chooser, key simulation and About
//   overview_commands.cpp  Export Overview, Page Setup, Print Preview, Print
//   sequence_commands.cpp  Assign in Sequence, Fill Series, and several rows at once
class MainFrame : public main_frame, private MapDocumentListener
{
public:
    // The device outlives the frame. Without a chooser, files are chosen
    // with the toolkit's file dialog. Unsaved maps are kept for recovery in
    // `recovery_folder`, by default the user's state folder.
    MainFrame(wxWindow* parent, MidiDevice& midi,
              std::unique_ptr<FileChooser> file_chooser = nullptr,
              std::optional<std::string> recovery_folder = std::nullopt);
    ~MainFrame() override;

    // Call once the window is built, its icon set and shown. The first
    // activation fills the grid and the device list; an activation that
    // comes before this (Windows activates inside Show()) waits for it.
    void window_built();

    MapDocument& document() { return m_document; }
    const MapDocument& document() const { return m_document; }

    // The grid of entries: shows the whole map again.
    void load_grid();
    void reset_data();

    // Selection and key panel. Selecting a row also moves the grid cursor
    // there, so that arrow keys go on from the selected entry.
    void select_grid_row(int row, bool scroll = true);
    void set_key_panel();
    static wxString note_name(int note);
    // A grid row as one line of text, "Button, 0/36, BUTTON_DBO".
    static wxString row_text(const MidiKey& entry);

    // MIDI devices and polling. refresh_midi_list() is "Refresh Midi":
    // it releases the input, rescans and opens the first input that is not
    // a loop-back port; select_midi_input() opens the input chosen in the
    // list.
    void reset_midi();
    std::vector<std::pair<int, wxString>> get_midi_devices_info();
    void refresh_midi_list();
    void select_midi_input();
    void release_midi_input();
    // Reads what waits at the input, as one tick does.
    void poll_midi_input();
    // Looks for inputs plugged in or out, as every 20th tick does: rescans
    // when the system's list changed, or, with nothing open, when the
    // system cannot tell or the input wanted could not be opened or read.
    // The input open stays the one open, found again by name.
    void follow_devices();
    // Why the input could not be opened or read, in the MIDI library's
    // words; empty while it works.
    const wxString& midi_problem() const { return m_midi_problem; }
    // The activity line: the input and its last message, or why there is
    // none.
    wxString activity() const;

    // Learning. Events from a device never open a message box; the same
    // validation failures from the key simulation do.
    void process_midi_event(const MidiEvent& event);
    void new_midi_key_used(int channel, int note, int midi_message, bool report_invalid = true);
    bool is_valid_midi_key(int channel, int note, int midi_message, bool report_invalid) const;
    int get_midi_key(int channel, int note, int midi_message) const;
    void insert_new_mkey(int channel, int note, int midi_message);
    std::unique_ptr<MidiKey> new_mkey(int channel, int note, int midi_message) const;
    void order_midi_keys();

    // Document commands. save() is true when the map was written. A path
    // from the working folder is taken from the root at once, and the map
    // keeps it so.
    bool load(const wxString& path);
    bool save(const wxString& path);
    // Loads the map as "Load" does, and makes its folder the working one.
    bool open_map(const wxString& path);
    // Where the file dialogs open: the map's folder, or the nearest one
    // that still exists; the working folder for a map without a file; home
    // when neither can be found.
    wxString dialog_start_folder() const;
    // Opens the map after the first activation's set-up, as "Load" would.
    void open_at_start(const wxString& path) { m_start_map = path; }
    // The maps of "Open Recent", as kept in the user's settings and added to
    // by every load and save.
    const RecentMaps& recent_maps() const { return m_recent; }

    // Before the map is dropped: with unsaved changes, asks whether to save
    // them. True when the caller may go on (nothing unsaved, saved, or the
    // user chose not to save), false when the user cancelled or the save
    // did not happen.
    bool save_changes_first();
    // The map's name for the user: its file's name, or "Untitled".
    wxString map_name() const;

    // The rows selected in the grid, top to bottom; the selected entry's
    // alone when the grid highlights none.
    std::vector<int> selected_rows() const;
    // The pass of Assign in Sequence while it runs, or the one that just
    // ended, whose summary the activity line shows; nullptr otherwise.
    const SequencePass* sequence_pass() const { return m_pass.get(); }

    // The map at a glance, dated today, as exported and printed.
    Overview overview() const;
    // Writes the overview to the file chosen, a web page or a CSV table by
    // its name's ending (a web page, with ".html" added, for a name with
    // neither). True when it was written; the map is not touched either way.
    bool export_overview_to(const wxString& path);

protected:
    void OnActivate(wxActivateEvent& event) override;
    void OnClose(wxCloseEvent& event) override;
    void OnMenuSelectNew(wxCommandEvent& event) override;
    void OnMenuSelectOpen(wxCommandEvent& event) override;
    void OnMenuSelectRecent(wxCommandEvent& event) override;
    void OnDropFiles(wxDropFilesEvent& event) override;
    void OnMenuSelectSaveas(wxCommandEvent& event) override;
    void onMenuSelectSave(wxCommandEvent& event) override;
    void OnMenuSelectExportOverview(wxCommandEvent& event) override;
    void OnMenuSelectPageSetup(wxCommandEvent& event) override;
    void OnMenuSelectPrintPreview(wxCommandEvent& event) override;
    void OnMenuSelectPrint(wxCommandEvent& event) override;
    void OnMenuSelectRefreshMidi(wxCommandEvent& event) override;
    void OnMennuSimulate(wxCommandEvent& event) override;
    void OnMenuSelectAbout(wxCommandEvent& event) override;
    void OnMenuSelectUndo(wxCommandEvent& event) override;
    void OnMenuSelectRedo(wxCommandEvent& event) override;
    void OnMenuSelectAssignInSequence(wxCommandEvent& event) override;
    void OnMenuSelectFillSeries(wxCommandEvent& event) override;
    void OnMenuSelectAll(wxCommandEvent& event) override;
    void OnCharHook(wxKeyEvent& event) override;
    void OnAcceleratorQuit(wxCommandEvent& event) override;
    void OnChoiceMidiDevice(wxCommandEvent& event) override;
    void OnGridClick(wxGridEvent& event) override;
    void OnGridSelectCell(wxGridEvent& event) override;
    void OnGridLabelLeftClick(wxGridEvent& event) override;
    void OnGridRangeSelecting(wxGridRangeSelectEvent& event) override;
    void OnGridRangeSelected(wxGridRangeSelectEvent& event) override;
    void OnGridKeyDown(wxKeyEvent& event) override;
    void OnGridColLabelMotion(wxMouseEvent& event) override;
    void OnButtonClickDelete(wxCommandEvent& event) override;
    void OnButtonClickSetAction(wxCommandEvent& event) override;
    void OnRadioBoxMidiMessageType(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;

    // Tells the user that the map could not be saved.
    virtual void report_save_problem(const SaveError& error);
    // Tells the user that the overview could not be written.
    void report_export_problem(const SaveError& error);
    // The page set-up and printer settings of the session, made when first
    // needed.
    OverviewPrinter& printer();
    // Keeps the MIDI library's reason for an input that failed.
    void report_midi_problem(const wxString& problem);

    // How the input is read: it is opened for `buffer_size` events, and a
    // tick reads it READ_SIZE events at a time until none wait, but no more
    // than `reads_per_tick` times and for about `budget`, leaving the rest
    // to the next tick.
    static constexpr int READ_SIZE = 10;
    struct InputPace
    {
        int buffer_size = 4096;
        int reads_per_tick = std::numeric_limits<int>::max();
        std::chrono::microseconds budget{10000};
    };
    InputPace input_pace;

    MidiDevice& midi;
    std::unique_ptr<MidiDevice::Input> midi_input;
    bool first_activation = true;
    bool built = false;
    bool activated_before_built = false;
    std::vector<std::pair<int, wxString>> midi_info;
    PreviousMidiKey previo_midi_key{};

    std::unique_ptr<FileChooser> file_chooser;

    // What the user answered about unsaved changes.
    enum class UnsavedChanges
    {
        None,       // there were none
        Saved,
        Dropped,    // "Don't Save"
        Cancelled,  // or the save did not happen
    };
    UnsavedChanges ask_about_unsaved_changes();

    RecoveryKeeper& recovery() { return *m_recovery; }

private:
    // The input to keep open, found again by its name after a rescan (the
    // n-th input of that name, for identical controllers).
    struct WantedInput
    {
        wxString name;
        int occurrence = 0;
        // Opened by "Refresh Midi" or as it was plugged in, not chosen in
        // the list: a loop-back port opened so gives way to a controller
        // plugged in later.
        bool automatic = true;
    };

    // What the activity line says.
    struct Activity
    {
        enum class State
        {
            NoInput,     // none listed, or none wanted
            Open,
            CannotOpen,  // m_midi_problem says why
            Failed,      // a read failed; m_midi_problem says why
            Unplugged,   // the wanted input left the list
        };
        State state = State::NoInput;
        wxString input;
        wxString last_message;  // empty until the open input sends one
        int overflows = 0;
    };

    // Document changes seen during a tick, shown once at its end.
    struct PendingView
    {
        bool batching = false;
        bool grid_locked = false;
        bool rows = false;
        bool marks = false;
        bool selection = false;
        bool scroll = false;
        bool key_panel = false;
        // The title and the Edit menu.
        bool state = false;
    };

    void map_changed(const MapChange& change) override;
    // The title, and the Edit menu's texts and states, from the document.
    void show_document_state();
    // "Save": to the map's file, or through "Save as" for a map without one.
    bool save_to_own_file();
    // Puts the map first in "Open Recent", or takes it off, and keeps the
    // list in the settings.
    void remember_map(const std::string& path);
    void forget_map(const wxString& path);
    void change_recent_maps(const std::function<void(RecentMaps&)>& change);
    // Takes the list as the settings keep it, when they can be read.
    void read_recent_maps();
    void show_recent_maps();
    // Opens the first file dropped, when it is a map, and says why not
    // when not; nothing while a modal dialog is open.
    void open_dropped(const std::vector<wxString>& files);
    // Brings the grid's sizes, its marks, the selection and the key panel
    // up to date with the changes kept since the last time.
    void update_view();
    void begin_view_batch();
    void end_view_batch();
    // Tells the grid of the rows the change removed, inserted and rewrote.
    void show_rows(const MapChange& change);
    // Sizes the last column for the marks the map's entries have now.
    void count_marks();

    // The position of the wanted input in midi_info, or -1.
    int wanted_position() const;
    // `position` of midi_info as the input to keep open.
    WantedInput wanted_at(int position, bool automatic) const;
    // Opens the input at `position` in midi_info, telling the activity line.
    void open_input_at(int position);
    // Rescans, keeping the wanted input open when it is still listed, or
    // opening one newly plugged in when none is wanted or the wanted one was
    // an automatic loop-back.
    void rescan_inputs();
    // Shows midi_info in the choice, unless it shows those names already,
    // with `selection` chosen (-1: none); true when it filled the choice.
    // With `gone`, the input waited for, which is no longer listed, follows
    // the inputs as chosen, marked unplugged.
    bool show_inputs(int selection, const wxString& gone = wxString());
    void input_failed(const wxString& problem);
    // Puts the tick's last message, in words, into the activity.
    void take_last_event();
    // Sets the activity line from the activity, when its text changed.
    void show_activity();

    // Fills the grid with the default entry and the device list, once.
    void first_activation_setup();
    void fit_grid();
    // Shows the document's selection: the grid row, the cursor (unless the
    // grid is about to move it itself) and the key panel.
    void show_selection(bool scroll, bool move_cursor);
    // select_grid_row(), without moving the cursor when the grid is about
    // to move it itself.
    void select_row(int row, bool scroll, bool move_cursor);
    // The key panel follows the grid's cursor while the user extends or
    // toggles the grid's selection, which is left as the grid made it.
    void follow_grid_cursor(int row);
    // For a click with Ctrl, which the grid handles after the handler.
    void grid_toggles_selection();
    // "N selected" in the key panel, with more than one row selected.
    void show_selected_count();
    // Opens the action chooser on button and fader actions, on the selected
    // entry's action; empty when the user cancelled.
    std::string choose_series_action(const wxString& title);
    // Set Action on several rows: the chooser once, its action to the rows
    // of its kind.
    void set_action_on_rows(const std::vector<int>& rows);
    // Gives the pass the control a learned or simulated event used.
    void pass_touched(const KeyUse& use);
    // What the last command on several rows did, shown in the activity line
    // until the next message arrives.
    void report(const std::string& text);
    // Tab and Shift+Tab in the grid.
    void move_focus_from_grid(bool forward);
    // Tells assistive technology which entry is selected.
    void describe_selection();
    // The other entries with the selected entry's action, "0/37, 1/5".
    wxString shared_action_rows() const;

    MapDocument m_document;
    // The grid's rows, read from the document; the grid owns it.
    MapGridTable* m_table = nullptr;
    // After the document, which it listens to until it goes.
    std::unique_ptr<RecoveryKeeper> m_recovery;
    wxString m_midi_problem;
    wxString m_start_map;
    RecentMaps m_recent;
    ModalDialogCount m_modal_dialogs;

    // Set once the window has agreed to close.
    bool closing = false;
    std::optional<WantedInput> m_wanted;
    // Not in the list at the last rescan.
    bool m_wanted_missing = false;
    std::optional<std::string> m_system_inputs;
    Activity m_activity;
    // The last message of the tick, described when the tick ends.
    struct
    {
        bool set = false;
        MidiEvent event;
        Learned learned;
        const MidiKey* entry = nullptr;
    } m_last_event;
    PendingView m_pending;
    int m_ticks = 0;

    // Set while this class changes the grid's selection or cursor, so that
    // the notifications those changes raise are not taken for the user's.
    bool changing_grid = false;
    // Set while the grid toggles a row's selection for a click with Ctrl.
    bool m_grid_toggling = false;

    GridSizing grid_sizing;
    std::unique_ptr<Notifier> notifier;
    Notifier* previous_notifier = nullptr;
    std::unique_ptr<OverviewPrinter> m_printer;
    std::unique_ptr<SequencePass> m_pass;
    // The series' end came with the message the activity line shows next.
    bool m_pass_ended_by_touch = false;
    std::string m_report;
};

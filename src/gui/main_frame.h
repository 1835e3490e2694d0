#pragma once

#include "gui/file_chooser.h"
#include "gui/grid_sizing.h"
#include "gui/layout/main_frame.h"
#include "core/classify.h"
#include "core/midi_device.h"
#include "core/midi_key.h"

#include <memory>
#include <utility>
#include <vector>

class Notifier;

// The one controller of the program: it owns the document (the entry list
// shown row for row in the grid), the selection, the file name and the MIDI
// state. Its method groups live with their subsystems:
//   app/main_frame.cpp          start-up, the grid and closing
//   app/selection.cpp           selection and the key panel
//   midi/midi_input.cpp         MIDI devices and polling
//   midi/learning.cpp           learning controls from events
//   mapfile/document_commands.cpp  New, Load, Save, Save as
//   dialogs/dialog_commands.cpp     the action chooser and key simulation
class MainFrame : public main_frame
{
public:
    // The device outlives the frame. Without a chooser, files are chosen
    // with the toolkit's file dialog.
    MainFrame(wxWindow* parent, MidiDevice& midi,
              std::unique_ptr<FileChooser> file_chooser = nullptr);
    ~MainFrame() override;

    // Call once the window is built, its icon set and shown. The first
    // activation fills the grid and the device list; an activation that
    // comes before this (Windows activates inside Show()) waits for it.
    void window_built();

    // The grid of entries.
    void insert_mkey_in_grid(int x, const MidiKey& entry);
    void load_grid();
    void reset_data();

    // Selection and key panel. Selecting a row also moves the grid cursor
    // there, so that arrow keys go on from the selected entry.
    void select_grid_row(int row, bool scroll = true);
    void set_key_panel();
    static wxString note_name(int note);
    // A grid row as one line of text, "Button, 0/36, BUTTON_DBO".
    static wxString row_text(const MidiKey& entry);

    // MIDI devices and polling.
    void reset_midi();
    std::vector<std::pair<int, wxString>> get_midi_devices_info();
    void refresh_midi_list();
    void select_midi_input();
    void release_midi_input();
    void poll_midi_input();

    // Learning. Events from a device never open a message box; the same
    // validation failures from the key simulation do.
    void process_midi_event(const MidiEvent& event);
    void new_midi_key_used(int channel, int note, int midi_message, bool report_invalid = true);
    bool is_valid_midi_key(int channel, int note, int midi_message, bool report_invalid) const;
    int get_midi_key(int channel, int note, int midi_message) const;
    void insert_new_mkey(int channel, int note, int midi_message);
    std::unique_ptr<MidiKey> new_mkey(int channel, int note, int midi_message) const;
    void order_midi_keys();

    // Document commands.
    bool load(const wxString& path);
    void save(const wxString& path);

protected:
    void OnActivate(wxActivateEvent& event) override;
    void OnClose(wxCloseEvent& event) override;
    void OnMenuSelectNew(wxCommandEvent& event) override;
    void OnMenuSelectOpen(wxCommandEvent& event) override;
    void OnMenuSelectSaveas(wxCommandEvent& event) override;
    void onMenuSelectSave(wxCommandEvent& event) override;
    void OnMenuSelectRefreshMidi(wxCommandEvent& event) override;
    void OnMennuSimulate(wxCommandEvent& event) override;
    void OnAcceleratorQuit(wxCommandEvent& event) override;
    void OnChoiceMidiDevice(wxCommandEvent& event) override;
    void OnGridClick(wxGridEvent& event) override;
    void OnGridSelectCell(wxGridEvent& event) override;
    void OnGridLabelLeftClick(wxGridEvent& event) override;
    void OnGridRangeSelecting(wxGridRangeSelectEvent& event) override;
    void OnGridRangeSelected(wxGridRangeSelectEvent& event) override;
    void OnGridKeyDown(wxKeyEvent& event) override;
    void OnButtonClickDelete(wxCommandEvent& event) override;
    void OnButtonClickSetAction(wxCommandEvent& event) override;
    void OnRadioBoxMidiMessageType(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;

    // Index of the entry in midi_keys, or -1.
    int find_entry(const MidiKey* entry) const;
    bool has_selected_entry() const;
    // Rewrites the cells of every row from the list, rows unchanged in number.
    void refill_grid_rows();
    void fit_grid();
    // Changes one cell's text and keeps the grid's sizing counts right.
    void set_grid_cell(int row, int col, const wxString& text);
    // Tab and Shift+Tab in the grid.
    void move_focus_from_grid(bool forward);
    // Tells assistive technology which entry is selected.
    void describe_selection();

    MidiDevice& midi;
    std::unique_ptr<MidiDevice::Input> midi_input;
    int selected_mkey = 0;
    wxString filename;
    bool over_write = false;
    MidiKeyList midi_keys;
    bool first_activation = true;
    bool built = false;
    bool activated_before_built = false;
    std::vector<std::pair<int, wxString>> midi_info;
    PreviousMidiKey previo_midi_key{};

    std::unique_ptr<FileChooser> file_chooser;

private:
    // Fills the grid with the default entry and the device list, once.
    void first_activation_setup();
    void fill_grid_row(int row, const MidiKey& entry);
    // select_grid_row(), without moving the cursor when the grid is about
    // to move it itself.
    void select_row(int row, bool scroll, bool move_cursor);
    // Puts the grid's highlight back on the selected entry alone after the
    // user dragged, Shift- or Ctrl-selected.
    void keep_one_selected_row();

    // Set while this class changes the grid's selection or cursor, so that
    // the notifications those changes raise are not taken for the user's.
    bool changing_grid = false;

    GridSizing grid_sizing;
    std::unique_ptr<Notifier> notifier;
    Notifier* previous_notifier = nullptr;
};

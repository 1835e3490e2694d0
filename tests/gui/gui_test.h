#pragma once

// Helpers for tests of the GUI: one application per process (see main.cpp),
// modal dialogs answered through wxWidgets' testing hooks, and a main window
// whose state the tests can read.

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/modalhook.h>

// A wxTEST_DIALOG hook whose failures are test failures. An unexpected
// dialog is then answered by the fallback hook installed in main.cpp, so a
// test never waits for a person.
class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook
{
public:
    GTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func), m_file(file), m_line(line)
    {
    }

protected:
    void ReportFailure(const wxString& message) override
    {
        ADD_FAILURE_AT(m_file, m_line) << message.utf8_string();
    }

private:
    const char* m_file;
    int m_line;
};

#include "gui/main_frame.h"
#include "support/scripted_midi_device.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Expects a message box with the given caption, text and icon, and answers
// it with `answer` (wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL). The text under
// the message is checked when `extended` is given: it is that text, or
// `check` is called with it.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox>
{
public:
    using Check = std::function<void(const wxString&)>;

    ExpectMessageBox(const wxString& caption, const wxString& text, long icon,
                     int answer = wxID_OK, std::optional<wxString> extended = std::nullopt)
        : ExpectMessageBox(caption, text, icon, answer,
                           extended ? Check([expected = *extended](const wxString& seen) {
                               EXPECT_EQ(seen, expected);
                           })
                                    : Check())
    {
    }

    ExpectMessageBox(const wxString& caption, const wxString& text, long icon, int answer,
                     Check check)
        : m_caption(caption), m_text(text), m_icon(icon), m_answer(answer),
          m_extended(std::move(check))
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), m_caption);
        EXPECT_EQ(dialog->GetMessage(), m_text);
        if ( m_extended )
            m_extended(dialog->GetExtendedMessage());
        const long icons = wxICON_INFORMATION | wxICON_ERROR | wxICON_QUESTION | wxICON_WARNING;
        EXPECT_EQ(dialog->GetMessageDialogStyle() & icons, m_icon) << m_text.utf8_string();
        return m_answer;
    }

    wxString GetDefaultDescription() const override
    {
        return "message box \"" + m_text + "\"";
    }

private:
    wxString m_caption;
    wxString m_text;
    long m_icon;
    int m_answer;
    Check m_extended;
};

// Expects the question asked before unsaved changes are dropped, about the
// map of that name ("Untitled" for one without a file), answered with
// wxID_YES (Save), wxID_NO (Don't Save) or wxID_CANCEL.
inline ExpectMessageBox unsaved_changes_question(const wxString& name, int answer)
{
    return ExpectMessageBox("Tonvik", "Save changes to " + name + "?", wxICON_WARNING, answer,
                            wxString("If you don't save, your changes will be lost."));
}

// Expects one of the program's own dialogs; `answer` acts on it the way a
// user would and returns the id that closes it. The toolkit does not send
// the dialog its initialisation event when the hook answers, so `answer`
// should call InitDialog() first when the dialog relies on it.
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>>
{
public:
    explicit ExpectDialog(std::function<int(T&)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_answer(*dialog); }

    wxString GetDefaultDescription() const override
    {
        return wxGetDialogClassDescription(wxCLASSINFO(wxDialog), typeid(T));
    }

private:
    std::function<int(T&)> m_answer;
};

// Lets the next modal dialog of type T run its own loop on the screen, and
// calls `drive` in that loop once the dialog is shown, for the test to act
// on it with real key and mouse events. A dialog still open after `drive`
// fails the test and is ended with wxID_ABORT instead of waiting.
class RealModalDialogBase : public wxModalDialogHook
{
public:
    // The dialog that the fallback hook of main.cpp must let through.
    static const wxDialog* running() { return s_running; }

    bool shown() const { return m_shown; }
    int result() const { return m_result; }

protected:
    RealModalDialogBase() { Register(); }
    ~RealModalDialogBase() override { Unregister(); }

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

    virtual bool accepts(wxDialog* dialog) const = 0;
    virtual void drive(wxDialog* dialog) = 0;

private:
    static inline const wxDialog* s_running = nullptr;
    bool m_shown = false;
    int m_result = wxID_NONE;
};

template <class T>
class RealModalDialog : public RealModalDialogBase
{
public:
    explicit RealModalDialog(std::function<void(T&)> drive) : m_drive(std::move(drive)) {}

protected:
    bool accepts(wxDialog* dialog) const override { return dynamic_cast<T*>(dialog) != nullptr; }
    void drive(wxDialog* dialog) override { m_drive(*static_cast<T*>(dialog)); }

private:
    std::function<void(T&)> m_drive;
};

// Lets queued events, and those of the X server, be handled.
void process_pending_events();

// Real mouse and keyboard input through the X server. Without a window
// manager, keyboard focus follows the pointer, so keys go to the window the
// pointer was last moved over.
class RealInput
{
public:
    // `at` is in the window's client coordinates; `modifiers` are held
    // during the click (wxMOD_SHIFT, wxMOD_CONTROL).
    void click(wxWindow* window, const wxPoint& at, int modifiers = wxMOD_NONE);
    void double_click(wxWindow* window, const wxPoint& at);
    void drag(wxWindow* window, const wxPoint& from, const wxPoint& to);
    void hover(wxWindow* window, const wxPoint& at = wxPoint(10, 10));
    void key(int keycode, int modifiers = wxMOD_NONE);
    void text(const char* text);
};

// Answers the file dialogs with paths given by the test.
class ScriptedFileChooser : public FileChooser
{
public:
    bool choose(wxWindow* parent, const Request& request, wxString& path) override;

    // nullopt stands for Cancel.
    std::deque<std::optional<wxString>> answers;
    std::vector<Request> requests;
};

// The folder where the tests' windows keep unsaved maps, for the whole test
// run; MainFrameTest empties it after each test.
const std::string& test_recovery_folder();

// The main window with its state and widgets open to the tests.
class TestMainFrame : public MainFrame
{
public:
    TestMainFrame(MidiDevice& midi, std::unique_ptr<FileChooser> chooser,
                  const std::string& recovery_folder = test_recovery_folder());

    using MainFrame::activated_before_built;
    using MainFrame::first_activation;
    using MainFrame::input_pace;
    using MainFrame::midi_info;
    using MainFrame::midi_input;
    using MainFrame::previo_midi_key;
    using MainFrame::recovery;

    using main_frame::action_text;
    using main_frame::activity_text;
    using main_frame::button_delete;
    using main_frame::button_discard;
    using main_frame::button_recovery_later;
    using main_frame::button_restore;
    using main_frame::button_panel;
    using main_frame::button_set_action;
    using main_frame::empty_panel;
    using main_frame::grid;
    using main_frame::m_timer1;
    using main_frame::menu_item_about;
    using main_frame::menu_item_export_overview;
    using main_frame::menu_item_page_setup;
    using main_frame::menu_item_print;
    using main_frame::menu_item_print_preview;
    using main_frame::menu_item_load;
    using main_frame::menu_item_recent;
    using main_frame::menu_recent;
    using main_frame::ID_RECENT_FIRST;
    using main_frame::menu_item_new;
    using main_frame::menu_item_refresh_midi;
    using main_frame::menu_item_save;
    using main_frame::menu_item_save_as;
    using main_frame::menu_item_simulate_key;
    using main_frame::menu_item_undo;
    using main_frame::menu_item_redo;
    using main_frame::ID_QUIT;
    using main_frame::midi_choices;
    using main_frame::midi_channel_label;
    using main_frame::midi_octave_text;
    using main_frame::note_name_text;
    using main_frame::note_text;
    using main_frame::radio_box_midi_message;
    using main_frame::recovery_panel;
    using main_frame::recovery_text;
    using main_frame::shared_action_text;
    using main_frame::selected_count_text;
    using main_frame::menu_item_assign_in_sequence;
    using main_frame::menu_item_fill_series;
    using main_frame::menu_item_select_all;
    using main_frame::status_bar;

    // Real events, through the window's own event processing.
    void activate(bool active = true);
    void menu(wxMenuItem* item);
    // A menu command by its id, as an accelerator sends it.
    void command(int id);
    void click(wxButton* button);
    void choose_device(int position);
    void choose_message_kind(int position);
    void click_cell(int row, int col = 0);
    // Drops the files on the window through its drop target, as a file
    // manager's drop does, and lets the window handle them; false when the
    // window refused the drop.
    bool drop(const std::vector<wxString>& files);
    // "Open Recent"'s items as their labels.
    std::vector<wxString> recent_labels() const;

    // The rows with any highlighted cell.
    std::vector<int> highlighted_rows() const;
    // Client coordinates of a cell's centre in the grid window, and of a
    // row label's centre in the row-label window, as the grid is scrolled.
    wxPoint cell_point(int row, int col) const;
    wxPoint row_label_point(int row) const;
    void tick();

    // The document's file, as the window names it.
    wxString filename() const { return wxString::FromUTF8(document().filename()); }
    bool over_write() const { return document().over_write(); }

    // The entries as "channel/note/kind" texts, and the grid as its texts.
    std::vector<std::string> entries() const;
    std::vector<std::string> grid_rows() const;
    // The name of the input open, or "" when none is.
    std::string open_input_name() const;
};

// The grid row the window shows for an entry whose action no other entry
// has, as grid_rows() gives it: "Button|0/36|BUTTON_DBO| ".
std::string grid_text(const MidiKey& entry);
// The grid row the window shows for the document's entry at `row`, with
// the count of entries sharing its action in the last column when there
// are several: "Button|0/36|BUTTON_DBO|≡".
std::string grid_text(const MapDocument& document, int row);
// Every row of the document as grid_text() gives it.
std::vector<std::string> grid_texts(const MapDocument& document);

// A shown main window on a scripted MIDI device with no devices.
class MainFrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the map, as a load would, by entries made from
    // "channel/note/kind" triples as learning makes them; `adjust` may
    // change them first (another kind, an action).
    void set_document(const std::vector<std::array<int, 3>>& entries,
                      const std::function<void(MidiKeyList&)>& adjust = {});

    ScriptedMidiDevice midi;
    ScriptedFileChooser* chooser = nullptr;
    TestMainFrame* frame = nullptr;
};

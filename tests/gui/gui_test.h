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

#include "app/main_frame.h"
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
// it with `answer` (wxID_OK, wxID_YES, wxID_NO).
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox>
{
public:
    ExpectMessageBox(const wxString& caption, const wxString& text, long icon,
                     int answer = wxID_OK)
        : m_caption(caption), m_text(text), m_icon(icon), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), m_caption);
        EXPECT_EQ(dialog->GetMessage(), m_text);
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
};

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

// Answers the file dialogs with paths given by the test.
class ScriptedFileChooser : public FileChooser
{
public:
    bool choose(wxWindow* parent, const Request& request, wxString& path) override;

    // nullopt stands for Cancel.
    std::deque<std::optional<wxString>> answers;
    std::vector<Request> requests;
};

// The main window with its state and widgets open to the tests.
class TestMainFrame : public MainFrame
{
public:
    TestMainFrame(MidiDevice& midi, std::unique_ptr<FileChooser> chooser);

    using MainFrame::filename;
    using MainFrame::first_activation;
    using MainFrame::midi_info;
    using MainFrame::midi_input;
    using MainFrame::midi_keys;
    using MainFrame::over_write;
    using MainFrame::previo_midi_key;
    using MainFrame::selected_mkey;

    using main_frame::action_text;
    using main_frame::button_delete;
    using main_frame::button_panel;
    using main_frame::button_set_action;
    using main_frame::empty_panel;
    using main_frame::grid;
    using main_frame::m_timer1;
    using main_frame::menu_item_about;
    using main_frame::menu_item_load;
    using main_frame::menu_item_new;
    using main_frame::menu_item_refresh_midi;
    using main_frame::menu_item_save;
    using main_frame::menu_item_save_as;
    using main_frame::menu_item_simulate_key;
    using main_frame::midi_choices;
    using main_frame::midi_octave_text;
    using main_frame::note_name_text;
    using main_frame::note_text;
    using main_frame::radio_box_midi_message;
    using main_frame::status_bar;

    // Real events, through the window's own event processing.
    void activate(bool active = true);
    void menu(wxMenuItem* item);
    void click(wxButton* button);
    void choose_device(int position);
    void choose_message_kind(int position);
    void click_cell(int row, int col = 0);
    void tick();

    // The entries as "channel/note/kind" texts, and the grid as its texts.
    std::vector<std::string> entries() const;
    std::vector<std::string> grid_rows() const;
};

// A shown main window on a scripted MIDI device with no devices.
class MainFrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds an entry list from "channel/note/kind" triples, as a load would.
    void set_document(const std::vector<std::array<int, 3>>& entries);

    ScriptedMidiDevice midi;
    ScriptedFileChooser* chooser = nullptr;
    TestMainFrame* frame = nullptr;
};

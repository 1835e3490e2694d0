/*
 * Drives a main window from GUI tests along two routes. Simulated mouse and key input goes through
 * the screen, so pending events must be handled before its effect can be seen; the TestMainFrame
 * methods build events by hand and have them processed before they return. Real modal dialogs are
 * driven from a callback queued before their own loop starts, with one static pointer, shared by
 * the hooks, marking the dialog in progress. The text functions turn document and grid into
 * strings to compare, and the fixture creates and destroys the window around each test.
 */
#include "gui_test.h"
#include "support/temporary_folder.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

// Each call takes at least 100 ms, ten sleeps of 10 ms, so RealInput::drag() with its eight calls
// needs 800 ms or more.
void process_pending_events()
{
    // The X server delivers simulated input asynchronously: a few rounds
    // with short waits let it arrive and be dispatched.
    for ( int round = 0; round < 10; ++round )
    {
        wxYield();
        wxMilliSleep(10);
    }
    // Handles what arrived during the last sleep.
    wxYield();
}

namespace
{

// Handles Shift and Control only; any other flag in `modifiers` is ignored without a failure.
void modifier_keys(wxUIActionSimulator& sim, int modifiers, bool down)
{
    const int keys[][2] = {{wxMOD_SHIFT, WXK_SHIFT}, {wxMOD_CONTROL, WXK_CONTROL}};
    for ( const auto& key : keys )
    {
        if ( modifiers & key[0] )
            down ? sim.KeyDown(key[1]) : sim.KeyUp(key[1]);
    }
}

} // namespace

void RealInput::hover(wxWindow* window, const wxPoint& at)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(at));
    process_pending_events();
}

void RealInput::click(wxWindow* window, const wxPoint& at, int modifiers)
{
    // MouseClick() acts wherever the pointer is, so the pointer has to be moved first.
    hover(window, at);
    wxUIActionSimulator sim;
    modifier_keys(sim, modifiers, true);
    sim.MouseClick();
    // Without the release the keys would stay down for the input that follows.
    modifier_keys(sim, modifiers, false);
    process_pending_events();
}

void RealInput::double_click(wxWindow* window, const wxPoint& at)
{
    hover(window, at);
    wxUIActionSimulator sim;
    sim.MouseDblClick();
    process_pending_events();
}

void RealInput::drag(wxWindow* window, const wxPoint& from, const wxPoint& to)
{
    hover(window, from);
    wxUIActionSimulator sim;
    sim.MouseDown();
    process_pending_events();
    // Through every point on the way, as a hand would.
    const int steps = 5;
    for ( int step = 1; step <= steps; ++step )
    {
        // Multiplying before dividing keeps rounding errors from adding up: over 7 pixels the
        // steps lie at 1, 2, 4, 5 and 7, so the last is exactly `to`, while taking 7 / 5 first
        // would stop at 5.
        sim.MouseMove(window->ClientToScreen(from + (to - from) * step / steps));
        process_pending_events();
    }
    sim.MouseUp();
    process_pending_events();
}

void RealInput::key(int keycode, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(keycode, modifiers);
    process_pending_events();
}

void RealInput::text(const char* text)
{
    wxUIActionSimulator sim;
    sim.Text(text);
    process_pending_events();
}

int RealModalDialogBase::Enter(wxDialog* dialog)
{
    // wxID_NONE lets ShowModal() carry on. While one dialog is driven, another opened from it is
    // not taken here even if its type fits, and is left to the other hooks.
    if ( s_running || !accepts(dialog) )
        return wxID_NONE;

    s_running = dialog;
    m_shown = true;
    // Queued here but run by the dialog's own loop, since ShowModal() blocks its caller until the
    // dialog ends. The lambda holds `this`, so the hook object must outlive that loop.
    dialog->CallAfter([this, dialog] {
        process_pending_events();
        drive(dialog);
        process_pending_events();
        // wxMSW's IsModal() stays true until ShowModal() returns, which it
        // cannot do before this call does; an ended dialog is hidden on every
        // port.
        if ( dialog->IsShown() )
        {
            ADD_FAILURE() << "the dialog was still open after the test's input";
            dialog->EndModal(wxID_ABORT);
        }
    });
    return wxID_NONE;
}

void RealModalDialogBase::Exit(wxDialog* dialog)
{
    // Other dialogs, such as nested ones, also end up here and must not overwrite m_result.
    // Clearing the pointer lets a later dialog be driven.
    if ( dialog == s_running )
    {
        m_result = dialog->GetReturnCode();
        s_running = nullptr;
    }
}

bool ScriptedFileChooser::choose(wxWindow* /* parent */, const Request& request, wxString& path)
{
    // Recorded before the answer is looked up, so cancelled and unexpected requests can be checked
    // too. With a path and then nullopt as answers, the first call returns true, the second false,
    // and a third fails the test; only the first writes `path`.
    requests.push_back(request);
    if ( answers.empty() )
    {
        ADD_FAILURE() << "unexpected file dialog \"" << request.message.utf8_string() << "\"";
        return false;
    }

    // A copy, because pop_front() destroys the element.
    const std::optional<wxString> answer = answers.front();
    answers.pop_front();
    if ( !answer )
        return false;
    path = *answer;
    return true;
}

const std::string& test_recovery_folder()
{
    static const TemporaryFolder folder;
    return folder.path();
}

TestMainFrame::TestMainFrame(MidiDevice& midi, std::unique_ptr<FileChooser> chooser,
                             const std::string& recovery_folder)
    : MainFrame(nullptr, midi, std::move(chooser), recovery_folder)
{
    // Ticks are sent by the tests themselves, so that events are read when
    // a test says so and not whenever a nested loop happens to run.
    m_timer1.Stop();
}

void TestMainFrame::activate(bool active)
{
    // The program marks the window built right after showing it; the tests
    // do it here, after scripting the devices, so that the set-up sees them
    // whether or not Show() activated the window.
    if ( !built )
        window_built();
    wxActivateEvent event(wxEVT_ACTIVATE, active, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void TestMainFrame::menu(wxMenuItem* item)
{
    command(item->GetId());
}

// The event goes straight to the window, so the handler runs even when the menu item is disabled.
void TestMainFrame::command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void TestMainFrame::click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void TestMainFrame::choose_device(int position)
{
    // SetSelection() sends no event of its own, so one follows by hand with the same position.
    midi_choices->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, midi_choices->GetId());
    event.SetEventObject(midi_choices);
    event.SetInt(position);
    midi_choices->ProcessWindowEvent(event);
}

void TestMainFrame::choose_message_kind(int position)
{
    radio_box_midi_message->SetSelection(position);
    wxCommandEvent event(wxEVT_RADIOBOX, radio_box_midi_message->GetId());
    event.SetEventObject(radio_box_midi_message);
    event.SetInt(position);
    radio_box_midi_message->ProcessWindowEvent(event);
}

void TestMainFrame::click_cell(int row, int col)
{
    // A click raises the click event; the grid's default processing of it
    // then makes the cell current, which raises the select-cell event.
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, col);
    grid->ProcessWindowEvent(click);
    grid->SetGridCursor(row, col);
}

bool TestMainFrame::drop(const std::vector<wxString>& files)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(GetDropTarget());
    if ( !target )
    {
        ADD_FAILURE() << "the window takes no dropped files";
        return false;
    }
    wxArrayString names;
    for ( const wxString& file : files )
        names.push_back(file);
    // The result is the drop target's answer, given before the queued handling below has run.
    const bool taken = target->OnDropFiles(10, 10, names);
    // The window handles the files once the drop has ended.
    wxTheApp->ProcessPendingEvents();
    return taken;
}

std::vector<wxString> TestMainFrame::recent_labels() const
{
    std::vector<wxString> labels;
    for ( const wxMenuItem* item : menu_recent->GetMenuItems() )
        labels.push_back(item->GetItemLabel());
    return labels;
}

void TestMainFrame::tick()
{
    wxTimerEvent event(m_timer1);
    ProcessWindowEvent(event);
}

std::vector<int> TestMainFrame::highlighted_rows() const
{
    std::vector<int> rows;
    for ( int row = 0; row < grid->GetNumberRows(); ++row )
    {
        for ( int col = 0; col < grid->GetNumberCols(); ++col )
        {
            // One highlighted cell is enough: cells (2,0), (2,3) and (5,1) give rows 2 and 5, each
            // once.
            if ( grid->IsInSelection(row, col) )
            {
                rows.push_back(row);
                break;
            }
        }
    }
    return rows;
}

wxPoint TestMainFrame::cell_point(int row, int col) const
{
    const wxRect rect = grid->CellToRect(row, col);
    // CellToRect() ignores scrolling. A centre at y 210 in a grid scrolled down by 150 pixels
    // becomes y 60; a cell scrolled out of view gives a point outside the window.
    return grid->CalcScrolledPosition(rect.GetPosition() + rect.GetSize() / 2);
}

wxPoint TestMainFrame::row_label_point(int row) const
{
    // Row labels scroll vertically with the cells but not sideways, so only y is taken from the
    // cell.
    const wxPoint centre = cell_point(row, 0);
    return wxPoint(grid->GetRowLabelSize() / 2, centre.y);
}

std::vector<std::string> TestMainFrame::entries() const
{
    std::vector<std::string> texts;
    for ( const auto& entry : document().midi_keys() )
    {
        texts.push_back(std::to_string(entry->octave) + "/" + std::to_string(entry->note) + "/"
                        + std::to_string(entry->midi_message));
    }
    return texts;
}

std::vector<std::string> TestMainFrame::grid_rows() const
{
    std::vector<std::string> rows;
    for ( int row = 0; row < grid->GetNumberRows(); ++row )
    {
        wxString text = grid->GetCellValue(row, 0);
        for ( int col = 1; col < grid->GetNumberCols(); ++col )
            text += "|" + grid->GetCellValue(row, col);
        rows.push_back(text.utf8_string());
    }
    return rows;
}

std::string TestMainFrame::open_input_name() const
{
    // The cast gives null both when no input is open and when it is of another class.
    const auto* input = dynamic_cast<const ScriptedMidiDevice::ScriptedInput*>(midi_input.get());
    return input ? input->name() : std::string();
}

std::string grid_text(const MidiKey& entry)
{
    const char* const kinds[] = {"Button", "Fader", "Encoder", "Selector"};
    // Type 1 gives "Fader"; -1 or 4 gives "N/A" instead of reading outside the array.
    const bool known = entry.object_type >= 0 && entry.object_type < 4;
    // An action the catalogue lacks is marked as such.
    return std::string(known ? kinds[entry.object_type] : "N/A") + "|"
           + std::to_string(entry.octave) + "/" + std::to_string(entry.note) + "|" + entry.action
           + (has_unknown_action(entry) ? " (unknown)" : "") + "| ";
}

std::string grid_text(const MapDocument& document, int row)
{
    const MidiKey& entry = document.entry(row);
    std::string text = grid_text(entry);
    // The count includes the entry itself, so 2 means one other entry has the same action. Entries
    // with an empty action would match each other and are left out below.
    const auto sharing = std::count_if(
        document.midi_keys().begin(), document.midi_keys().end(),
        [&](const std::unique_ptr<MidiKey>& other) { return other->action == entry.action; });
    if ( entry.action.empty() || sharing < 2 )
        return text;
    // "≡" in place of the blank.
    return text.substr(0, text.size() - 1) + "\xe2\x89\xa1";
}

std::vector<std::string> grid_texts(const MapDocument& document)
{
    std::vector<std::string> texts;
    for ( int row = 0; row < document.size(); ++row )
        texts.push_back(grid_text(document, row));
    return texts;
}

void MainFrameTest::SetUp()
{
    auto scripted = std::make_unique<ScriptedFileChooser>();
    // Taken before the move: the frame gets ownership, and this pointer serves the test only while
    // the chooser lives.
    chooser = scripted.get();
    frame = new TestMainFrame(midi, std::move(scripted));
    frame->Show();
}

void MainFrameTest::TearDown()
{
    frame->Destroy();
    // Destroy() only schedules the deletion of a top-level window; idle processing carries it out.
    // It has to happen before the folder is emptied and before `midi`, which the frame was given
    // by reference, goes away with the fixture.
    wxTheApp->ProcessIdle();
    // A window that went with unsaved changes kept them; the next test's
    // window would offer them.
    for ( const auto& entry : std::filesystem::directory_iterator(test_recovery_folder()) )
        std::filesystem::remove_all(entry.path());
}

void MainFrameTest::set_document(const std::vector<std::array<int, 3>>& entries,
                                 const std::function<void(MidiKeyList&)>& adjust)
{
    MidiKeyList list;
    for ( const auto& values : entries )
        list.push_back(new_mkey(values[0], values[1], values[2]));
    // An empty function is skipped; otherwise it changes the local list before the document
    // receives it.
    if ( adjust )
        adjust(list);
    frame->document().replace(std::move(list), "");
}

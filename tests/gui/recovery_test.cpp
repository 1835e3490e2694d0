#include "gui_test.h"

#include "core/map_writer.h"
#include "core/recovery.h"
#include "gui/port/native_window.h"
#include "gui/recovery_keeper.h"
#include "platform/native_path.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stockitem.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A window on the tests' recovery folder, into which maps that earlier runs
// kept can be put before its first activation.
class RecoveryTest : public MainFrameTest
{
protected:
    const std::string& folder() const { return test_recovery_folder(); }

    std::string kept_path() const { return frame->recovery().kept_path(); }

    // The map a window kept and left, as a run that ended would.
    std::string leave_map(const std::vector<std::array<int, 3>>& triples,
                          const std::string& filename, std::int64_t time)
    {
        MidiKeyList entries;
        for ( const auto& values : triples )
            entries.push_back(new_mkey(values[0], values[1], values[2]));
        RecoveryStore gone(folder());
        gone.keep(entries, filename, time);
        return gone.kept_path();
    }

    void learn(int channel, int note) { frame->new_midi_key_used(channel, note, MESSAGE_PRESS); }

    // The entries and file name of the map kept in `path`, as entry texts
    // and then the name.
    static std::vector<std::string> kept(const std::string& path)
    {
        const KeptMap map = read_kept_map(path);
        EXPECT_EQ(map.problem, "");
        std::vector<std::string> texts;
        for ( const auto& entry : map.entries )
            texts.push_back(grid_text(*entry));
        texts.push_back("file " + map.filename);
        return texts;
    }

    // The window's map in the same form: its entries, as the grid shows
    // them but for the marks of shared actions, then its file name.
    static std::vector<std::string> shown(const TestMainFrame& window)
    {
        std::vector<std::string> texts;
        for ( const auto& entry : window.document().midi_keys() )
            texts.push_back(grid_text(*entry));
        texts.push_back("file " + window.filename().utf8_string());
        return texts;
    }
    std::vector<std::string> shown() const { return shown(*frame); }

    // The bar as the user sees it: its text and the buttons it shows.
    std::string bar() const
    {
        if ( !frame->recovery_panel->IsShown() )
            return "hidden";
        std::string text = frame->recovery_text->GetLabel().utf8_string();
        for ( wxButton* button :
              {frame->button_restore, frame->button_discard, frame->button_recovery_later} )
        {
            if ( button->IsShown() )
                text += " [" + button->GetLabelText().utf8_string() + "]";
        }
        return text;
    }

    // The question Discard asks, about the map of that name with `controls`
    // ("5 controls"), answered with wxID_OK (Discard) or wxID_CANCEL.
    static ExpectMessageBox discard_question(const wxString& name, const wxString& controls,
                                             int answer)
    {
        return ExpectMessageBox("Tonvik",
                                "Discard the kept map of " + name + ", " + controls
                                    + "? It cannot be restored.",
                                wxICON_WARNING, answer);
    }

    static std::string when(std::int64_t time)
    {
        return wxDateTime(static_cast<time_t>(time)).Format("%Y-%m-%d %H:%M").utf8_string();
    }

    void keep_timer_fires()
    {
        wxTimer& timer = frame->recovery().keep_timer();
        ASSERT_TRUE(timer.IsRunning());
        timer.Stop();
        timer.Notify();
    }
};

} // namespace

TEST_F(RecoveryTest, TheMapIsKeptWithinTwoSecondsOfItsFirstUnsavedChange)
{
    frame->activate();
    wxTimer& timer = frame->recovery().keep_timer();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(fs::exists(kept_path()));

    learn(0, 36);
    ASSERT_TRUE(timer.IsRunning());
    EXPECT_TRUE(timer.IsOneShot());
    EXPECT_LE(timer.GetInterval(), 2000);
    EXPECT_FALSE(fs::exists(kept_path()));
    keep_timer_fires();
    EXPECT_EQ(kept(kept_path()), shown());

    // Selecting an entry changes nothing that is kept.
    learn(0, 36);
    EXPECT_FALSE(timer.IsRunning());
    // The next change is kept in its turn.
    frame->click(frame->button_delete);
    keep_timer_fires();
    EXPECT_EQ(kept(kept_path()), shown());
}

// A burst of learning that never pauses is kept all the same: the delay runs
// from its first change and is not put off by the others.
TEST_F(RecoveryTest, ABurstOfChangesDoesNotPutTheKeepingOff)
{
    frame->activate();
    for ( int note = 1; note <= 25; ++note )
    {
        learn(0, note);
        // About a tenth of a second, with the timers' events handled.
        process_pending_events();
    }
    ASSERT_TRUE(fs::exists(kept_path()));
    EXPECT_GT(read_kept_map(kept_path()).entries.size(), 1u);
}

TEST_F(RecoveryTest, TheKeptMapGoesWhenTheMapHasNoUnsavedChangesAnyMore)
{
    // Loading moves into the map's folder, which goes with the test.
    struct WorkingFolder
    {
        ~WorkingFolder() { std::filesystem::current_path(before); }
        std::filesystem::path before = std::filesystem::current_path();
    } working_folder;
    TemporaryFolder maps;
    write_plain_file(maps.path("show.cvmidi"), create_xml(MidiKeyList()));
    const struct
    {
        const char* name;
        std::function<void(TestMainFrame&, ScriptedFileChooser&)> act;
    } cases[] = {
        {"saved",
         [&](TestMainFrame& f, ScriptedFileChooser& c) {
             c.answers.push_back(wxString::FromUTF8(maps.path("saved")));
             f.menu(f.menu_item_save_as);
         }},
        // The learned change is dropped on purpose: "Don't Save".
        {"a new map",
         [](TestMainFrame& f, ScriptedFileChooser&) {
             wxTEST_DIALOG(f.menu(f.menu_item_new),
                           unsaved_changes_question(f.map_name(), wxID_NO));
         }},
        {"a map loaded",
         [&](TestMainFrame& f, ScriptedFileChooser& c) {
             c.answers.push_back(wxString::FromUTF8(maps.path("show.cvmidi")));
             wxTEST_DIALOG(f.menu(f.menu_item_load),
                           unsaved_changes_question(f.map_name(), wxID_NO));
         }},
    };
    frame->activate();
    int note = 36;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        learn(0, ++note);
        keep_timer_fires();
        ASSERT_TRUE(fs::exists(kept_path()));
        c.act(*frame, *chooser);
        EXPECT_FALSE(frame->document().modified());
        EXPECT_FALSE(fs::exists(kept_path()));
        EXPECT_FALSE(frame->recovery().keep_timer().IsRunning());
    }
}

TEST_F(RecoveryTest, ClosingKeepsUnsavedWorkUnlessItIsDroppedOnPurpose)
{
    const auto close_answering = [](int answer) {
        return [answer](TestMainFrame& f) {
            wxTEST_DIALOG(f.Close(), unsaved_changes_question("Untitled", answer));
            // A close the user cancelled leaves the window, which goes here.
            if ( !wxTheApp->IsScheduledForDestruction(&f) )
                f.Destroy();
        };
    };
    const struct
    {
        const char* name;
        bool unsaved;
        std::function<void(TestMainFrame&)> close;
        bool kept;
    } cases[] = {
        // The session ending, or a signal.
        {"closed by force", true, [](TestMainFrame& f) { f.Close(true); }, true},
        {"gone without a close", true, [](TestMainFrame& f) { f.Destroy(); }, true},
        {"closing cancelled", true, close_answering(wxID_CANCEL), true},
        {"changes dropped on purpose", true, close_answering(wxID_NO), false},
        {"nothing unsaved", false, [](TestMainFrame& f) { f.Close(); }, false},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        auto* window = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        window->Show();
        window->activate();
        window->new_midi_key_used(0, 36, MESSAGE_PRESS);
        // Kept once before, with less in it: closing keeps the map as it is.
        window->recovery().keep_timer().Notify();
        window->new_midi_key_used(0, 40, MESSAGE_PRESS);
        if ( !c.unsaved )
            window->document().new_map();
        const std::string path = window->recovery().kept_path();
        const std::vector<std::string> expected = shown(*window);
        c.close(*window);
        wxTheApp->ProcessIdle();

        ASSERT_EQ(fs::exists(path), c.kept);
        if ( c.kept )
        {
            EXPECT_EQ(kept(path), expected);
        }
        fs::remove(path);
    }
}

TEST_F(RecoveryTest, KeptMapsAreOfferedInTurn)
{
    const std::int64_t now = wxDateTime::Now().GetTicks();
    const std::string older = leave_map({{0, 36, MESSAGE_PRESS}, {1, 7, MESSAGE_FADER}},
                                        "/shows/friday.cvmidi", now - 7200);
    const std::string newer = leave_map({{2, 1, MESSAGE_PRESS}}, "", now - 60);
    const std::string broken = path_in_folder(folder(), "unsaved-1-00000000000000aa.cvmidi");
    write_plain_file(broken, "<MIDIMAP>\n<BUTTONS>\n");
    // A map kept by a program that still runs is not offered.
    RecoveryStore running(folder());
    running.keep(MidiKeyList(), "/shows/running.cvmidi", now - 10);

    frame->activate();
    EXPECT_EQ(bar(), "Tonvik ended without saving this map (1 of 3):\nfriday.cvmidi, 2 controls, kept "
                         + when(now - 7200) + " [Restore] [Discard] [Later]");
    // Learning goes on while the bar waits.
    learn(3, 3);
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "3/3/0"}));

    // Restore: the kept map is the window's map, unsaved, with its file
    // name; it is kept as this window's, and the old copy goes.
    frame->document().new_map();
    frame->click(frame->button_restore);
    EXPECT_EQ(frame->grid_rows(),
              std::vector<std::string>({"Button|0/36|BUTTON_DBO| ", "Fader|1/7|FADER_MASTER| "}));
    EXPECT_EQ(frame->filename(), "/shows/friday.cvmidi");
    EXPECT_TRUE(frame->document().modified());
    EXPECT_FALSE(frame->over_write());
    EXPECT_FALSE(fs::exists(older));
    EXPECT_EQ(kept(kept_path()), shown());

    EXPECT_EQ(bar(), "Tonvik ended without saving this map (2 of 3):\nUntitled, 1 control, kept "
                         + when(now - 60) + " [Restore] [Discard] [Later]");
    wxTEST_DIALOG(frame->click(frame->button_discard),
                  discard_question("Untitled", "1 control", wxID_OK));
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_EQ(frame->filename(), "/shows/friday.cvmidi");

    EXPECT_EQ(bar(), "A kept unsaved map cannot be read and is left where it is:\n" + broken
                         + ": line 3, column 1: no element found [Dismiss]");
    frame->button_recovery_later->SetFocus();
    process_pending_events();
    ASSERT_EQ(wxWindow::FindFocus(), frame->button_recovery_later);
    frame->click(frame->button_recovery_later);
    EXPECT_EQ(bar(), "hidden");
    EXPECT_TRUE(fs::exists(broken));
    // The focus goes on to the list, as at the start, rather than stay on a
    // hidden button.
    process_pending_events();
    EXPECT_EQ(wxWindow::FindFocus(), frame->grid);
}

TEST_F(RecoveryTest, NothingKeptNoBar)
{
    frame->activate();
    EXPECT_EQ(bar(), "hidden");
}

TEST_F(RecoveryTest, LaterLeavesTheMapForTheNextStart)
{
    const std::string path = leave_map({{0, 36, MESSAGE_PRESS}}, "/shows/a.cvmidi", 100);
    frame->activate();
    ASSERT_NE(bar(), "hidden");
    frame->click(frame->button_recovery_later);
    EXPECT_EQ(bar(), "hidden");
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
    EXPECT_TRUE(fs::exists(path));

    auto* next = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
    next->Show();
    next->activate();
    EXPECT_TRUE(next->recovery_panel->IsShown());
    next->Destroy();
    wxTheApp->ProcessIdle();
}

// A folder that takes no map: here a file stands where the folder would be.
// (A missing folder above it would not do: Windows tells that apart from a
// folder not made yet no more than it must.)
TEST_F(RecoveryTest, AMapThatCannotBeKeptIsToldOnce)
{
    TemporaryFolder base;
    write_plain_file(base.path("tonvik"), "");
    auto* window = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>(),
                                     path_in_folder(base.path(), "tonvik"));
    window->Show();
    window->activate();
    ASSERT_TRUE(window->recovery_panel->IsShown());
    EXPECT_TRUE(window->recovery_text->GetLabel().StartsWith(
        "Kept unsaved maps cannot be looked for:\ncannot list the folder "))
        << window->recovery_text->GetLabel();
    window->click(window->button_recovery_later);
    EXPECT_FALSE(window->recovery_panel->IsShown());

    window->new_midi_key_used(0, 36, MESSAGE_PRESS);
    window->recovery().keep_timer().Notify();
    ASSERT_TRUE(window->recovery_panel->IsShown());
    EXPECT_TRUE(window->recovery_text->GetLabel().StartsWith(
        "Unsaved changes cannot be kept for recovery:\n"))
        << window->recovery_text->GetLabel();
    EXPECT_FALSE(window->button_restore->IsShown());
    EXPECT_EQ(window->button_recovery_later->GetLabelText(), "Dismiss");
    window->click(window->button_recovery_later);
    EXPECT_FALSE(window->recovery_panel->IsShown());

    // Dismissed, the same failure is not told again at every change.
    window->new_midi_key_used(0, 40, MESSAGE_PRESS);
    window->recovery().keep_timer().Notify();
    EXPECT_FALSE(window->recovery_panel->IsShown());

    // Work that cannot be kept does not end with the program.
    window->recovery().shut_down_if_asked(SIGTERM);
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(window));
    window->recovery().closing(false);
    window->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(RecoveryTest, ASignalToEndKeepsTheMapAndClosesTheWindow)
{
    frame->activate();
    learn(0, 36);
    frame->recovery().shut_down_if_asked(0);
    EXPECT_FALSE(fs::exists(kept_path()));

    frame->recovery().shut_down_if_asked(SIGTERM);
    EXPECT_EQ(kept(kept_path()), shown());
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
}

// A modal dialog's loop would keep the window from going: the dialog is
// ended as Cancel would end it, and the window closes at the next tick. The
// toolkit's own message boxes are ended where the port can end them.
TEST_F(RecoveryTest, ASignalToEndEndsOpenDialogsFirst)
{
    frame->activate();
    learn(0, 36);
    const auto end_now = [&](wxDialog&) {
        frame->recovery().shut_down_if_asked(SIGTERM);
        EXPECT_EQ(kept(kept_path()), shown());
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
    };
    {
        RealModalDialog<wxDialog> real(end_now);
        wxDialog dialog(frame, wxID_ANY, "Busy");
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(real.shown());
    }
    if ( native_window::can_cancel_native_dialogs() )
    {
        RealModalDialog<wxMessageDialog> real(end_now);
        EXPECT_EQ(wxMessageBox("Replace it?", "Question", wxYES_NO, frame), wxCANCEL);
        EXPECT_TRUE(real.shown());
    }
    frame->recovery().shut_down_if_asked(SIGTERM);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
}

// Discard deletes a kept map for good: it asks first, naming the map, and
// Cancel (the default) leaves the map offered and in place.
TEST_F(RecoveryTest, DiscardAsksBeforeTheKeptMapGoes)
{
    const std::int64_t now = wxDateTime::Now().GetTicks();
    const std::string older = leave_map({{0, 36, MESSAGE_PRESS}, {0, 37, MESSAGE_PRESS},
                                         {0, 38, MESSAGE_VALUE}, {1, 7, MESSAGE_FADER},
                                         {2, 1, MESSAGE_CHANGE}},
                                        "", now - 7200);
    const std::string newer = leave_map({{0, 40, MESSAGE_PRESS}}, "/shows/friday.cvmidi", now);
    frame->activate();
    const std::string first = "Tonvik ended without saving this map (1 of 2):\nUntitled, "
                              "5 controls, kept " + when(now - 7200) + " [Restore] [Discard] [Later]";
    const struct
    {
        const char* step;
        ExpectMessageBox question;
        bool older_kept;
        bool newer_kept;
        std::string bar;
    } steps[] = {
        {"cancelled", discard_question("Untitled", "5 controls", wxID_CANCEL), true, true, first},
        {"confirmed", discard_question("Untitled", "5 controls", wxID_OK), false, true,
         "Tonvik ended without saving this map (2 of 2):\nfriday.cvmidi, 1 control, kept "
             + when(now) + " [Restore] [Discard] [Later]"},
        {"the next map, confirmed", discard_question("friday.cvmidi", "1 control", wxID_OK), false,
         false, "hidden"},
    };
    ASSERT_EQ(bar(), first);
    for ( const auto& s : steps )
    {
        SCOPED_TRACE(s.step);
        wxTEST_DIALOG(frame->click(frame->button_discard), s.question);
        EXPECT_EQ(fs::exists(older), s.older_kept);
        EXPECT_EQ(fs::exists(newer), s.newer_kept);
        EXPECT_EQ(bar(), s.bar);
    }
    // The window's own map is not touched.
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
    EXPECT_FALSE(frame->document().modified());
}

namespace
{

// The letter a label's mnemonic gives to Alt, in lower case, or 0. Labels
// come as wxWidgets writes them ("&Save") or as wxGTK hands them to GTK
// ("_Save", or a GTK stock id for a stock button).
wxChar mnemonic(wxString label)
{
    const struct
    {
        const char* gtk_id;
        wxWindowID id;
    } stock[] = {{"gtk-save", wxID_SAVE}, {"gtk-cancel", wxID_CANCEL}};
    for ( const auto& item : stock )
    {
        if ( label == item.gtk_id )
            label = wxGetStockLabel(item.id);
    }
    EXPECT_FALSE(label.StartsWith("gtk-")) << label.utf8_string();
    for ( std::size_t i = 0; i + 1 < label.size(); ++i )
    {
        if ( label[i] == '&' || label[i] == '_' )
            return static_cast<wxChar>(wxTolower(label[i + 1]));
    }
    return 0;
}

// Reads the labels of the question about unsaved changes and cancels it.
class UnsavedChangesLabels
    : public wxExpectModalBase<wxMessageDialog, UnsavedChangesLabels>
{
public:
    explicit UnsavedChangesLabels(std::vector<wxString>& labels) : m_labels(labels) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_TRUE(dialog->GetMessage().StartsWith("Save changes to "));
        m_labels = {dialog->GetYesLabel(), dialog->GetNoLabel(), dialog->GetCancelLabel()};
        return wxID_CANCEL;
    }

private:
    std::vector<wxString>& m_labels;
};

} // namespace

// Restore may ask about unsaved changes: a key meant for the bar must not
// answer that question, nor one meant for it act on the bar; nor may the
// bar take a key of the window's own buttons and menus.
TEST_F(RecoveryTest, TheBarsKeysAreNotThoseOfTheQuestionNorOfTheWindow)
{
    leave_map({{0, 36, MESSAGE_PRESS}}, "", 100);
    const std::string broken = path_in_folder(folder(), "unsaved-1-00000000000000ab.cvmidi");
    write_plain_file(broken, "<MIDIMAP>");
    frame->activate();
    learn(3, 3);

    std::vector<wxString> question;
    wxTEST_DIALOG(frame->click(frame->button_restore), UnsavedChangesLabels(question));
    ASSERT_EQ(question.size(), 3u);
    std::vector<wxChar> taken;
    // Windows gives the stock Cancel no letter: Escape is its key.
    const bool cancel_has_letter = wxGetStockLabel(wxID_CANCEL).Find('&') != wxNOT_FOUND;
    for ( std::size_t i = 0; i < question.size(); ++i )
    {
        if ( i == 2 && !cancel_has_letter )
        {
            EXPECT_EQ(mnemonic(question[i]), 0);
            continue;
        }
        taken.push_back(mnemonic(question[i]));
    }
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 0), 0) << "a button of the question has no key";
    for ( const wxString& label : {frame->button_delete->GetLabel(),
                                   frame->button_set_action->GetLabel(),
                                   frame->GetMenuBar()->GetMenuLabel(0),
                                   frame->GetMenuBar()->GetMenuLabel(1)} )
        taken.push_back(mnemonic(label));

    // The bar offering a map, then, once it is passed over, naming one that
    // cannot be read.
    for ( const bool offering : {true, false} )
    {
        SCOPED_TRACE(offering ? "offering a map" : "naming a map that cannot be read");
        if ( !offering )
        {
            frame->click(frame->button_recovery_later);
            ASSERT_NE(frame->recovery_text->GetLabel().Find("cannot be read"), wxNOT_FOUND);
        }
        std::vector<wxChar> shown;
        for ( wxButton* button :
              {frame->button_restore, frame->button_discard, frame->button_recovery_later} )
        {
            if ( !button->IsShown() )
                continue;
            const wxChar key = mnemonic(button->GetLabel());
            SCOPED_TRACE(button->GetLabel().utf8_string());
            EXPECT_NE(key, 0);
            EXPECT_EQ(std::count(taken.begin(), taken.end(), key), 0);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), key), 0);
            shown.push_back(key);
        }
        EXPECT_EQ(shown.size(), offering ? 3u : 1u);
    }
}

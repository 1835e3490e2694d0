// The windows in other languages: the pseudo-translation that shows a text
// missed by the catalogue or cut by its control, the mnemonics and shortcuts
// of every catalogue, and the files, which no language changes.

#include "gui_test.h"

#include "core/overview.h"
#include "core/recovery.h"
#include "core/translate.h"
#include "gui/dialog_actions.h"
#include "gui/dialog_simulate.h"
#include "gui/settings_store.h"
#include "gui/translations.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The languages with a catalogue, and the made-up one that wraps every text
// in marks and makes it a third longer (scripts/pseudo-po.py).
const char* const LANGUAGES[] = {"de", "es", "fr", "it"};
const char* const PSEUDO = "qps";

// A language for the life of the object, from the build tree's catalogues;
// English again after.
class Language
{
public:
    explicit Language(const wxString& language)
    {
        add_catalogue_folder(TONVIK_BUILD_LOCALE_DIR);
        if ( !language.empty() )
        {
            EXPECT_EQ(use_language(language), language);
        }
    }
    ~Language() { use_english(); }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
};

// What the pseudo-translation shows where a text went through the catalogue.
const wxString OPEN = wxString::FromUTF8("\xe2\x9f\xa6");
const wxString CLOSE = wxString::FromUTF8("\xe2\x9f\xa7");

// Texts that the toolkit, not a catalogue of ours, gives the controls it
// makes: GTK's buttons, and wxWidgets' help for the stock Undo and Redo and
// title of the About box, which its own catalogue translates.
const wxString TOOLKIT_TEXTS[] = {"OK", "Cancel", "_OK", "_Cancel", "Undo last action",
                                  "Redo last action", "About Tonvik"};

// Collects what in the windows is not one text of the pseudo-translation, or
// does not fit its control.
class PseudoCheck
{
public:
    // A text the user reads, where said where.
    void text(const wxString& where, const wxString& shown)
    {
        const wxString text = wxStripMenuCodes(shown, wxStrip_Mnemonics).Strip(wxString::both);
        if ( text.empty() || std::find(std::begin(TOOLKIT_TEXTS), std::end(TOOLKIT_TEXTS), text)
                                 != std::end(TOOLKIT_TEXTS) )
            return;
        if ( !text.StartsWith(OPEN) || !text.EndsWith(CLOSE) )
            problems.push_back(where.utf8_string() + ": not translated: \"" + shown.utf8_string() + "\"");
        ++checked;
    }

    // A text that joins translated words with the user's data or the
    // system's words (a path, a reason): each of its lines must hold a
    // translated text or lie inside one, or hold only such data.
    void joined_text(const wxString& where, const wxString& shown)
    {
        // The longest first: a folder's path is the start of its files'.
        std::vector<wxString> data = data_texts;
        std::sort(data.begin(), data.end(),
                  [](const wxString& a, const wxString& b) { return a.size() > b.size(); });
        int open = 0;
        for ( wxString line : wxSplit(shown, '\n', '\0') )
        {
            const bool inside = open > 0;
            open += static_cast<int>(line.Freq(OPEN[0])) - static_cast<int>(line.Freq(CLOSE[0]));
            for ( const wxString& text : data )
                line.Replace(text, wxString());
            if ( inside || line.Strip(wxString::both).empty() || line.Find(OPEN) != wxNOT_FOUND )
                continue;
            problems.push_back(where.utf8_string() + ": not translated: \"" + line.utf8_string()
                               + "\" in \"" + shown.utf8_string() + "\"");
        }
        ++checked;
    }

    // A dialog's title and its windows' texts, while the dialog is about to
    // be shown modally.
    void dialog(wxDialog& dialog)
    {
        text(describe(dialog) + " title", dialog.GetTitle());
        for ( wxWindow* child : dialog.GetChildren() )
            window(*child);
    }

    // Every text of `root` and the windows in it that are shown, and that
    // each fits its control.
    void window(wxWindow& root)
    {
        if ( !root.IsShown() || data_windows.count(&root) )
            return;
        const wxString where = describe(root);
        if ( auto* label = dynamic_cast<wxStaticText*>(&root) )
        {
            text(where, label->GetLabel());
            fits(*label, where);
        }
        else if ( auto* box = dynamic_cast<wxRadioBox*>(&root) )
        {
            text(where, box->GetLabel());
            for ( unsigned i = 0; i < box->GetCount(); ++i )
                text(where + " choice", box->GetString(i));
            fits(root, where);
        }
        else if ( dynamic_cast<wxButton*>(&root) || dynamic_cast<wxCheckBox*>(&root)
                  || dynamic_cast<wxStaticBox*>(&root) )
        {
            text(where, root.GetLabel());
            fits(root, where);
        }
        else if ( auto* grid = dynamic_cast<wxGrid*>(&root) )
        {
            for ( int col = 0; col < grid->GetNumberCols(); ++col )
                text(where + " column label", grid->GetColLabelValue(col));
        }
        else if ( auto* status = dynamic_cast<wxStatusBar*>(&root) )
        {
            for ( int field = 0; field < status->GetFieldsCount(); ++field )
                text(where + " field", status->GetStatusText(field));
        }
        if ( auto* frame = dynamic_cast<wxFrame*>(&root) ; frame && frame->GetMenuBar() )
            menus(*frame->GetMenuBar());
        for ( wxWindow* child : root.GetChildren() )
            window(*child);
    }

    std::vector<std::string> problems;
    // How many texts were looked at.
    int checked = 0;
    // Windows that show the map's own words (an action's name, a note's
    // name, numbers), which no catalogue translates.
    std::set<const wxWindow*> data_windows;
    // The same inside texts: paths, the system's reasons.
    std::vector<wxString> data_texts;

private:
    bool holds_data(const wxString& line) const
    {
        return std::any_of(data_texts.begin(), data_texts.end(),
                           [&](const wxString& data) { return line.Find(data) != wxNOT_FOUND; });
    }

    static wxString describe(wxWindow& window)
    {
        const wxString name = window.GetName();
        return wxString(window.GetClassInfo()->GetClassName()) + " \"" + window.GetLabel() + "\""
               + (name.empty() ? wxString() : " (" + name + ")");
    }

    void menus(wxMenuBar& bar)
    {
        for ( size_t i = 0; i < bar.GetMenuCount(); ++i )
        {
            text("menu title", bar.GetMenuLabel(i));
            for ( wxMenuItem* item : bar.GetMenu(i)->GetMenuItems() )
            {
                if ( item->IsSeparator() )
                    continue;
                text("menu item", item->GetItemLabelText());
                text("menu item's help", item->GetHelp());
            }
        }
    }

    // A text cut by its control: one that ellipsizes must show every line
    // whole; any other must have the size it asks for.
    void fits(wxWindow& control, const wxString& where)
    {
        const wxSize size = control.GetSize();
        if ( control.HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END) )
        {
            // The ellipsis is there for the user's data, a path or an
            // input's name of any length: a line that holds some may be cut.
            const wxArrayString lines = wxSplit(control.GetLabel(), '\n', '\0');
            for ( const wxString& line : lines )
            {
                if ( holds_data(line) )
                    continue;
                const wxSize extent = control.GetTextExtent(line);
                if ( extent.x > control.GetClientSize().x )
                    problems.push_back(where.utf8_string() + ": cut, " + std::to_string(extent.x)
                                       + " pixels wide in " + std::to_string(control.GetClientSize().x));
            }
            const int height = static_cast<int>(lines.size()) * control.GetCharHeight();
            if ( height > control.GetClientSize().y )
                problems.push_back(where.utf8_string() + ": lines cut, " + std::to_string(height)
                                   + " pixels high in " + std::to_string(control.GetClientSize().y));
            return;
        }
        const wxSize best = control.GetBestSize();
        if ( best.x > size.x || best.y > size.y )
        {
            problems.push_back(where.utf8_string() + ": cut, needs " + std::to_string(best.x) + "x"
                               + std::to_string(best.y) + ", has " + std::to_string(size.x) + "x"
                               + std::to_string(size.y));
        }
    }
};

bool is_stock_label(const wxString& label)
{
    // GTK's message boxes name their stock buttons so.
    if ( label.StartsWith("gtk-") )
        return true;
    for ( const wxWindowID id : {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO, wxID_SAVE} )
    {
        if ( label == wxGetStockLabel(id) || label == wxGetStockLabel(id, wxSTOCK_NOFLAGS) )
            return true;
    }
    return false;
}

// Answers the program's dialogs with `answer` and each message box with OK,
// checking the box's texts.
class AnswerDialogs : public wxModalDialogHook
{
public:
    AnswerDialogs(PseudoCheck& check, std::function<int(wxDialog&)> answer)
        : m_check(check), m_answer(std::move(answer))
    {
        Register();
    }
    ~AnswerDialogs() override { Unregister(); }

    int message_boxes = 0;
    // How a message box is answered: OK, unless a test says otherwise.
    std::function<int(wxMessageDialog&)> box_answer = [](wxMessageDialog&) { return wxID_OK; };

protected:
    int Enter(wxDialog* dialog) override
    {
        if ( auto* box = dynamic_cast<wxMessageDialog*>(dialog) )
        {
            ++message_boxes;
            m_check.text("message box caption", box->GetCaption());
            m_check.joined_text("message box", box->GetMessage());
            m_check.joined_text("message box, second text", box->GetExtendedMessage());
            // Buttons the program names itself; the toolkit's own are its
            // catalogue's, which has no made-up language.
            for ( const wxString& label : {box->GetYesLabel(), box->GetNoLabel(), box->GetOKLabel(),
                                           box->GetCancelLabel()} )
            {
                if ( !is_stock_label(label) )
                    m_check.text("message box button", label);
            }
            return box_answer(*box);
        }
        return m_answer(*dialog);
    }

    void Exit(wxDialog* /* dialog */) override {}

private:
    PseudoCheck& m_check;
    std::function<int(wxDialog&)> m_answer;
};

// One state of a window under the pseudo-translation: `open` brings it
// about and returns the windows whose texts are then checked. To check more
// of the program, add a row to SCENES.
struct SceneTools
{
    TestMainFrame& frame;
    ScriptedMidiDevice& midi;
    ScriptedFileChooser& chooser;
    PseudoCheck& check;
};

struct Scene
{
    const char* name;
    std::function<std::vector<wxWindow*>(SceneTools& tools)> open;
};

void PrintTo(const Scene& scene, std::ostream* out)
{
    *out << scene.name;
}

// Opens a dialog of type T by `open` and checks its texts, with `prepare`
// telling the check which of its windows show data.
template <class T>
void check_dialog(SceneTools& tools, const std::function<void()>& open,
                  const std::function<void(T&)>& prepare)
{
    tools.frame.activate();
    bool opened = false;
    AnswerDialogs answer(tools.check, [&](wxDialog& dialog) {
        auto* shown = dynamic_cast<T*>(&dialog);
        opened = shown != nullptr;
        if ( shown )
        {
            prepare(*shown);
            dialog.Layout();
            tools.check.dialog(dialog);
        }
        return wxID_CANCEL;
    });
    open();
    EXPECT_TRUE(opened) << "no " << typeid(T).name() << " was opened";
}

std::string leave_kept_map(const std::string& filename)
{
    MidiKeyList entries;
    entries.push_back(new_mkey(0, 36, MESSAGE_PRESS));
    entries.push_back(new_mkey(1, 7, MESSAGE_FADER));
    RecoveryStore gone(test_recovery_folder());
    gone.keep(entries, filename, wxDateTime::Now().GetTicks() - 60);
    return gone.kept_path();
}

const Scene SCENES[] = {
    {"RecoveryBarOffersAKeptMap",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         leave_kept_map("/shows/friday.cvmidi");
         leave_kept_map("");
         frame.activate();
         return std::vector<wxWindow*>{frame.recovery_panel};
     }},
    {"RecoveryBarTellsOfAnUnreadableMap",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         const std::string kept =
             path_in_folder(test_recovery_folder(), "unsaved-1-00000000000000aa.cvmidi");
         write_plain_file(path_from_utf8(kept), "<MIDIMAP>\n<BUTTONS>\n");
         tools.check.data_texts = {wxString::FromUTF8(kept)};
         frame.activate();
         return std::vector<wxWindow*>{frame.recovery_panel};
     }},
    {"ActivityLineWithoutInput",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         frame.activate();
         return std::vector<wxWindow*>{frame.activity_text};
     }},
    {"ActivityLineAfterAMessage",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         ScriptedMidiDevice& midi = tools.midi;
         const int device = midi.add_device("Pads", true);
         tools.check.data_texts = {"Pads"};
         frame.activate();
         midi.queue(device, {note_on(0, 36, 127), note_off(0, 36, 0)});
         for ( int tick = 0; tick < 100 && midi.queued(device) > 0; ++tick )
             frame.tick();
         EXPECT_NE(frame.activity_text->GetLabelText().Find("36"), wxNOT_FOUND);
         return std::vector<wxWindow*>{frame.activity_text};
     }},
    {"SimulateKeyWithWrongValues",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         PseudoCheck& check = tools.check;
         frame.activate();
         AnswerDialogs answer(check, [](wxDialog& dialog) {
             auto* simulate = dynamic_cast<DialogSimulate*>(&dialog);
             EXPECT_NE(simulate, nullptr);
             if ( !simulate )
                 return wxID_CANCEL;
             simulate->channel_field()->ChangeValue("one");
             simulate->note_field()->ChangeValue("x");
             return wxID_OK;
         });
         frame.menu(frame.menu_item_simulate_key);
         // The wrong numbers, then the control they make.
         EXPECT_EQ(answer.message_boxes, 2);
         return std::vector<wxWindow*>{};
     }},
    {"MainWindowAfterAChange",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         frame.activate();
         MidiKeyList entries;
         entries.push_back(new_mkey(0, 36, MESSAGE_PRESS));
         entries.back()->action = "BUTTON_GO1";
         entries.push_back(new_mkey(0, 37, MESSAGE_PRESS));
         entries.back()->action = "BUTTON_GO1";
         entries.push_back(new_mkey(1, 7, MESSAGE_FADER));
         entries.back()->object_type = MIDI_FADER;
         entries.back()->action = "FADER_PLAYBACK_1";
         frame.document().replace(std::move(entries), "");
         // Undo and Redo then name a change, and the key panel shows the
         // button's message kinds and where else its action runs.
         frame.click_cell(2);
         frame.click(frame.button_delete);
         frame.menu(frame.menu_item_undo);
         frame.menu(frame.menu_item_redo);
         frame.menu(frame.menu_item_undo);
         frame.click_cell(0);
         EXPECT_TRUE(frame.menu_item_redo->IsEnabled());
         tools.check.data_windows = {frame.midi_octave_text, frame.note_text,
                                     frame.note_name_text, frame.action_text,
                                     frame.midi_choices};
         return std::vector<wxWindow*>{&frame};
     }},
    {"ActionChooser",
     [](SceneTools& tools) {
         MidiKeyList entries;
         entries.push_back(new_mkey(0, 36, MESSAGE_PRESS));
         tools.frame.document().replace(std::move(entries), "");
         // The list holds the console's action names, not texts.
         check_dialog<DialogActions>(tools, [&] { tools.frame.click(tools.frame.button_set_action); },
                                     [&](DialogActions& dialog) {
                                         tools.check.data_windows.insert(dialog.list());
                                     });
         return std::vector<wxWindow*>{};
     }},
    {"SimulateKeyDialog",
     [](SceneTools& tools) {
         // The fields hold numbers.
         check_dialog<DialogSimulate>(
             tools, [&] { tools.frame.menu(tools.frame.menu_item_simulate_key); },
             [&](DialogSimulate& dialog) {
                 tools.check.data_windows = {dialog.channel_field(), dialog.note_field()};
             });
         return std::vector<wxWindow*>{};
     }},
    {"AboutBox",
     [](SceneTools& tools) {
         // The name, version and copyright are the program's own words, and
         // the licence is the text of the MIT licence.
         std::function<void(wxWindow&)> names = [&](wxWindow& window) {
             const wxString label = window.GetLabel();
             if ( dynamic_cast<wxTextCtrl*>(&window) || label.StartsWith("Tonvik")
                  || label.StartsWith("Copyright") )
                 tools.check.data_windows.insert(&window);
             for ( wxWindow* child : window.GetChildren() )
                 names(*child);
         };
         check_dialog<wxDialog>(tools, [&] { tools.frame.menu(tools.frame.menu_item_about); },
                                [&](wxDialog& dialog) { names(dialog); });
         return std::vector<wxWindow*>{};
     }},
    {"UnsavedChangesQuestion",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         frame.activate();
         frame.new_midi_key_used(0, 36, MESSAGE_PRESS);
         const int entries = frame.document().size();
         AnswerDialogs answer(tools.check, [](wxDialog&) { return wxID_CANCEL; });
         frame.menu(frame.menu_item_new);
         EXPECT_EQ(answer.message_boxes, 1);
         EXPECT_EQ(frame.document().size(), entries) << "Cancel dropped the map";
         return std::vector<wxWindow*>{};
     }},
    {"SaveAndLoadProblems",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         frame.activate();
         const TemporaryFolder folder;
         const std::string missing = path_in_folder(path_in_folder(folder.path(), "gone"), "show.cvmidi");
         const std::string broken = path_in_folder(folder.path(), "broken.cvmidi");
         write_plain_file(path_from_utf8(broken), "<MIDIMAP>\n<BUTTONS>\n");
         // The system's reason for the missing folder is in its own words:
         // the one it gives a save there.
         std::string reason;
         try
         {
             write_file_safely(missing, "text");
         }
         catch ( const SaveError& error )
         {
             reason = error.reason();
         }
         EXPECT_FALSE(reason.empty());
         tools.check.data_texts = {wxString::FromUTF8(missing), wxString::FromUTF8(broken),
                                   wxString::FromUTF8(path_in_folder(folder.path(), "gone")),
                                   wxString::FromUTF8(reason)};
         frame.new_midi_key_used(0, 36, MESSAGE_PRESS);
         AnswerDialogs answer(tools.check, [](wxDialog&) { return wxID_CANCEL; });
         // Don't Save, to the question about the changes before the load.
         answer.box_answer = [](wxMessageDialog& box) {
             return box.GetMessageDialogStyle() & wxYES_NO ? wxID_NO : wxID_OK;
         };
         tools.chooser.answers.push_back(wxString::FromUTF8(missing));
         frame.menu(frame.menu_item_save_as);
         tools.chooser.answers.push_back(wxString::FromUTF8(broken));
         frame.menu(frame.menu_item_load);
         // The failed save, the question, the failed load.
         EXPECT_EQ(answer.message_boxes, 3);
         return std::vector<wxWindow*>{};
     }},
    {"DroppedFilesThatAreNoMaps",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         frame.activate();
         const TemporaryFolder folder;
         const std::string notes = path_in_folder(folder.path(), "notes.txt");
         write_plain_file(path_from_utf8(notes), "text\n");
         const std::string shows = path_in_folder(folder.path(), "shows");
         fs::create_directory(path_from_utf8(shows));
         tools.check.data_texts = {"notes.txt", "shows"};
         AnswerDialogs answer(tools.check, [](wxDialog&) { return wxID_CANCEL; });
         frame.drop({wxString::FromUTF8(notes)});
         frame.drop({wxString::FromUTF8(shows)});
         EXPECT_EQ(answer.message_boxes, 2);
         return std::vector<wxWindow*>{};
     }},
    {"RecoveryDiscardQuestion",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         leave_kept_map("/shows/friday.cvmidi");
         frame.activate();
         tools.check.data_texts = {"/shows/friday.cvmidi", "friday.cvmidi"};
         AnswerDialogs answer(tools.check, [](wxDialog&) { return wxID_CANCEL; });
         frame.click(frame.button_discard);
         EXPECT_EQ(answer.message_boxes, 1);
         return std::vector<wxWindow*>{};
     }},
    {"UnknownActionAndReplacingAFile",
     [](SceneTools& tools) {
         TestMainFrame& frame = tools.frame;
         frame.activate();
         const TemporaryFolder folder;
         const std::string map = path_in_folder(folder.path(), "old.cvmidi");
         write_plain_file(path_from_utf8(map),
                          "<MIDIMAP><BUTTONS><BUTTON octave=\"0\" note=\"36\" "
                          "action=\"BUTTON_NOT_AN_ACTION\"/></BUTTONS></MIDIMAP>\n");
         tools.check.data_texts = {wxString::FromUTF8(map)};
         AnswerDialogs answer(tools.check, [](wxDialog&) { return wxID_CANCEL; });
         // The load's box about the action, then the question before Save
         // as replaces another file, answered No.
         answer.box_answer = [](wxMessageDialog& box) {
             return box.GetMessageDialogStyle() & wxYES_NO ? wxID_NO : wxID_OK;
         };
         tools.chooser.answers.push_back(wxString::FromUTF8(map));
         frame.menu(frame.menu_item_load);
         const std::string other = path_in_folder(folder.path(), "other.cvmidi");
         write_plain_file(path_from_utf8(other), "<MIDIMAP></MIDIMAP>\n");
         tools.check.data_texts.push_back(wxString::FromUTF8(other));
         tools.chooser.answers.push_back(wxString::FromUTF8(other));
         frame.menu(frame.menu_item_save_as);
         EXPECT_EQ(answer.message_boxes, 2);
         EXPECT_EQ(read_file(path_from_utf8(other)), "<MIDIMAP></MIDIMAP>\n");
         return std::vector<wxWindow*>{};
     }},
};

class PseudoTranslation : public MainFrameTest, public testing::WithParamInterface<Scene>
{
protected:
    void SetUp() override
    {
        // Before the window, which takes its texts when it is made.
        m_language = std::make_unique<Language>(PSEUDO);
        MainFrameTest::SetUp();
    }

    void TearDown() override
    {
        MainFrameTest::TearDown();
        m_language.reset();
    }

private:
    std::unique_ptr<Language> m_language;
};

} // namespace

TEST_P(PseudoTranslation, EveryTextIsTranslatedAndFits)
{
    PseudoCheck check;
    SceneTools tools{*frame, midi, *chooser, check};
    const std::vector<wxWindow*> windows = GetParam().open(tools);
    frame->Layout();
    process_pending_events();
    for ( wxWindow* window : windows )
        check.window(*window);
    EXPECT_GT(check.checked, 0) << "no text was looked at";
    for ( const std::string& problem : check.problems )
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, PseudoTranslation, testing::ValuesIn(SCENES),
                         [](const testing::TestParamInfo<Scene>& scene) { return scene.param.name; });

TEST(Translations, HarnessSeesWhatIsNotTranslated)
{
    // The check itself, on texts the pseudo-translation would and would not
    // have made.
    PseudoCheck check;
    check.text("plain", OPEN + "Sávé··" + CLOSE);
    check.text("mnemonic", OPEN + "&Sávé··" + CLOSE);
    check.text("toolkit", "Cancel");
    EXPECT_TRUE(check.problems.empty());
    check.text("English", "Save");
    check.text("joined", "Pads: " + OPEN + "Nóté··" + CLOSE);
    EXPECT_EQ(check.problems.size(), 2u);

    // A box's text: a path of its own line, a translated text over two
    // lines, a translated prefix to the system's words; then English.
    check.problems.clear();
    check.data_texts = {"/shows/a.cvmidi"};
    check.joined_text("box", "/shows/a.cvmidi\n" + OPEN + "Twó\nlíñéš··" + CLOSE + "\n" + OPEN
                                 + "líñé 2: " + CLOSE + "no element found");
    EXPECT_TRUE(check.problems.empty());
    check.joined_text("box", OPEN + "Sávé··" + CLOSE + "\nNothing was written.");
    EXPECT_EQ(check.problems.size(), 1u);
}

namespace
{

// Every setting kept, "/group/name=value" a line, from wherever the system
// keeps them (a file on Linux, the registry on Windows).
void dump_settings(wxConfigBase& store, const wxString& group, std::string& text)
{
    store.SetPath(group);
    wxString name;
    long index = 0;
    for ( bool more = store.GetFirstEntry(name, index); more;
          more = store.GetNextEntry(name, index) )
    {
        const wxString value = store.GetEntryType(name) == wxConfigBase::Type_Integer
                                   ? wxString::Format("%ld", store.ReadLong(name, 0))
                                   : store.Read(name, wxString());
        text += (group + name + "=" + value + "\n").utf8_string();
    }
    std::vector<wxString> groups;
    for ( bool more = store.GetFirstGroup(name, index); more;
          more = store.GetNextGroup(name, index) )
        groups.push_back(name);
    for ( const wxString& child : groups )
        dump_settings(store, group + child + "/", text);
    store.SetPath(group);
}

std::string kept_settings_text()
{
    const auto store = settings::open_store();
    if ( !store )
        return {};
    std::string text;
    dump_settings(*store, "/", text);
    return text;
}

} // namespace

TEST(Translations, MapAndSettingsAreTheSameInEveryLanguage)
{
    // Saved with the window's own Save as, in each language and, where the
    // system has it, its locale; what is written must not change.
    const TemporaryFolder folder;
    const fs::path map = fs::path(folder.path()) / "show.cvmidi";
    const std::map<std::string, std::string> locales = {
        {"de", "de_DE.UTF-8"}, {"es", "es_ES.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"it", "it_IT.UTF-8"}};

    std::string english_map;
    std::string english_settings;
    std::vector<std::string> languages = {""};
    languages.insert(languages.end(), std::begin(LANGUAGES), std::end(LANGUAGES));
    languages.push_back(PSEUDO);
    for ( const std::string& language : languages )
    {
        SCOPED_TRACE(language.empty() ? "English" : language);
        const std::string previous_locale = std::setlocale(LC_ALL, nullptr);
        const auto locale = locales.find(language);
        if ( locale != locales.end() )
            std::setlocale(LC_ALL, locale->second.c_str());
        const Language guard(wxString::FromUTF8(language));

        fs::remove(map);
        ScriptedMidiDevice midi;
        auto chooser = std::make_unique<ScriptedFileChooser>();
        chooser->answers.push_back(wxString::FromUTF8(map.string()));
        auto* frame = new TestMainFrame(midi, std::move(chooser));
        frame->Show();
        frame->activate();
        MidiKeyList entries;
        for ( int kind : {MESSAGE_PRESS, MESSAGE_VALUE, MESSAGE_CHANGE, MESSAGE_CHANGE_MODE,
                          MESSAGE_FADER, MESSAGE_ENCODER} )
            entries.push_back(new_mkey(kind, 30 + kind, kind));
        entries[0]->action = "BUTTON_GO1";
        entries[4]->action = "FADER_PLAYBACK_12";
        frame->document().replace(std::move(entries), "");
        frame->menu(frame->menu_item_save_as);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        std::setlocale(LC_ALL, previous_locale.c_str());

        const std::string saved = read_file(map);
        const std::string kept_settings = kept_settings_text();
        ASSERT_FALSE(saved.empty());
        ASSERT_FALSE(kept_settings.empty());
        if ( language.empty() )
        {
            english_map = saved;
            english_settings = kept_settings;
            continue;
        }
        EXPECT_EQ(saved, english_map);
        EXPECT_EQ(kept_settings, english_settings);
    }
}

TEST(Translations, MnemonicsAndShortcutsInEveryLanguage)
{
    // Each menu's items and the window's own mnemonics (its menus' titles
    // and its buttons and labels) are told apart by their letter in every
    // language, and the shortcuts are the English ones.
    std::vector<std::string> english_shortcuts;
    std::vector<std::string> languages = {""};
    languages.insert(languages.end(), std::begin(LANGUAGES), std::end(LANGUAGES));
    for ( const std::string& language : languages )
    {
        SCOPED_TRACE(language.empty() ? "English" : language);
        const Language guard(wxString::FromUTF8(language));
        ScriptedMidiDevice midi;
        auto* frame = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        frame->Show();
        frame->activate();

        const auto mnemonic = [](const wxString& label) {
            const wxString text = label.BeforeFirst('\t');
            for ( size_t i = 0; i + 1 < text.size(); ++i )
            {
                if ( text[i] == '&' && text[i + 1] != '&' )
                    return wxString(text[i + 1]).Lower();
                if ( text[i] == '&' )
                    ++i;
            }
            return wxString();
        };
        const auto unique = [&](const std::string& where, const std::vector<wxString>& labels) {
            std::map<wxString, wxString> seen;
            for ( const wxString& label : labels )
            {
                const wxString letter = mnemonic(label);
                if ( letter.empty() )
                    continue;
                const auto [place, added] = seen.emplace(letter, label);
                EXPECT_TRUE(added) << where << ": \"" << label.utf8_string() << "\" and \""
                                   << place->second.utf8_string() << "\" share " << letter.utf8_string();
            }
        };

        std::vector<std::string> shortcuts;
        std::vector<wxString> window_labels;
        wxMenuBar* bar = frame->GetMenuBar();
        for ( size_t i = 0; i < bar->GetMenuCount(); ++i )
        {
            window_labels.push_back(bar->GetMenuLabel(i));
            std::vector<wxString> items;
            for ( wxMenuItem* item : bar->GetMenu(i)->GetMenuItems() )
            {
                if ( item->IsSeparator() )
                    continue;
                items.push_back(item->GetItemLabel());
                shortcuts.push_back(item->GetItemLabel().AfterFirst('\t').utf8_string());
            }
            unique("menu " + bar->GetMenuLabelText(i).utf8_string(), items);
        }
        std::function<void(wxWindow&)> collect = [&](wxWindow& window) {
            if ( window.IsShown() && (dynamic_cast<wxButton*>(&window) || dynamic_cast<wxStaticText*>(&window)) )
                window_labels.push_back(window.GetLabel());
            for ( wxWindow* child : window.GetChildren() )
                collect(*child);
        };
        collect(*frame);
        unique("the main window", window_labels);

        if ( language.empty() )
            english_shortcuts = shortcuts;
        else
            EXPECT_EQ(shortcuts, english_shortcuts);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST(Translations, OverviewIsInTheWindowsLanguage)
{
    // The page, the table and the printout share the overview's texts; the
    // map's own texts and the action names stay as the file has them.
    const Language german("de");
    ScriptedMidiDevice midi;
    auto* frame = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
    frame->activate();
    MidiKeyList entries;
    entries.push_back(new_mkey(0, 36, MESSAGE_PRESS));
    entries.back()->action = "BUTTON_GO1";
    entries.push_back(new_mkey(0, 37, MESSAGE_FADER));
    entries.back()->object_type = MIDI_FADER;
    entries.back()->action = "FADER_PLAYBACK_1";
    frame->document().replace(std::move(entries), "");
    const Overview overview = frame->overview();
    frame->Destroy();
    wxTheApp->ProcessIdle();

    EXPECT_EQ(overview.texts.language, "de");
    ASSERT_EQ(overview.channels.size(), 1u);
    EXPECT_EQ(overview.channels[0].heading, "Kanal 0");
    ASSERT_EQ(overview.channels[0].rows.size(), 2u);
    EXPECT_EQ(overview.channels[0].rows[0].type, "Taste");
    EXPECT_EQ(overview.channels[0].rows[0].message, "Dr\xc3\xbc" "cken/Loslassen");
    EXPECT_EQ(overview.channels[0].rows[0].action, "BUTTON_GO1");
    EXPECT_EQ(overview.channels[0].rows[1].action, "FADER_PLAYBACK_1");
    const std::string page = overview_text(overview, OverviewFormat::Html);
    EXPECT_NE(page.find("<html lang=\"de\">"), std::string::npos);
    EXPECT_NE(page.find("<th>Kanal/Note</th>"), std::string::npos);
    EXPECT_EQ(page.find("Channel"), std::string::npos) << page;
}

TEST(Translations, ToolkitTextsInTheSameLanguage)
{
    // wxWidgets' own catalogue (Debian's wx3.2-i18n) comes with the
    // program's, so that stock buttons speak the window's language.
    // Windows gives Cancel no mnemonic: Escape is its key.
    const auto label = [](wxWindowID id) { return wxStripMenuCodes(wxGetStockLabel(id)); };
    for ( const char* language : LANGUAGES )
    {
        const Language guard(language);
        EXPECT_NE(label(wxID_CANCEL), "Cancel") << language;
        EXPECT_NE(label(wxID_SAVE), "Save") << language;
    }
    const Language german("de");
    EXPECT_EQ(label(wxID_CANCEL), wxString("Abbrechen"));
}

#include "gui_test.h"

#include "mapfile/map_writer.h"
#include "model/notify.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

const char* const WILDCARD =
    "Corvane Midi (*.cvmidi)|*.cvmidi|Xml File (*.xml)|*.xml|All files (*.*)|*.*";

// A valid map laid out unlike the writer's output, so that a file the
// program rewrote never reads the same as before.
const char* const OLD_MAP =
    "<MIDIMAP>\n"
    "  <BUTTONS>\n"
    "    <BUTTON octave=\"2\" note=\"5\" action=\"BUTTON_GO1\"/>\n"
    "    <BUTTON octave=\"0\" note=\"9\" change_note=\"True\"/>\n"
    "  </BUTTONS>\n"
    "  <FADERS><FADER octave=\"1\" note=\"7\" playback_number=\"4\"/></FADERS>\n"
    "</MIDIMAP>\n";

// An answer to a question before a file is replaced: to "File exists over
// write?" about the name given, or, with `file`, to the question that names
// the file the added extension leads to.
struct Question
{
    const char* file;
    int answer;
};

Question asked(int answer)
{
    return {nullptr, answer};
}

Question asked_about(const char* file, int answer)
{
    return {file, answer};
}

ExpectMessageBox save_problem()
{
    return ExpectMessageBox("Problems", "Problem saving the file", wxICON_ERROR);
}

ExpectMessageBox load_problem(const wxString& path, const wxString& where_and_what)
{
    return ExpectMessageBox("Problems", "Problem loading the file\n" + path + "\n" + where_and_what,
                            wxICON_ERROR);
}

// Runs `code`, which must show exactly `boxes`, in order.
void with_boxes(const std::vector<ExpectMessageBox>& boxes, const std::function<void()>& code)
{
    GTestModalHook hook(__FILE__, __LINE__, __func__);
    for ( const ExpectMessageBox& box : boxes )
        hook.AddExpectation(box);
    code();
    hook.CheckUnmetExpectations();
}

// Makes writes to regular files fail past `bytes`, as a full disk would,
// even for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

void write_file(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

enum class Command
{
    Save,
    SaveAs,
};

} // namespace

// A shown window with its first document, working in a folder of its own.
class DocumentTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        previous_cwd = fs::current_path();
        std::string pattern = testing::TempDir() + "tonvik-documents-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        frame->activate();
    }

    void TearDown() override
    {
        fs::current_path(previous_cwd);
        std::error_code ignored;
        for ( const auto& item : fs::recursive_directory_iterator(folder, ignored) )
        {
            if ( item.is_directory(ignored) )
                fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder, ignored);
        MainFrameTest::TearDown();
    }

    // Empties the folder, which a load may have made the working directory.
    void empty_folder()
    {
        fs::current_path(previous_cwd);
        fs::remove_all(folder);
        fs::create_directory(folder);
    }

    wxString path(const std::string& name) const
    {
        return wxString::FromUTF8((folder / name).string());
    }

    ExpectMessageBox box_for(const Question& question) const
    {
        const wxString text = question.file ? path(question.file) + "\nexists. Over write it?"
                                            : wxString("File exists over write?");
        return ExpectMessageBox("File already exists", text, wxICON_QUESTION, question.answer);
    }

    void write(const std::string& name, const std::string& text) const
    {
        write_file(folder / name, text);
    }

    // Every file and folder below the test folder, hidden ones included,
    // with the bytes of each file.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> items;
        for ( const auto& item : fs::recursive_directory_iterator(folder) )
        {
            const std::string name = fs::relative(item.path(), folder).string();
            if ( item.is_directory() )
            {
                items[name] = "<folder>";
                continue;
            }
            std::ifstream file(item.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            items[name] = bytes.str();
        }
        return items;
    }

    void command(Command which)
    {
        frame->menu(which == Command::Save ? frame->menu_item_save : frame->menu_item_save_as);
    }

    void load_from_menu(const std::string& name)
    {
        chooser->answers.push_back(path(name));
        frame->menu(frame->menu_item_load);
    }

    // Saves `chosen` through "Save as", answering the overwrite questions with
    // `answers`, and expects the save to fail without touching any file.
    void expect_save_fails(const std::string& chosen, const std::vector<Question>& answers,
                           bool disk_full = false)
    {
        const auto before = snapshot();
        const auto entries = frame->entries();
        const wxString status = frame->status_bar->GetStatusText();

        std::vector<ExpectMessageBox> boxes;
        for ( const Question& answer : answers )
            boxes.push_back(box_for(answer));
        boxes.push_back(save_problem());
        chooser->answers.push_back(path(chosen));
        with_boxes(boxes, [&] {
            std::optional<FileSizeLimit> limit;
            if ( disk_full )
                limit.emplace(64);
            command(Command::SaveAs);
        });

        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(frame->entries(), entries);
        EXPECT_EQ(frame->status_bar->GetStatusText(), status);
        // The failed save still names the document and allows overwriting.
        EXPECT_EQ(frame->filename, path(chosen + ".cvmidi"));
        EXPECT_TRUE(frame->over_write);
    }

    fs::path folder;
    fs::path previous_cwd;
};

TEST_F(DocumentTest, FileDialogsAskAsStatedAndCancelChangesNothing)
{
    const wxString cwd = wxGetCwd();
    chooser->answers = {std::nullopt, std::nullopt, std::nullopt};
    frame->menu(frame->menu_item_load);
    frame->menu(frame->menu_item_save_as);
    frame->menu(frame->menu_item_save);

    ASSERT_EQ(chooser->requests.size(), 3u);
    EXPECT_EQ(chooser->requests[0].message, "Choose a file");
    EXPECT_EQ(chooser->requests[0].style,
              wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW | wxFD_CHANGE_DIR);
    for ( const FileChooser::Request& request : chooser->requests )
    {
        EXPECT_EQ(request.default_dir, cwd);
        EXPECT_EQ(request.wildcard, WILDCARD);
    }
    for ( int i : {1, 2} )
    {
        EXPECT_EQ(chooser->requests[i].message, "Save file as ...");
        EXPECT_EQ(chooser->requests[i].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    }

    EXPECT_EQ(frame->grid_rows(), std::vector<std::string>({"Button|0/0|BUTTON_DBO| "}));
    EXPECT_EQ(frame->filename, "");
    EXPECT_FALSE(frame->over_write);
    EXPECT_EQ(wxGetCwd(), cwd);
    EXPECT_TRUE(snapshot().empty());
}

TEST_F(DocumentTest, LoadReplacesSortsAndShowsThePath)
{
    fs::create_directory(folder / "maps");
    write("maps/show.xml", OLD_MAP);
    // A save first, so that the load has an overwrite flag to clear.
    chooser->answers.push_back(path("first"));
    command(Command::SaveAs);
    ASSERT_TRUE(frame->over_write);

    load_from_menu("maps/show.xml");

    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/9/2", "1/7/0", "2/5/0"}));
    EXPECT_EQ(frame->grid_rows(),
              std::vector<std::string>({"Button|0/9|BUTTON_DBO| ", "Fader|1/7|FADER_PLAYBACK_4| ",
                                        "Button|2/5|BUTTON_GO1| "}));
    EXPECT_EQ(frame->filename, path("maps/show.xml"));
    EXPECT_FALSE(frame->over_write);
    EXPECT_EQ(frame->status_bar->GetStatusText(), path("maps/show.xml"));
    EXPECT_EQ(frame->selected_mkey, 0);
    EXPECT_EQ(frame->note_text->GetLabel(), "9");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder / "maps"));
}

TEST_F(DocumentTest, EmptySectionsThenDeleteThenNew)
{
    write("empty.cvmidi", "<MIDIMAP><BUTTONS/><FADERS>\n</FADERS><ENCODERS/></MIDIMAP>");
    load_from_menu("empty.cvmidi");
    EXPECT_TRUE(frame->midi_keys.empty());
    EXPECT_EQ(frame->grid->GetNumberRows(), 0);
    EXPECT_EQ(frame->status_bar->GetStatusText(), path("empty.cvmidi"));

    frame->click(frame->button_delete);
    EXPECT_TRUE(frame->midi_keys.empty());
    EXPECT_EQ(frame->grid->GetNumberRows(), 0);

    frame->menu(frame->menu_item_new);
    EXPECT_EQ(frame->grid_rows(), std::vector<std::string>({"Button|0/0|BUTTON_DBO| "}));
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
    EXPECT_EQ(frame->selected_mkey, 0);
    EXPECT_EQ(frame->action_text->GetLabel(), "BUTTON_DBO");
    EXPECT_EQ(frame->filename, "");
    EXPECT_FALSE(frame->over_write);
    EXPECT_EQ(frame->status_bar->GetStatusText(), "");
}

TEST_F(DocumentTest, SaveAsksBeforeReplacingAndWritesTheMap)
{
    const char* const NO_DIALOG = nullptr;
    const char* const CANCEL = "";
    const int YES = wxID_YES;
    const int NO = wxID_NO;

    struct Step
    {
        Command command;
        const char* chosen;        // in the "Save as" dialog; NO_DIALOG, CANCEL or a name
        std::vector<Question> answers;  // to the overwrite questions, in order
        const char* writes;        // the file written, or nullptr
    };
    const struct
    {
        const char* name;
        std::vector<std::string> existing;  // files holding OLD_MAP beforehand
        const char* loaded;                 // loaded first, or nullptr for a new document
        std::vector<Step> steps;
        const char* filename;  // afterwards; "" for none
        bool over_write;
    } cases[] = {
        {"Save of a new document opens Save as and appends the extension", {}, nullptr,
         {{Command::Save, "show", {}, "show.cvmidi"}}, "show.cvmidi", true},
        {"a name with the extension is kept", {}, nullptr,
         {{Command::SaveAs, "show.cvmidi", {}, "show.cvmidi"}}, "show.cvmidi", true},
        {"the extension is matched case-sensitively", {}, nullptr,
         {{Command::SaveAs, "show.CVMIDI", {}, "show.CVMIDI.cvmidi"}}, "show.CVMIDI.cvmidi",
         true},
        {"a cancelled dialog saves nothing", {}, nullptr,
         {{Command::Save, CANCEL, {}, nullptr}}, "", false},
        {"after a load Save asks once, later saves do not", {"show.cvmidi"}, "show.cvmidi",
         {{Command::Save, NO_DIALOG, {asked(YES)}, "show.cvmidi"},
          {Command::Save, NO_DIALOG, {}, "show.cvmidi"}},
         "show.cvmidi", true},
        {"after a load No keeps everything", {"show.cvmidi"}, "show.cvmidi",
         {{Command::Save, NO_DIALOG, {asked(NO)}, nullptr}}, "show.cvmidi", false},
        {"show.xml is asked about and show.xml.cvmidi written", {"show.xml"}, "show.xml",
         {{Command::Save, NO_DIALOG, {asked(YES)}, "show.xml.cvmidi"},
          {Command::Save, NO_DIALOG, {}, "show.xml.cvmidi"}},
         "show.xml.cvmidi", true},
        {"an existing show.xml.cvmidi is asked about too", {"show.xml", "show.xml.cvmidi"},
         "show.xml",
         {{Command::Save, NO_DIALOG, {asked(YES), asked_about("show.xml.cvmidi", YES)},
           "show.xml.cvmidi"}},
         "show.xml.cvmidi", true},
        {"No about show.xml.cvmidi keeps everything", {"show.xml", "show.xml.cvmidi"},
         "show.xml",
         {{Command::Save, NO_DIALOG, {asked(YES), asked_about("show.xml.cvmidi", NO)}, nullptr}},
         "show.xml", false},
        {"Save as show over an existing show.cvmidi asks", {"show.cvmidi"}, nullptr,
         {{Command::SaveAs, "show", {asked_about("show.cvmidi", YES)}, "show.cvmidi"}},
         "show.cvmidi", true},
        {"Save as show over an existing show.cvmidi, No", {"show.cvmidi"}, nullptr,
         {{Command::SaveAs, "show", {asked_about("show.cvmidi", NO)}, nullptr}}, "", false},
        {"an exact existing name is asked about once", {"show.cvmidi"}, nullptr,
         {{Command::SaveAs, "show.cvmidi", {asked(YES)}, "show.cvmidi"}}, "show.cvmidi", true},
        {"after a save, Save as to a new name does not ask", {}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"}, {Command::SaveAs, "b", {}, "b.cvmidi"}},
         "b.cvmidi", true},
        {"after a save, Save as onto another existing map asks", {"b.cvmidi"}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"},
          {Command::SaveAs, "b", {asked_about("b.cvmidi", YES)}, "b.cvmidi"}},
         "b.cvmidi", true},
        {"after a save, No about another map keeps the own file", {"b.cvmidi"}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"},
          {Command::SaveAs, "b", {asked_about("b.cvmidi", NO)}, nullptr}},
         "a.cvmidi", true},
        {"after a save, Save as of the own name does not ask", {}, nullptr,
         {{Command::SaveAs, "a", {}, "a.cvmidi"}, {Command::SaveAs, "a", {}, "a.cvmidi"}},
         "a.cvmidi", true},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        empty_folder();
        frame->menu(frame->menu_item_new);
        for ( const std::string& name : c.existing )
            write(name, OLD_MAP);
        if ( c.loaded )
            load_from_menu(c.loaded);

        for ( std::size_t i = 0; i < c.steps.size(); ++i )
        {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // Each step saves a different document, so that a file written
            // by an earlier step does not pass for this one's.
            frame->new_midi_key_used(static_cast<int>(i) + 1, 60, MESSAGE_PRESS);

            auto expected = snapshot();
            if ( step.writes )
                expected[step.writes] = create_xml(frame->midi_keys);
            if ( step.chosen == CANCEL )
                chooser->answers.push_back(std::nullopt);
            else if ( step.chosen )
                chooser->answers.push_back(path(step.chosen));
            const std::size_t requests = chooser->requests.size();

            std::vector<ExpectMessageBox> questions;
            for ( const Question& answer : step.answers )
                questions.push_back(box_for(answer));
            with_boxes(questions, [&] { command(step.command); });

            EXPECT_EQ(chooser->requests.size(), requests + (step.chosen ? 1 : 0));
            EXPECT_TRUE(chooser->answers.empty());
            EXPECT_EQ(snapshot(), expected);
        }

        EXPECT_EQ(frame->filename, *c.filename ? path(c.filename) : wxString());
        EXPECT_EQ(frame->over_write, c.over_write);
        // Saving never changes the status bar.
        EXPECT_EQ(frame->status_bar->GetStatusText(), c.loaded ? path(c.loaded) : wxString());
        chooser->answers.clear();
    }
}

TEST_F(DocumentTest, FailedSaveLeavesEveryFileAsItWas)
{
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        const char* chosen;
        std::vector<Question> answers;
        bool disk_full;
    } cases[] = {
        {"the target is a folder",
         [](const fs::path& folder) { fs::create_directory(folder / "show.cvmidi"); }, "show",
         {asked_about("show.cvmidi", wxID_YES)}, false},
        {"a missing folder", [](const fs::path&) {}, "missing/show", {}, false},
        {"a parent that is a file",
         [](const fs::path& folder) { write_file(folder / "plain", "text"); },
         "plain/show", {}, false},
        {"the disk fills up while writing over a map",
         [](const fs::path& folder) { write_file(folder / "show.cvmidi", OLD_MAP); }, "show",
         {asked_about("show.cvmidi", wxID_YES)}, true},
    };

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        empty_folder();
        frame->menu(frame->menu_item_new);
        write("keep.cvmidi", OLD_MAP);
        c.prepare(folder);

        expect_save_fails(c.chosen, c.answers, c.disk_full);
    }
}

// A map that cannot be replaced by a new file, here for its second name and,
// for an ordinary user, its read-only folder, is written where it is.
TEST_F(DocumentTest, SaveWritesEveryNameOfAMapThatCannotBeReplaced)
{
    fs::create_directory(folder / "locked");
    write("locked/show.cvmidi", OLD_MAP);
    fs::create_hard_link(folder / "locked/show.cvmidi", folder / "locked/copy.cvmidi");
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    auto expected = snapshot();
    expected["locked/show.cvmidi"] = expected["locked/copy.cvmidi"] = create_xml(frame->midi_keys);

    chooser->answers.push_back(path("locked/show"));
    with_boxes({box_for(asked_about("locked/show.cvmidi", wxID_YES))},
               [&] { command(Command::SaveAs); });

    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(fs::hard_link_count(folder / "locked/show.cvmidi"), 2u);
    EXPECT_EQ(frame->filename, path("locked/show.cvmidi"));
    EXPECT_TRUE(frame->over_write);
}

TEST_F(DocumentTest, FailedLoadIsToldAndChangesNothing)
{
    const struct
    {
        const char* name;
        const char* text;  // nullptr: no such file
        const char* where_and_what;
    } cases[] = {
        {"malformed",
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON octave=\"1\" note=\"2\"></FADER>\n</BUTTONS>\n</MIDIMAP>\n",
         "line 3, column 31: mismatched tag"},
        {"an invalid token before an entry that would raise a box",
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON action=\"NOPE\"/>\n<BUTTON action=\"a<b\"/>\n"
         "</BUTTONS>\n</MIDIMAP>\n",
         "line 4, column 18: not well-formed (invalid token)"},
        {"a note of x",
         "<MIDIMAP>\n<BUTTONS>\n<BUTTON octave=\"1\" note=\"2\"/>\n\n<BUTTON note=\"x\"/>\n"
         "</BUTTONS>\n</MIDIMAP>\n",
         "line 5: the note value \"x\" is not a whole number"},
        {"missing", nullptr, "the file cannot be opened: No such file or directory"},
    };

    write("good.cvmidi", OLD_MAP);
    load_from_menu("good.cvmidi");
    chooser->answers.push_back(path("saved"));
    command(Command::SaveAs);
    frame->click_cell(2);
    const auto entries = frame->entries();
    const auto rows = frame->grid_rows();
    ASSERT_EQ(rows.size(), 3u);

    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("bad-") + c.name;
        if ( c.text )
            write(name, c.text);

        wxTEST_DIALOG(load_from_menu(name), load_problem(path(name), c.where_and_what));

        EXPECT_EQ(frame->entries(), entries);
        EXPECT_EQ(frame->grid_rows(), rows);
        EXPECT_EQ(frame->selected_mkey, 2);
        EXPECT_EQ(frame->filename, path("saved.cvmidi"));
        EXPECT_TRUE(frame->over_write);
        EXPECT_EQ(frame->status_bar->GetStatusText(), path("good.cvmidi"));
    }
}

// A save cut off while it wrote over a map leaves a torn map and a backup
// of the old text; the box about the torn map says where that backup is.
TEST_F(DocumentTest, FailedLoadNamesTheBackupOfAnInterruptedSave)
{
    const std::string torn = std::string(OLD_MAP) + "MAP>\n";
    const char* const where_and_what = "line 8, column 1: junk after document element";
    const fs::path state = folder / "state";
    fs::create_directories(state / "tonvik");
    const char* const previous_state = std::getenv("XDG_STATE_HOME");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);

    // The map's full path, which holds no "%", with "/" written as "%2F".
    std::string state_name;
    for ( const char c : path("torn.cvmidi").utf8_string() )
        state_name += c == '/' ? std::string("%2F") : std::string(1, c);
    const struct
    {
        const char* name;
        std::string backup;  // relative to the folder, or empty
    } cases[] = {
        {"no backup", ""},
        {"a backup beside the map", "torn.cvmidi~"},
        {"a backup of a map in a folder that takes no new file", "state/tonvik/" + state_name},
    };

    write("torn.cvmidi", torn);
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        fs::remove(folder / "torn.cvmidi~");
        fs::remove(state / "tonvik" / state_name);
        wxString expected = where_and_what;
        if ( !c.backup.empty() )
        {
            write(c.backup, OLD_MAP);
            expected += "\n\nThe map as it was before a save that did not finish is kept in\n" +
                        path(c.backup);
        }

        wxTEST_DIALOG(load_from_menu("torn.cvmidi"), load_problem(path("torn.cvmidi"), expected));
    }

    if ( previous_state )
        ::setenv("XDG_STATE_HOME", previous_state, 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

TEST_F(DocumentTest, RefusedActionBoxShowsNonAsciiText)
{
    const wxString refused =
        wxString::FromUTF8("Error action not valid for object type'BUTTON_G\xC3\x96' 0");
    const ExpectMessageBox box("Error seting value", refused, wxICON_INFORMATION);

    // Read from a Latin-1 file, the action reaches the box decoded.
    write("latin1.cvmidi", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                           "<BUTTONS><BUTTON note=\"3\" action=\"BUTTON_G\xD6\"/></BUTTONS>\n");
    wxTEST_DIALOG(load_from_menu("latin1.cvmidi"), box);
    EXPECT_EQ(frame->status_bar->GetStatusText(), path("latin1.cvmidi"));

    // Text that is not UTF-8 is shown as Latin-1 rather than as nothing.
    wxTEST_DIALOG(notify_user("Error seting value",
                              "Error action not valid for object type'BUTTON_G\xD6' 0"),
                  box);
}

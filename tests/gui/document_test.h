#pragma once

// The fixture of the document tests, shared by the tests that run on every
// platform and those that need POSIX (document_posix_test.cpp).

#include "gui_test.h"
#include "support/files.h"

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace document_test
{

inline const char* const WILDCARD =
    "Corvane Midi (*.cvmidi)|*.cvmidi|Xml File (*.xml)|*.xml|All files (*.*)|*.*";

// A valid map laid out unlike the writer's output, so that a file the
// program rewrote never reads the same as before.
inline const char* const OLD_MAP =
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

inline Question asked(int answer)
{
    return {nullptr, answer};
}

inline Question asked_about(const char* file, int answer)
{
    return {file, answer};
}

// The system's words for a failure, as the save reports them: the C
// library's on POSIX systems; Windows' own messages, which depend on its
// version and language, are not compared.
inline std::optional<wxString> system_reason(const char* posix)
{
#ifdef _WIN32
    (void)posix;
    return std::nullopt;
#else
    return wxString(posix);
#endif
}

// What the box of a failed save says became of a map that was there, and
// of a name where there was none.
inline const char* const MAP_UNCHANGED = "The map on disk is unchanged.";
inline const char* const NOTHING_WRITTEN = "Nothing was written.";

inline wxString folder_missing(const wxString& folder)
{
    return "The folder " + folder + " does not exist.\n" + NOTHING_WRITTEN;
}

// The box of a save that failed without touching any file: the map's path
// and the system's reason under the message, then `outcome`.
inline ExpectMessageBox save_problem(const wxString& path, const char* reason,
                                     const wxString& outcome = MAP_UNCHANGED)
{
    const std::optional<wxString> words = system_reason(reason);
    return ExpectMessageBox(
        "Problems", "Problem saving the file", wxICON_ERROR, wxID_OK,
        [path, words, outcome](const wxString& seen) {
            wxString said;
            EXPECT_TRUE(seen.StartsWith(path + "\n", &said)) << seen.utf8_string();
            wxString why;
            EXPECT_TRUE(said.EndsWith("\n\n" + outcome, &why)) << seen.utf8_string();
            EXPECT_FALSE(why.empty());
            if ( words )
            {
                EXPECT_EQ(why, *words);
            }
        });
}

inline ExpectMessageBox load_problem(const wxString& path, const wxString& where_and_what)
{
    return ExpectMessageBox("Problems", "Problem loading the file\n" + path + "\n" + where_and_what,
                            wxICON_ERROR);
}

// Runs `code`, which must show exactly `boxes`, in order.
inline void with_boxes(const std::vector<ExpectMessageBox>& boxes, const std::function<void()>& code)
{
    GTestModalHook hook(__FILE__, __LINE__, __func__);
    for ( const ExpectMessageBox& box : boxes )
        hook.AddExpectation(box);
    code();
    hook.CheckUnmetExpectations();
}

enum class Command
{
    Save,
    SaveAs,
};

} // namespace document_test

using namespace document_test;

// A shown window with its first document, working in a folder of its own.
class DocumentTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        previous_cwd = fs::current_path();
        folder = fs::path(testing::TempDir()) /
                 ("tonvik-documents-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(fs::create_directory(folder));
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

    // From the root, with the system's separators, as the window names files.
    wxString path(const std::string& name) const
    {
        return wxString::FromUTF8((folder / fs::u8path(name)).make_preferred().u8string());
    }

    // The question names the file it is about: `file`, or the name given.
    ExpectMessageBox box_for(const Question& question, const std::string& given) const
    {
        if ( question.file )
        {
            return ExpectMessageBox("File already exists",
                                    path(question.file) + "\nexists. Over write it?",
                                    wxICON_QUESTION, question.answer);
        }
        return ExpectMessageBox("File already exists", "File exists over write?", wxICON_QUESTION,
                                question.answer, path(given));
    }

    void write(const std::string& name, const std::string& text) const
    {
        write_plain_file(folder / name, text);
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
            items[name] = read_file(item.path());
        }
        return items;
    }

    void command(Command which)
    {
        frame->menu(which == Command::Save ? frame->menu_item_save : frame->menu_item_save_as);
    }

    // "New", dropping what the map had unsaved.
    void new_map()
    {
        std::vector<ExpectMessageBox> boxes;
        if ( frame->document().modified() )
            boxes.push_back(unsaved_changes_question(frame->map_name(), wxID_NO));
        with_boxes(boxes, [&] { frame->menu(frame->menu_item_new); });
    }

    void load_from_menu(const std::string& name)
    {
        chooser->answers.push_back(path(name));
        frame->menu(frame->menu_item_load);
    }

    // Saves `chosen` through "Save as", answering the overwrite questions with
    // `answers`, and expects the save to fail without touching any file, the
    // box saying `outcome`. `around`, if given, runs the save, e.g. with a
    // limit that makes it fail.
    void expect_save_fails(const std::string& chosen, const std::vector<Question>& answers,
                           const char* reason, const wxString& outcome,
                           const std::function<void(const std::function<void()>&)>& around = {})
    {
        const auto before = snapshot();
        const auto entries = frame->entries();
        const wxString status = frame->status_bar->GetStatusText();
        const wxString filename = frame->filename();
        const bool over_write = frame->over_write();
        const bool modified = frame->document().modified();

        std::vector<ExpectMessageBox> boxes;
        for ( const Question& answer : answers )
            boxes.push_back(box_for(answer, chosen));
        boxes.push_back(save_problem(path(chosen + ".cvmidi"), reason, outcome));
        chooser->answers.push_back(path(chosen));
        with_boxes(boxes, [&] {
            if ( around )
                around([&] { command(Command::SaveAs); });
            else
                command(Command::SaveAs);
        });

        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(frame->entries(), entries);
        EXPECT_EQ(frame->status_bar->GetStatusText(), status);
        // The next Save goes where it went before, not to a file that was
        // never written, and the map is as unsaved as it was.
        EXPECT_EQ(frame->filename(), filename);
        EXPECT_EQ(frame->over_write(), over_write);
        EXPECT_EQ(frame->document().modified(), modified);
    }

    fs::path folder;
    fs::path previous_cwd;
};

/*
 * Checks where the recent maps are stored on POSIX systems and what happens when that place is
 * unusable. The tests point the settings at temporary folders, load maps through a window, then
 * look at the file itself and at what a second window reads from it. That second window matters
 * because the first could be listing maps from memory alone. Extra windows are ended with Destroy
 * and an idle pass, which is when the toolkit really deletes them.
 */
#include "recent_maps_test.h"

#include <functional>
#include <map>

#include <wx/app.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace
{

// Records what the toolkit logs while it lives; a log shows as a message box
// in the program.
class LogRecorder
{
public:
    // SetActiveTarget hands back the target it replaces, which the destructor puts back. Should
    // the recorder not restore it, the toolkit would go on logging to a buffer that no longer
    // exists.
    LogRecorder() : m_previous(wxLog::SetActiveTarget(&m_buffer)) {}
    ~LogRecorder() { wxLog::SetActiveTarget(m_previous); }

    wxString text() const { return m_buffer.GetBuffer(); }

private:
    wxLogBuffer m_buffer;
    wxLog* m_previous;
};

// Every file and folder below `top`, with each file's bytes.
std::map<std::string, std::string> tree(const fs::path& top)
{
    std::map<std::string, std::string> items;
    for ( const auto& item : fs::recursive_directory_iterator(top) )
    {
        // Keys are relative to the top and folders get a marker in place of bytes, so an empty
        // folder that appears or vanishes changes the map as well.
        items[fs::relative(item.path(), top).string()] =
            item.is_directory() ? std::string("<folder>") : read_file(item.path());
    }
    return items;
}

} // namespace

TEST_F(RecentMapsTest, TheListIsKeptInTheXdgConfigFolder)
{
    write("a.cvmidi", OLD_MAP);
    const TemporaryFolder home;
    const wxString config = wxString::FromUTF8(settings_home.path());
    const wxString home_path = wxString::FromUTF8(home.path());
    const struct
    {
        const char* name;
        // No value means that the variable is not set at all, which is different from holding a
        // path that has to be ignored.
        std::optional<wxString> xdg_config_home;
        fs::path folder;
    } cases[] = {
        {"XDG_CONFIG_HOME", config, fs::path(settings_home.path()) / "tonvik"},
        {"no XDG_CONFIG_HOME", std::nullopt, fs::path(home.path()) / ".config/tonvik"},
        {"a relative XDG_CONFIG_HOME is ignored", wxString("config"),
         fs::path(home.path()) / ".config/tonvik"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // HOME is set in all three cases, so the first one also shows that XDG_CONFIG_HOME wins
        // over it.
        const ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg_config_home);
        const ScopedVariable home_variable("HOME", home_path);
        // The last two cases share a folder. Without this the file written by the second would
        // satisfy the third even if nothing were written there.
        fs::remove_all(c.folder);
        load_from_menu("a.cvmidi");

        EXPECT_EQ(read_file(c.folder / "tonvik.conf"),
                  "[RecentMaps]\n1=" + whole("a.cvmidi") + "\n");
        // The settings are the user's own.
        struct stat status{};
        // The mask drops the file type and keeps the permission bits: 0700 gives the owner full
        // access and everyone else none.
        ASSERT_EQ(::stat(c.folder.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        // The next window reads them from there.
        auto* window = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        EXPECT_EQ(window->recent_maps().paths(), std::vector<std::string>{whole("a.cvmidi")});
        // A toolkit window is not deleted directly. Destroy marks it, and the idle pass removes it
        // before the next case changes the variables again.
        window->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(RecentMapsTest, SettingsThatCannotBeReadOrWrittenAreOnlyMissed)
{
    write("a.cvmidi", OLD_MAP);
    const fs::path config(settings_home.path());
    const fs::path file = config / "tonvik" / "tonvik.conf";
    const struct
    {
        const char* name;
        // Prepares the damage inside an otherwise empty settings folder. The first two cases leave
        // no place where the file could be written; in the third the file is merely unreadable as
        // settings and can be replaced.
        std::function<void()> make;
        bool kept;  // whether the next window lists the map
    } cases[] = {
        {"the settings file is a folder",
         [&] { fs::create_directories(file / "inside"); }, false},
        {"the settings folder is a file", [&] { write_plain_file(config / "tonvik", "x"); },
         false},
        {"the settings file holds no settings",
         [&] {
             fs::create_directories(config / "tonvik");
             // The length is given because the text contains a null byte; without it the string
             // would end after seven of the nine bytes.
             write_plain_file(file, std::string("\x01\xff[[\n=\n\0x", 9));
         },
         true},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(config / "tonvik");
        c.make();
        // Taken after the damage is done and before a window exists, so a change by either reading
        // or writing shows in the comparison.
        const auto before = tree(config);
        const LogRecorder logs;

        // No box: any would fail the test.
        auto* window = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        window->Show();
        window->activate();
        EXPECT_TRUE(window->recent_maps().paths().empty());
        EXPECT_FALSE(window->menu_item_recent->IsEnabled());
        EXPECT_TRUE(window->load(path("a.cvmidi")));
        // The window still lists what it loaded.
        EXPECT_EQ(window->recent_maps().paths(), std::vector<std::string>{whole("a.cvmidi")});
        window->Destroy();
        wxTheApp->ProcessIdle();

        if ( !c.kept )
        {
            // A failed write must not leave a temporary file behind or remove what stood in the
            // way.
            EXPECT_EQ(tree(config), before);
        }
        // Tells the list in memory from the one on disk: the first window lists the map in all
        // three cases, this one just where the settings could be written.
        auto* next = new TestMainFrame(midi, std::make_unique<ScriptedFileChooser>());
        EXPECT_EQ(next->recent_maps().paths(),
                  c.kept ? std::vector<std::string>{whole("a.cvmidi")} : std::vector<std::string>{});
        next->Destroy();
        wxTheApp->ProcessIdle();
        EXPECT_EQ(logs.text(), "");
    }
}

TEST_F(RecentMapsTest, OtherSettingsAndOddPathsAreKeptAsTheyAre)
{
    // Paths with what the settings file's format escapes or expands.
    const std::vector<std::string> names = {"$HOME.cvmidi", " spaced .cvmidi", "back\\slash.cvmidi",
                                            "quote\".cvmidi", "new\nline.cvmidi"};
    for ( const std::string& name : names )
        write(name, OLD_MAP);
    const fs::path file = fs::path(settings_home.path()) / "tonvik" / "tonvik.conf";
    fs::create_directories(file.parent_path());
    // The window is already open when this file appears. Its entry is still expected at the end of
    // the list, so loading a map has to add to what the file holds at that moment and not
    // overwrite it with the window's own list.
    write_plain_file(file, "# by hand\n[Window]\nwidth=5\n[RecentMaps]\n1=/elsewhere/x.cvmidi\n");

    for ( const std::string& name : names )
        EXPECT_TRUE(frame->load(path(name))) << name;

    std::vector<std::string> expected;
    // Backwards, as the map loaded last is listed first. With the entry already in the file that
    // makes six, below the limit of eight, so none falls off.
    for ( auto name = names.rbegin(); name != names.rend(); ++name )
        expected.push_back(whole(*name));
    expected.push_back("/elsewhere/x.cvmidi");
    EXPECT_EQ(settings::read_list(RECENT_MAPS), expected);
    const std::string text = read_file(file);
    // Looked for as one piece, so the comment, the foreign group and their order must all survive
    // the rewriting.
    EXPECT_NE(text.find("# by hand\n[Window]\nwidth=5\n"), std::string::npos) << text;
}

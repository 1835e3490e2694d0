#include "document_test.h"

#include "core/map_writer.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <csignal>
#include <iostream>
#include <cstdlib>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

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

// Sets or clears the file's immutable flag, which even root cannot write
// through; false where the file system has no such flag or the user may not
// set it.
bool set_immutable(const fs::path& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if ( fd < 0 )
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if ( done )
    {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

// A map saved before that can no longer be written: the immutable flag, as
// on a locked-down show machine, and its folder gone, as with a USB stick
// pulled out. Save says where and why, the map on disk stays as it was and
// the next Save still goes to the map's own file.
TEST_F(DocumentTest, SaveOfAMapThatCanNoLongerBeWrittenSaysWhy)
{
    const struct
    {
        const char* name;
        std::function<bool(const fs::path&)> lock;  // false: cannot be done here
        std::function<void(const fs::path&)> unlock;
        const char* reason;
        wxString outcome;
    } cases[] = {
        {"immutable map", [](const fs::path& map) { return set_immutable(map, true); },
         [](const fs::path& map) { set_immutable(map, false); }, "Operation not permitted",
         MAP_UNCHANGED},
        {"folder removed",
         [](const fs::path& map) {
             fs::remove_all(map.parent_path());
             return true;
         },
         [](const fs::path&) {}, "No such file or directory", folder_missing(path("stick"))},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        empty_folder();
        new_map();
        fs::create_directory(folder / "stick");
        chooser->answers.push_back(path("stick/show"));
        command(Command::SaveAs);
        const fs::path map = folder / "stick/show.cvmidi";
        const std::string saved = read_file(map);
        ASSERT_FALSE(saved.empty());
        frame->new_midi_key_used(4, 4, MESSAGE_PRESS);
        if ( !c.lock(map) )
        {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be set up here\n";
            continue;
        }

        with_boxes({save_problem(path("stick/show.cvmidi"), c.reason, c.outcome)},
                   [&] { command(Command::Save); });

        EXPECT_EQ(read_file(map), fs::exists(map) ? saved : std::string());
        EXPECT_TRUE(frame->document().modified());
        EXPECT_EQ(frame->filename(), path("stick/show.cvmidi"));
        c.unlock(map);
    }
}

TEST_F(DocumentTest, DiskFillingUpWhileWritingOverAMapLeavesEveryFileAsItWas)
{
    frame->menu(frame->menu_item_new);
    write("keep.cvmidi", OLD_MAP);
    write("show.cvmidi", OLD_MAP);

    expect_save_fails("show", {asked_about("show.cvmidi", wxID_YES)}, "File too large",
                      MAP_UNCHANGED, [](const std::function<void()>& save) {
                          FileSizeLimit limit(64);
                          save();
                      });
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
    expected["locked/show.cvmidi"] = expected["locked/copy.cvmidi"] = create_xml(frame->document().midi_keys());

    chooser->answers.push_back(path("locked/show"));
    with_boxes({box_for(asked_about("locked/show.cvmidi", wxID_YES), "locked/show")},
               [&] { command(Command::SaveAs); });

    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(fs::hard_link_count(folder / "locked/show.cvmidi"), 2u);
    EXPECT_EQ(frame->filename(), path("locked/show.cvmidi"));
    EXPECT_TRUE(frame->over_write());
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
        bool named;          // whether the box names it
    } cases[] = {
        {"no backup", "", false},
        {"a backup beside the map", "torn.cvmidi.tonvik-backup", true},
        {"a backup of a map in a folder that takes no new file", "state/tonvik/" + state_name,
         true},
        {"an editor's backup, not the save's", "torn.cvmidi~", false},
    };

    write("torn.cvmidi", torn);
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        for ( const auto& other : cases )
        {
            if ( !other.backup.empty() )
                fs::remove(folder / other.backup);
        }
        wxString expected = where_and_what;
        if ( !c.backup.empty() )
            write(c.backup, OLD_MAP);
        if ( c.named )
            expected += "\n\nThe map as it was before a save that did not finish is kept in\n" +
                        path(c.backup);

        wxTEST_DIALOG(load_from_menu("torn.cvmidi"), load_problem(path("torn.cvmidi"), expected));
    }

    if ( previous_state )
        ::setenv("XDG_STATE_HOME", previous_state, 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

namespace
{

// Takes what the toolkit would show in its own words (an error box at the
// next idle time) while it lives.
class LogCapture : public wxLog
{
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if ( level <= wxLOG_Warning )
            messages.push_back(message);
    }

private:
    wxLog* m_previous;
};

} // namespace

// A map whose folder is gone (a USB stick pulled out), or a working folder
// that is: the file dialogs open in the nearest folder that still exists,
// or home, and the toolkit says nothing in its own words.
TEST_F(DocumentTest, FileDialogsOpenInTheNearestFolderThatStillExists)
{
    const struct
    {
        const char* name;
        const char* map;      // loaded first
        const char* removed;  // afterwards, or nullptr
        // In the test folder; nullopt: home, for a new map made afterwards.
        std::optional<std::string> opens_in;
    } cases[] = {
        {"the map's folder", "stick/maps/show.cvmidi", nullptr, "stick/maps"},
        {"the map's folder removed", "stick/maps/show.cvmidi", "stick/maps", "stick"},
        {"two folders removed", "stick/maps/show.cvmidi", "stick", ""},
        // The load made the map's folder the working one.
        {"a new map in a working folder removed", "stick/maps/show.cvmidi", "stick",
         std::nullopt},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        empty_folder();
        new_map();
        fs::create_directories(folder / "stick/maps");
        write(c.map, OLD_MAP);
        load_from_menu(c.map);
        if ( c.removed )
            fs::remove_all(folder / c.removed);
        if ( !c.opens_in )
            frame->menu(frame->menu_item_new);

        LogCapture log;
        chooser->requests.clear();
        // "Save" of a map without a file is "Save as".
        const std::size_t dialogs = c.opens_in ? 2 : 3;
        chooser->answers.assign(dialogs, std::nullopt);
        frame->menu(frame->menu_item_load);
        frame->menu(frame->menu_item_save_as);
        if ( !c.opens_in )
            frame->menu(frame->menu_item_save);
        wxTheApp->ProcessIdle();

        ASSERT_EQ(chooser->requests.size(), dialogs);
        const wxString expected =
            c.opens_in ? wxString::FromUTF8(
                             (c.opens_in->empty() ? folder : folder / *c.opens_in).u8string())
                       : wxGetHomeDir();
        for ( const FileChooser::Request& request : chooser->requests )
            EXPECT_EQ(request.default_dir, expected);
        for ( const wxString& message : log.messages )
            ADD_FAILURE() << "the toolkit said: " << message.utf8_string();
    }
}

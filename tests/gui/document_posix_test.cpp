#include "document_test.h"

#include "core/map_writer.h"

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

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

} // namespace

TEST_F(DocumentTest, DiskFillingUpWhileWritingOverAMapLeavesEveryFileAsItWas)
{
    frame->menu(frame->menu_item_new);
    write("keep.cvmidi", OLD_MAP);
    write("show.cvmidi", OLD_MAP);

    expect_save_fails("show", {asked_about("show.cvmidi", wxID_YES)}, "File too large",
                      [](const std::function<void()>& save) {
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
    with_boxes({box_for(asked_about("locked/show.cvmidi", wxID_YES))},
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

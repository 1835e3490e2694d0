#include "core/map_document.h"
#include "core/recovery.h"
#include "platform/shutdown_signal.h"
#include "platform/state_folder.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

MidiKeyList controls(int count)
{
    MidiKeyList list;
    for ( int note = 0; note < count; ++note )
        list.push_back(new_mkey(0, note, MESSAGE_PRESS));
    return list;
}

// A child that keeps a map, says so on a pipe and then waits to be killed.
class KeepingChild
{
public:
    explicit KeepingChild(const std::string& folder)
    {
        int ready[2];
        if ( ::pipe(ready) != 0 )
            throw std::system_error(errno, std::generic_category(), "pipe");
        m_pid = ::fork();
        if ( m_pid == 0 )
        {
            ::close(ready[0]);
            RecoveryStore store(folder);
            store.keep(controls(2), "/shows/child.cvmidi", 100);
            [[maybe_unused]] const ssize_t sent = ::write(ready[1], "k", 1);
            for ( ;; )
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        if ( got != 1 )
            throw std::runtime_error("the child did not keep its map");
    }

    ~KeepingChild() { kill(); }

    void kill()
    {
        if ( m_pid <= 0 )
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// How a forked child ended: "exit N" or "signal N".
std::string ending_of(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if ( child == 0 )
    {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if ( WIFEXITED(status) )
        return "exit " + std::to_string(WEXITSTATUS(status));
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "?";
}

} // namespace

// A program that a crash or SIGKILL ended is known by its lock, which the
// system let go of, and not by its process id.
TEST(RecoveryStorePosix, MapOfAKilledProgramIsOfferedOnlyOnceItIsGone)
{
    TemporaryFolder folder;
    KeepingChild child(folder.path());
    RecoveryStore store(folder.path());
    EXPECT_TRUE(store.find_orphans().empty());

    child.kill();
    const std::vector<KeptMap> found = store.find_orphans();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].filename, "/shows/child.cvmidi");
    EXPECT_EQ(found[0].entries.size(), 2u);
}

TEST(RecoveryStorePosix, AProcessIdInUseDoesNotHideAMap)
{
    // A map left by an earlier run that had this test's process id, or
    // that of a process that runs now.
    TemporaryFolder folder;
    for ( const pid_t pid : {::getpid(), pid_t(1)} )
    {
        write_plain_file(folder.path("unsaved-" + std::to_string(pid) + "-0123456789abcdef.cvmidi"),
                         kept_map_text(controls(1), "/shows/" + std::to_string(pid), pid));
    }
    RecoveryStore store(folder.path());
    EXPECT_EQ(store.find_orphans().size(), 2u);
}

// The kept map is written through the safe save: a keep that fails, here as
// the disk fills up, leaves the map kept before whole.
TEST(RecoveryStorePosix, AKeepThatFailsLeavesTheMapKeptBefore)
{
    TemporaryFolder folder;
    const ChildResult result = run_in_child(std::nullopt, [&](std::string& message) {
        RecoveryStore store(folder.path());
        store.keep(controls(1), "/shows/a.cvmidi", 100);
        const std::string before = read_file(store.kept_path());
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = before.size();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try
        {
            store.keep(controls(40), "/shows/a.cvmidi", 200);
            message = "the keep did not fail";
            return 1;
        }
        catch ( const std::system_error& )
        {
        }
        if ( read_file(store.kept_path()) != before )
        {
            message = "the map kept before changed";
            return 2;
        }
        return 0;
    });
    EXPECT_EQ(result.status, 0) << result.message;
}

TEST(StateFolder, ComesFromTheEnvironment)
{
    const struct
    {
        const char* state;
        const char* home;
        const char* folder;  // nullptr: none
    } cases[] = {
        {"/var/state", "/home/light", "/var/state/tonvik"},
        {"relative/state", "/home/light", "/home/light/.local/state/tonvik"},
        {"", "/home/light", "/home/light/.local/state/tonvik"},
        {nullptr, "/home/light", "/home/light/.local/state/tonvik"},
        {nullptr, "home", nullptr},
        {nullptr, nullptr, nullptr},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(std::string(c.state ? c.state : "unset") + ", " + (c.home ? c.home : "unset"));
        const ChildResult result = run_in_child(std::nullopt, [&](std::string& message) {
            c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
            c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
            try
            {
                message = user_state_folder();
            }
            catch ( const std::system_error& )
            {
                message = "none";
            }
            return 0;
        });
        EXPECT_EQ(result.message, c.folder ? c.folder : "none");
    }
}

TEST(StateFolder, FoldersItMakesAreTheUsersAlone)
{
    TemporaryFolder base;
    ::chmod(base.path().c_str(), 0755);
    make_private_folder(base.path("state/tonvik"));
    for ( const char* made : {"state", "state/tonvik"} )
    {
        struct stat info{};
        ASSERT_EQ(::stat(base.path(made).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
    }
    // Made already: nothing changes.
    make_private_folder(base.path("state/tonvik"));
    // Below a file, there is no folder to make.
    write_plain_file(base.path("file"), "");
    EXPECT_THROW(make_private_folder(base.path("file/state/tonvik")), std::system_error);
}

TEST(ShutdownSignals, TheFirstIsNotedAndTheSecondEndsTheProgram)
{
    for ( const int signal : {SIGTERM, SIGHUP, SIGINT} )
    {
        SCOPED_TRACE(signal);
        // Noted, and the program goes on to end as it chooses.
        EXPECT_EQ(ending_of([&] {
                      catch_shutdown_signals();
                      ::raise(signal);
                      ::_exit(shutdown_signal() == signal ? 0 : 1);
                  }),
                  "exit 0");
        // A second signal, of any of the three, ends a program that does
        // not answer.
        EXPECT_EQ(ending_of([&] {
                      catch_shutdown_signals();
                      ::raise(signal);
                      ::raise(signal == SIGTERM ? SIGINT : SIGTERM);
                  }),
                  "signal " + std::to_string(signal == SIGTERM ? SIGINT : SIGTERM));
        // Having cleaned up, the program ends by the signal it was sent.
        EXPECT_EQ(ending_of([&] {
                      catch_shutdown_signals();
                      ::raise(signal);
                      end_by_shutdown_signal();
                  }),
                  "signal " + std::to_string(signal));
    }
    // Started ignoring one, as under nohup, the program goes on ignoring it.
    EXPECT_EQ(ending_of([] {
                  std::signal(SIGHUP, SIG_IGN);
                  catch_shutdown_signals();
                  ::raise(SIGHUP);
                  ::raise(SIGTERM);
                  ::_exit(shutdown_signal() == SIGTERM ? 0 : 1);
              }),
              "exit 0");
    // Without a signal, nothing is noted and the program ends as it says.
    EXPECT_EQ(ending_of([] {
                  catch_shutdown_signals();
                  end_by_shutdown_signal();
                  ::_exit(shutdown_signal());
              }),
              "exit 0");
}

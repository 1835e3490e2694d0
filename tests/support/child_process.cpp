/*
 * Runs a function in a forked copy of this process, or a program in a spawned one, and talks to it
 * over two pipes. Both constructors connect the child's standard input and output to the pipes and
 * leave the parent with the process id and one end of each pipe. After that come any number of
 * send and receive calls, then finish, which collects the remaining output and the status; without
 * it the destructor does the closing and waiting. run_in_child wraps the whole sequence for work
 * that only reports a status and a text.
 */
#include "support/child_process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

// Takes the error number as an argument, so that a caller can save errno before a cleanup that may
// change it.
[[noreturn]] void fail(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// Both pipes of a child; closed on exec, so that a program spawned for one
// child does not hold another's pipes open.
struct Pipes
{
    // -1 stands for an end that is not open, so close_all can run after only one of the pipes was
    // made, and more than once.
    int input[2] = {-1, -1};   // the child reads [0], the parent writes [1]
    int output[2] = {-1, -1};  // the child writes [1], the parent reads [0]

    Pipes()
    {
        if ( ::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 )
        {
            const int error = errno;
            close_all();
            fail(error, "pipe");
        }
    }

    void close_all()
    {
        for ( int* fd : {&input[0], &input[1], &output[0], &output[1]} )
        {
            if ( *fd >= 0 )
                ::close(*fd);
            *fd = -1;
        }
    }

    // The parent must let go of these: while it held the writing end of the output itself, reading
    // would never come to an end. The other two ends stay open and pass to the ChildProcess, as
    // Pipes has no destructor.
    void close_childs_ends()
    {
        ::close(input[0]);
        ::close(output[1]);
    }
};

// Used on the child's side. Continues after short writes and interruptions; any other error ends
// it without a report.
void write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while ( done < text.size() )
    {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if ( written < 0 && errno == EINTR )
            continue;
        if ( written <= 0 )
            return;
        done += static_cast<std::size_t>(written);
    }
}

std::string name_of_setting(const std::string& setting)
{
    // "A=b=c" gives "A"; a text without "=" is its own name.
    return setting.substr(0, setting.find('='));
}

// This process's environment with `settings` put over it.
std::vector<std::string> environment_with(const ChildProcess::Environment& settings)
{
    // The settings come first, then each inherited variable whose name they do not set, so an
    // overridden name is not there twice. Whole names are compared: a setting of HOME leaves
    // HOMEPAGE alone.
    std::vector<std::string> environment = settings;
    for ( char** variable = environ; *variable; ++variable )
    {
        const std::string text = *variable;
        bool replaced = false;
        for ( const std::string& setting : settings )
            replaced = replaced || name_of_setting(setting) == name_of_setting(text);
        if ( !replaced )
            environment.push_back(text);
    }
    return environment;
}

// The pointers borrow from `texts`, which must outlive them unchanged. The null at the end is how
// posix_spawn finds the end of a list.
std::vector<char*> pointers(const std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for ( const std::string& text : texts )
        result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

} // namespace

bool running_as_root()
{
    return ::geteuid() == 0;
}

Account ordinary_user()
{
    return running_as_root() ? Account{65534, 65534} : Account{::geteuid(), ::getegid()};
}

std::optional<Account> ordinary_user_to_become()
{
    return running_as_root() ? std::optional<Account>(ordinary_user()) : std::nullopt;
}

bool take_on(const Account& account)
{
    // Stops at the first failing step, so errno is that step's. Real, effective and saved ids are
    // all set, which leaves no old id to switch back to.
    return ::setgroups(0, nullptr) == 0
        && ::setresgid(account.gid, account.gid, account.gid) == 0
        && ::setresuid(account.uid, account.uid, account.uid) == 0;
}

bool Finished::exited_with(int code) const
{
    // The exit code means something only after a normal exit, so that is asked first.
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool Finished::killed_by(int signal) const
{
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

ChildProcess::ChildProcess(const std::optional<Account>& account, const Environment& environment,
                           const std::function<int()>& work)
{
    Pipes pipes;
    m_pid = ::fork();
    if ( m_pid < 0 )
    {
        const int error = errno;
        pipes.close_all();
        fail(error, "fork");
    }
    // The child stays in this block until _exit; it must not return into the caller's code, which
    // the parent is running too.
    if ( m_pid == 0 )
    {
        ::dup2(pipes.input[0], STDIN_FILENO);
        ::dup2(pipes.output[1], STDOUT_FILENO);
        // The duplicates on standard input and output stay open. Keeping the original writing end
        // of its own input would stop the child from ever seeing that input end.
        pipes.close_all();
        int status = 0;
        if ( account && !take_on(*account) )
        {
            status = 254;
            write_all(STDOUT_FILENO, std::string("cannot become the user: ") + std::strerror(errno));
        }
        else
        {
            try
            {
                for ( const std::string& setting : environment )
                {
                    // Splits at the first "=", so "A=b=c" sets A to "b=c".
                    const std::size_t equals = setting.find('=');
                    ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
                }
                status = work();
            }
            catch ( const std::exception& e )
            {
                status = 255;
                write_all(STDOUT_FILENO, e.what());
            }
        }
        // Not exit(): the copies of this process's buffers and atexit work
        // belong to the parent.
        ::_exit(status);
    }
    pipes.close_childs_ends();
    m_input = pipes.input[1];
    m_output = pipes.output[0];
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const Environment& environment)
{
    Pipes pipes;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipes.input[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, pipes.output[1], STDOUT_FILENO);
    const std::vector<std::string> variables = environment_with(environment);
    // posix_spawn returns the error instead of setting errno. It takes the program's path as
    // given, without searching PATH, and the pointer lists live until the call is over. The pipes'
    // original ends close by themselves when the program starts.
    const int error = ::posix_spawn(&m_pid, arguments.front().c_str(), &actions, nullptr,
                                    pointers(arguments).data(), pointers(variables).data());
    ::posix_spawn_file_actions_destroy(&actions);
    if ( error != 0 )
    {
        pipes.close_all();
        fail(error, arguments.front());
    }
    pipes.close_childs_ends();
    m_input = pipes.input[1];
    m_output = pipes.output[0];
}

ChildProcess::~ChildProcess()
{
    // finish has already closed the pipes and set the id to -1. Otherwise the input is closed
    // before the wait, so that a child reading to the end of it can stop.
    if ( m_pid < 0 )
        return;
    ::close(m_input);
    ::close(m_output);
    int status;
    ::waitpid(m_pid, &status, 0);
}

void ChildProcess::send(const std::string& text) const
{
    std::size_t done = 0;
    while ( done < text.size() )
    {
        // A pipe may take only part of the text, so the loop goes on from where the last write
        // stopped.
        const ssize_t written = ::write(m_input, text.data() + done, text.size() - done);
        if ( written < 0 && errno == EINTR )
            continue;
        if ( written < 0 )
            fail(errno, "cannot write to the child");
        done += static_cast<std::size_t>(written);
    }
}

std::string ChildProcess::receive(std::size_t size) const
{
    std::string text(size, '\0');
    for ( ;; )
    {
        const ssize_t got = ::read(m_output, text.data(), size);
        if ( got < 0 && errno == EINTR )
            continue;
        if ( got < 0 )
            fail(errno, "cannot read from the child");
        // Cuts the buffer to what came: 10 bytes read with a size of 4096 give a text of 10. At
        // the end of the output read gives 0 and the text is empty, so `size` must not be 0, which
        // would look the same.
        text.resize(static_cast<std::size_t>(got));
        return text;
    }
}

Finished ChildProcess::finish()
{
    ::close(m_input);
    Finished finished{0, ""};
    // Reads to the end before waiting, as a child blocked on a full pipe would never exit.
    for ( std::string part; !(part = receive(4096)).empty(); )
        finished.output += part;
    ::close(m_output);
    const pid_t child = m_pid;
    // Cleared before the wait, so that the destructor does not close and wait a second time, even
    // when this throws.
    m_pid = -1;
    if ( ::waitpid(child, &finished.status, 0) != child )
        fail(errno, "waitpid");
    return finished;
}

ChildResult run_in_child(const std::optional<Account>& account,
                         const std::function<int(std::string& message)>& work)
{
    ChildProcess child(account, {},
                       [&]
                       {
                           // The message is filled in the child's copy of memory, which the parent
                           // cannot see, so it travels back as the child's standard output.
                           std::string message;
                           const int status = work(message);
                           write_all(STDOUT_FILENO, message);
                           return status;
                       });
    const Finished finished = child.finish();
    return {WIFEXITED(finished.status) ? WEXITSTATUS(finished.status) : -1, finished.output};
}

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A user and group to run as.
struct Account
{
    uid_t uid;
    gid_t gid;
};

// Whether the tests run as root, as they do in CI.
bool running_as_root();

// The ordinary user a test acts as: nobody (65534) when the tests run as
// root, else whoever runs them.
Account ordinary_user();

// The account to give a child to act as the ordinary user: nobody as root,
// else none, as the child already is that user.
std::optional<Account> ordinary_user_to_become();

// Takes on `account` for good: groups first, since once the user id is
// dropped there is no right left to change them. Needs root; false, with
// errno set, when a step fails.
bool take_on(const Account& account);

// How a child process ended.
struct Finished
{
    int status;          // as waitpid gives it
    std::string output;  // what it wrote to its standard output and was not received

    bool exited_with(int code) const;
    bool killed_by(int signal) const;
};

// A child process with a pipe each way: what the parent sends arrives on the
// child's standard input, what the child writes to its standard output comes
// back. It is a forked copy of this process running a function, so that
// nothing the function changes (the user, the umask, limits, mounts) reaches
// this process; or a program, which is spawned rather than forked, as a copy
// of a sanitized test process is slow to make and the crash table starts a
// thousand of them.
class ChildProcess
{
public:
    // "NAME=value" settings that the child's environment gets on top of this
    // process's.
    using Environment = std::vector<std::string>;

    // Forks a child that takes on `account` when one is given (which needs
    // root) and the environment, runs `work` and exits with what it returns.
    // A failure to take on the account exits with 254 and an exception from
    // `work` with 255, either saying why on the output.
    ChildProcess(const std::optional<Account>& account, const Environment& environment,
                 const std::function<int()>& work);

    // Spawns the program `arguments.front()` with the arguments and the
    // environment.
    ChildProcess(const std::vector<std::string>& arguments, const Environment& environment);

    // Closes the pipes and waits for the child, unless it was finished.
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(const std::string& text) const;

    // Up to `size` bytes of the child's output as soon as there are any; the
    // empty text once the output has ended.
    std::string receive(std::size_t size) const;

    // Closes the child's input, reads the rest of its output and waits for it
    // to end.
    Finished finish();

private:
    pid_t m_pid = -1;
    int m_input = -1;   // the parent's end of the child's standard input
    int m_output = -1;  // the parent's end of the child's standard output
};

// What a forked child reported: its exit status (-1 when it did not exit
// normally) and the text it sent back.
struct ChildResult
{
    int status;
    std::string message;
};

// Runs `work` in a forked child (see ChildProcess), as `account` when one is
// given. `work` returns the child's exit status and may fill in the message.
ChildResult run_in_child(const std::optional<Account>& account,
                         const std::function<int(std::string& message)>& work);

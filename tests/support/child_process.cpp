#include "support/child_process.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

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
    return ::setgroups(0, nullptr) == 0
        && ::setresgid(account.gid, account.gid, account.gid) == 0
        && ::setresuid(account.uid, account.uid, account.uid) == 0;
}

ChildResult run_in_child(const std::optional<Account>& account,
                         const std::function<int(std::string& message)>& work)
{
    int channel[2];
    if ( ::pipe(channel) != 0 )
        throw std::system_error(errno, std::generic_category(), "pipe");

    const pid_t child = ::fork();
    if ( child < 0 )
        throw std::system_error(errno, std::generic_category(), "fork");
    if ( child == 0 )
    {
        ::close(channel[0]);
        std::string message;
        int status = 0;
        if ( account && !take_on(*account) )
        {
            status = 254;
            message = std::string("cannot become the user: ") + std::strerror(errno);
        }
        else
        {
            try
            {
                status = work(message);
            }
            catch ( const std::exception& e )
            {
                status = 255;
                message = e.what();
            }
        }
        // Short enough to go through the pipe in one piece.
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], message.data(), message.size());
        ::_exit(status);
    }

    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t got;
    while ( (got = ::read(channel[0], buffer, sizeof buffer)) > 0 )
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);

    int status = 0;
    if ( ::waitpid(child, &status, 0) != child || !WIFEXITED(status) )
        return {-1, message};
    return {WEXITSTATUS(status), message};
}

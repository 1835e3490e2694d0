#include "platform/process_lock.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Tries before giving up on a lock file that keeps being replaced.
constexpr int ATTEMPTS = 20;

bool same_file(int fd, const std::string& path)
{
    struct stat held{};
    struct stat named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<ProcessLock> ProcessLock::take(const std::string& path)
{
    for ( int attempt = 0; attempt < ATTEMPTS; ++attempt )
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if ( fd < 0 )
            throw std::system_error(errno, std::generic_category(), "cannot open the lock " + path);
        if ( ::flock(fd, LOCK_EX | LOCK_NB) != 0 )
        {
            const int error = errno;
            ::close(fd);
            if ( error == EWOULDBLOCK )
                return nullptr;
            throw std::system_error(error, std::generic_category(), "cannot lock " + path);
        }
        // A holder that ended between the open and the lock has removed the
        // file it held, which is the one locked now; another may have made
        // a new file of that name since. Only the file that bears the name
        // counts.
        if ( same_file(fd, path) )
            return std::unique_ptr<ProcessLock>(new ProcessLock(path, fd));
        ::close(fd);
    }
    throw std::system_error(EAGAIN, std::generic_category(), "the lock " + path + " keeps changing");
}

ProcessLock::~ProcessLock()
{
    // Removed while still held, so that no one locks the file on its way out.
    ::unlink(m_path.c_str());
    ::close(static_cast<int>(m_handle));
}

unsigned long this_process_id()
{
    return static_cast<unsigned long>(::getpid());
}

#include "mapfile/safe_file.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Linux gives up after 40 links as well.
constexpr int MAX_LINK_HOPS = 40;

// Room for the temporary file's prefix and suffix within a name's 255 bytes.
constexpr std::size_t MAX_NAME_IN_TEMPORARY = 200;

[[noreturn]] void fail(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if ( slash == std::string::npos )
        return ".";
    if ( slash == 0 )
        return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string read_link(const std::string& link)
{
    std::vector<char> buffer(256);
    for ( ;; )
    {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if ( length < 0 )
            fail(errno, "cannot read the link " + link);
        if ( static_cast<std::size_t>(length) < buffer.size() )
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

// The path that a chain of symbolic links ends at, which need not exist yet.
// Renaming over the link itself would replace it with a plain file.
std::string resolve_links(const std::string& path)
{
    std::string current = path;
    for ( int hop = 0; hop < MAX_LINK_HOPS; ++hop )
    {
        struct stat info;
        if ( ::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) )
            return current;

        const std::string target = read_link(current);
        current = target.front() == '/' ? target : folder_of(current) + "/" + target;
    }
    fail(ELOOP, "too many symbolic links in " + path);
}

mode_t current_umask()
{
    // There is no call that only reads the mask. Saving runs on the GUI
    // thread, and nothing else in the program creates files meanwhile.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void write_all(int fd, const std::string& text, const std::string& temporary)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while ( left > 0 )
    {
        const ssize_t written = ::write(fd, data, left);
        if ( written < 0 )
        {
            if ( errno == EINTR )
                continue;
            fail(errno, "cannot write " + temporary);
        }
        if ( written == 0 )
            fail(EIO, "cannot write " + temporary);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile
{
public:
    TemporaryFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if ( m_fd >= 0 )
            ::close(m_fd);
        if ( !m_committed )
            ::unlink(m_path.c_str());
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }

    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if ( ::close(fd) != 0 )
            fail(errno, "cannot close " + m_path);
    }

    void commit() { m_committed = true; }

private:
    int m_fd;
    std::string m_path;
    bool m_committed = false;
};

// Makes the rename itself durable. A failure here cannot be undone any more
// and the new file is already in place, so it is not reported.
void sync_folder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if ( fd < 0 )
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void write_file_atomically(const std::string& path, const std::string& text)
{
    if ( path.empty() )
        fail(ENOENT, "no file name given");

    const std::string target = resolve_links(path);
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    if ( name.empty() )
        fail(EISDIR, "cannot write to the folder " + target);

    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if ( exists && S_ISDIR(existing.st_mode) )
        fail(EISDIR, "cannot replace the folder " + target);
    // Renaming over a device or a pipe would remove it rather than write to it.
    if ( exists && !S_ISREG(existing.st_mode) )
        fail(EINVAL, "cannot replace " + target + ", which is not a regular file");

    std::string pattern = folder + "/." + name.substr(0, MAX_NAME_IN_TEMPORARY) + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if ( fd < 0 )
        fail(errno, "cannot create a temporary file in " + folder);
    TemporaryFile temporary(fd, pattern);

    write_all(temporary.fd(), text, temporary.path());

    // mkstemp creates the file for its owner only.
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~current_umask());
    if ( ::fchmod(temporary.fd(), mode) != 0 )
        fail(errno, "cannot set the permissions of " + temporary.path());
    if ( ::fsync(temporary.fd()) != 0 )
        fail(errno, "cannot flush " + temporary.path());
    temporary.close();

    if ( ::rename(temporary.path().c_str(), target.c_str()) != 0 )
        fail(errno, "cannot replace " + target);
    temporary.commit();

    sync_folder(folder);
}

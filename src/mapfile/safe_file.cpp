#include "mapfile/safe_file.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// Writes all of `text` from the start of the file.
void write_all(int fd, const std::string& text, const std::string& path)
{
    std::size_t done = 0;
    while ( done < text.size() )
    {
        const ssize_t written =
            ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if ( written < 0 )
        {
            if ( errno == EINTR )
                continue;
            fail(errno, "cannot write " + path);
        }
        if ( written == 0 )
            fail(EIO, "cannot write " + path);
        done += static_cast<std::size_t>(written);
    }
}

std::string read_all(int fd, const std::string& path)
{
    std::string text;
    char buffer[65536];
    for ( ;; )
    {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
        if ( got < 0 )
        {
            if ( errno == EINTR )
                continue;
            fail(errno, "cannot read " + path);
        }
        if ( got == 0 )
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// Leaves the file holding exactly `text`, flushed to disk.
void write_whole_file(int fd, const std::string& text, const std::string& path)
{
    write_all(fd, text, path);
    if ( ::ftruncate(fd, static_cast<off_t>(text.size())) != 0 )
        fail(errno, "cannot truncate " + path);
    if ( ::fsync(fd) != 0 )
        fail(errno, "cannot flush " + path);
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

class OpenFile
{
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile() { ::close(m_fd); }

    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// What the file system says about the file that a save would replace.
struct Target
{
    bool exists = false;
    struct stat info = {};
    int write_error = 0;          // why the effective user may not write it, or 0
    bool folder_writable = false; // whether a temporary file could go next to it
    bool has_attributes = false;  // extended ones, such as an access control list
};

enum class Strategy
{
    Refuse,
    Create,
    Rename,
    InPlace,
};

// A rename gives a new file: it would cut a second hard link off, drop the
// extended attributes and needs a new name in the folder. Owner and group are
// kept or the rename is given up later, when setting them fails.
Strategy choose_strategy(const Target& target)
{
    if ( !target.exists )
        return Strategy::Create;
    if ( target.write_error != 0 )
        return Strategy::Refuse;
    if ( target.info.st_nlink == 1 && target.folder_writable && !target.has_attributes )
        return Strategy::Rename;
    return Strategy::InPlace;
}

// Empty, with `error` set, when the folder takes no new file.
std::optional<TemporaryFile> create_temporary(const std::string& folder, const std::string& name,
                                              int& error)
{
    std::string pattern = folder + "/." + name.substr(0, MAX_NAME_IN_TEMPORARY) + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if ( fd < 0 )
    {
        error = errno;
        return std::nullopt;
    }
    return std::optional<TemporaryFile>(std::in_place, fd, pattern);
}

// mkstemp creates the file for its owner only, hence the explicit mode.
void rename_into_place(TemporaryFile& temporary, mode_t mode, const std::string& text,
                       const std::string& target, const std::string& folder)
{
    if ( ::fchmod(temporary.fd(), mode) != 0 )
        fail(errno, "cannot set the permissions of " + temporary.path());
    write_whole_file(temporary.fd(), text, temporary.path());
    temporary.close();

    if ( ::rename(temporary.path().c_str(), target.c_str()) != 0 )
        fail(errno, "cannot replace " + target);
    temporary.commit();

    sync_folder(folder);
}

// False, with nothing changed, when the new file could not be made to look
// like the old one: then the file has to be written in place.
bool replace_by_rename(const Target& target, const std::string& path, const std::string& folder,
                       const std::string& name, const std::string& text)
{
    int error = 0;
    std::optional<TemporaryFile> temporary = create_temporary(folder, name, error);
    if ( !temporary )
        return false;

    struct stat created;
    if ( ::fstat(temporary->fd(), &created) != 0 )
        fail(errno, "cannot look at " + temporary->path());
    const bool same_owner =
        created.st_uid == target.info.st_uid && created.st_gid == target.info.st_gid;
    if ( !same_owner && ::fchown(temporary->fd(), target.info.st_uid, target.info.st_gid) != 0 )
        return false;

    // After fchown, which may clear the set-user-ID and set-group-ID bits.
    rename_into_place(*temporary, target.info.st_mode & 07777, text, path, folder);
    return true;
}

// The file keeps its inode, so its links, owner, group, mode and attributes
// stay as they are. The old text is written back when the new one does not
// fit, so that a full disk costs the save, not the map.
void rewrite_in_place(const std::string& path, const std::string& text)
{
    // Without reading the old text it could not be put back; the save is
    // refused rather than risk half a map.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if ( fd < 0 )
        fail(errno, "cannot open " + path + " for reading and writing");
    const OpenFile file(fd);

    struct stat info;
    if ( ::fstat(fd, &info) != 0 )
        fail(errno, "cannot look at " + path);
    if ( !S_ISREG(info.st_mode) )
        fail(EINVAL, "cannot replace " + path + ", which is not a regular file");

    const std::string old_text = read_all(fd, path);
    try
    {
        write_whole_file(fd, text, path);
    }
    catch ( const std::system_error& error )
    {
        try
        {
            write_whole_file(fd, old_text, path);
        }
        catch ( const std::system_error& )
        {
            throw std::system_error(error.code(), std::string(error.what()) +
                                                      "; the old text could not be written back");
        }
        throw;
    }
}

Target look_at(const std::string& path, const std::string& folder)
{
    Target target;
    if ( ::stat(path.c_str(), &target.info) != 0 )
    {
        // A missing folder shows when the new file is created.
        if ( errno != ENOENT )
            fail(errno, "cannot look at " + path);
        return target;
    }
    target.exists = true;

    if ( S_ISDIR(target.info.st_mode) )
        fail(EISDIR, "cannot replace the folder " + path);
    // Renaming over a device or a pipe would remove it rather than write to it.
    if ( !S_ISREG(target.info.st_mode) )
        fail(EINVAL, "cannot replace " + path + ", which is not a regular file");

    if ( ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 )
        target.write_error = errno;
    target.folder_writable = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    target.has_attributes = ::listxattr(path.c_str(), nullptr, 0) > 0;
    return target;
}

} // namespace

void write_file_safely(const std::string& path, const std::string& text)
{
    if ( path.empty() )
        fail(ENOENT, "no file name given");

    const std::string target_path = resolve_links(path);
    const std::string folder = folder_of(target_path);
    const std::string name = name_of(target_path);
    if ( name.empty() )
        fail(EISDIR, "cannot write to the folder " + target_path);

    const Target target = look_at(target_path, folder);
    switch ( choose_strategy(target) )
    {
        case Strategy::Refuse:
            fail(target.write_error, "may not write " + target_path);

        case Strategy::Create:
        {
            int error = 0;
            std::optional<TemporaryFile> temporary = create_temporary(folder, name, error);
            if ( !temporary )
                fail(error, "cannot create a file in " + folder);
            rename_into_place(*temporary, 0666 & ~current_umask(), text, target_path, folder);
            return;
        }

        case Strategy::Rename:
            if ( replace_by_rename(target, target_path, folder, name, text) )
                return;
            rewrite_in_place(target_path, text);
            return;

        case Strategy::InPlace:
            rewrite_in_place(target_path, text);
            return;
    }
}

#include "platform/safe_file.h"

#include "platform/state_folder.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{

// Linux gives up after 40 links as well.
constexpr int MAX_LINK_HOPS = 40;

// Room for the temporary file's prefix and suffix within a name's 255 bytes.
constexpr std::size_t MAX_NAME_IN_TEMPORARY = 200;

// No other program names its files so; a file of this name found while the
// folder is locked was left by an interrupted save.
const char* const TEMPORARY_SUFFIX = ".tonvik-save";

// Not a bare "~": a file of that name may be an editor's backup, which a save
// must not touch. No other program names its files so either; a regular
// file of this name, with or without a number, was left by an interrupted
// save. Should the name be taken by something else, such as a folder or a
// link, the next number is tried.
const char* const BACKUP_SUFFIX = ".tonvik-backup";
constexpr int MAX_BACKUP_NUMBER = 100;

// Room for the backup's suffix and number within a name's 255 bytes.
constexpr std::size_t MAX_NAME_IN_BACKUP = 200;

// Long enough for another save of a map to finish, short enough that a
// program stuck while holding the lock does not hang the one waiting.
constexpr std::chrono::milliseconds LOCK_WAIT{2000};
constexpr std::chrono::milliseconds LOCK_RETRY{20};

// Longer backup names are cut and told apart by a hash of the whole path.
constexpr std::size_t MAX_BACKUP_NAME = 200;

using Attributes = std::map<std::string, std::string>;

// A failure within the save, made into a SaveError, with the map's path, once
// it leaves write_file_safely.
struct Failure
{
    int error;
    std::string what;
    SaveError::Outcome outcome = SaveError::Outcome::Unchanged;
    std::string kept_path;
};

[[noreturn]] void fail(int error, const std::string& what)
{
    throw Failure{error, what, SaveError::Outcome::Unchanged, std::string()};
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

std::string temporary_path(const std::string& folder, const std::string& name)
{
    return folder + "/." + name.substr(0, MAX_NAME_IN_TEMPORARY) + TEMPORARY_SUFFIX;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if ( m_fd >= 0 )
            ::close(m_fd);
    }

    Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return m_fd; }

    // Written data can still fail to reach the file at close, on network
    // file systems, so a file that must hold its text is closed this way.
    void close(const std::string& path)
    {
        const int fd = m_fd;
        m_fd = -1;
        if ( ::close(fd) != 0 )
            fail(errno, "cannot close " + path);
    }

private:
    int m_fd;
};

// A file that is removed again unless it is kept.
class Removal
{
public:
    explicit Removal(std::string path) : m_path(std::move(path)) {}
    ~Removal()
    {
        if ( !m_kept )
            ::unlink(m_path.c_str());
    }

    Removal(Removal&& other) noexcept : m_path(std::move(other.m_path)), m_kept(other.m_kept)
    {
        other.m_kept = true;
    }
    Removal(const Removal&) = delete;
    Removal& operator=(const Removal&) = delete;

    const std::string& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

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
        if ( ::lstat(current.c_str(), &info) != 0 )
        {
            if ( errno == ENOENT )
                return current;
            fail(errno, "cannot look at " + current);
        }
        if ( !S_ISLNK(info.st_mode) )
            return current;

        const std::string target = read_link(current);
        current = target.front() == '/' ? target : folder_of(current) + "/" + target;
    }
    fail(ELOOP, "too many symbolic links in " + path);
}

// Every save of a map holds the lock of its folder, so that two programs never
// write one map at once and a temporary file found meanwhile is a leftover.
Descriptor lock_folder(const std::string& folder)
{
    Descriptor lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if ( lock.fd() < 0 )
        fail(errno, "cannot open the folder " + folder);

    const auto deadline = std::chrono::steady_clock::now() + LOCK_WAIT;
    while ( ::flock(lock.fd(), LOCK_EX | LOCK_NB) != 0 )
    {
        if ( errno == EINTR )
            continue;
        if ( errno != EWOULDBLOCK )
            fail(errno, "cannot lock the folder " + folder);
        if ( std::chrono::steady_clock::now() >= deadline )
            fail(EWOULDBLOCK, "another program is saving in " + folder);
        std::this_thread::sleep_for(LOCK_RETRY);
    }
    return lock;
}

void remove_if_there(const std::string& path)
{
    if ( ::unlink(path.c_str()) != 0 && errno != ENOENT )
        fail(errno, "cannot remove " + path);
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

void flush(int fd, const std::string& path)
{
    if ( ::fsync(fd) != 0 )
        fail(errno, "cannot flush " + path);
}

// Leaves the file holding exactly `text`, flushed to disk.
void write_whole_file(int fd, const std::string& text, const std::string& path)
{
    write_all(fd, text, path);
    if ( ::ftruncate(fd, static_cast<off_t>(text.size())) != 0 )
        fail(errno, "cannot truncate " + path);
    flush(fd, path);
}

// A new, empty file of a name that nothing else uses; `mode` goes through the
// umask and the folder's default access control list as in a plain create.
Descriptor create_exclusively(const std::string& path, mode_t mode)
{
    return Descriptor(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

// Asks for a list or a value of unknown size with a growing buffer. False,
// with errno set, when the call fails.
template <typename Call>
bool read_sized(Call call, std::string& value)
{
    value.resize(1024);
    for ( ;; )
    {
        const ssize_t got = call(value.data(), value.size());
        if ( got >= 0 )
        {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if ( errno != ERANGE )
            return false;
        // It grew since it was last asked for.
        const ssize_t size = call(nullptr, 0);
        if ( size < 0 )
            return false;
        value.resize(static_cast<std::size_t>(size) + 1024);
    }
}

std::vector<std::string> split_names(const std::string& list)
{
    std::vector<std::string> names;
    for ( std::size_t start = 0; start < list.size(); )
    {
        const std::size_t end = list.find('\0', start);
        names.push_back(list.substr(start, end - start));
        if ( end == std::string::npos )
            break;
        start = end + 1;
    }
    return names;
}

// Every extended attribute that the caller may see, through `list` and `get`
// (the calls on a path or on a descriptor). False, with errno set, when one
// of them fails; a file system without attributes has none.
template <typename List, typename Get>
bool read_attributes(List list, Get get, Attributes& attributes)
{
    attributes.clear();
    std::string names;
    if ( !read_sized(list, names) )
        return errno == ENOTSUP;
    for ( const std::string& name : split_names(names) )
    {
        std::string value;
        if ( read_sized([&](char* buffer, std::size_t size) { return get(name, buffer, size); },
                        value) )
            attributes[name] = value;
        else if ( errno != ENODATA )  // removed since the list was made
            return false;
    }
    return true;
}

Attributes attributes_of(const std::string& path)
{
    Attributes attributes;
    const bool read = read_attributes(
        [&](char* buffer, std::size_t size) { return ::listxattr(path.c_str(), buffer, size); },
        [&](const std::string& name, char* buffer, std::size_t size)
        { return ::getxattr(path.c_str(), name.c_str(), buffer, size); },
        attributes);
    if ( !read )
        fail(errno, "cannot read the extended attributes of " + path);
    return attributes;
}

// Gives the new file the old one's attributes: an access control list, a
// security label and the like. False when one cannot be given.
bool set_attributes(int fd, const Attributes& wanted)
{
    for ( const auto& [name, value] : wanted )
    {
        if ( ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0 )
            return false;
    }
    return true;
}

// Whether the new file has exactly the attributes wanted, once those it got
// on its own (such as an access control list inherited from the folder) are
// removed.
bool attributes_arrived(int fd, const Attributes& wanted)
{
    Attributes arrived;
    const bool read = read_attributes(
        [&](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); },
        [&](const std::string& name, char* buffer, std::size_t size)
        { return ::fgetxattr(fd, name.c_str(), buffer, size); },
        arrived);
    if ( !read )
        return false;
    for ( auto item = arrived.begin(); item != arrived.end(); )
    {
        if ( wanted.count(item->first) != 0 )
        {
            ++item;
            continue;
        }
        if ( ::fremovexattr(fd, item->first.c_str()) != 0 )
            return false;
        item = arrived.erase(item);
    }
    return arrived == wanted;
}

// Makes a rename durable. The new file is in place already, so a failure here
// cannot be undone and is not reported. The folder is open anyway: its lock.
void sync_folder_after_rename(const Descriptor& folder_lock)
{
    ::fsync(folder_lock.fd());
}

// What the file system says about the file that a save would replace.
struct Target
{
    bool exists = false;
    struct stat info = {};
    bool folder_writable = false;  // whether a temporary file could go next to it
    Attributes attributes;
};

Target look_at(const std::string& path, const std::string& folder)
{
    Target target;
    // The links have been followed: a link here appeared meanwhile and is
    // refused below with the other files that are not regular.
    if ( ::lstat(path.c_str(), &target.info) != 0 )
    {
        // A missing folder showed when the folder was locked.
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
        fail(errno, "may not write " + path);

    if ( ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 )
        target.folder_writable = true;
    else if ( errno != EACCES && errno != EROFS && errno != EPERM )
        fail(errno, "cannot find out whether " + folder + " takes new files");

    target.attributes = attributes_of(path);
    return target;
}

// Fills the temporary file and renames it over the file at `path`.
void rename_into_place(const Descriptor& folder_lock, Descriptor& file, Removal& temporary,
                       const std::string& path, const std::string& text)
{
    write_whole_file(file.fd(), text, temporary.path());
    file.close(temporary.path());
    if ( ::rename(temporary.path().c_str(), path.c_str()) != 0 )
        fail(errno, "cannot rename " + temporary.path() + " to " + path);
    temporary.keep();
    sync_folder_after_rename(folder_lock);
}

void create_by_rename(const Descriptor& folder_lock, const std::string& path,
                      const std::string& temporary, const std::string& text)
{
    Descriptor file = create_exclusively(temporary, 0666);
    if ( file.fd() < 0 )
        fail(errno, "cannot create a file in " + folder_of(path));
    Removal removal(temporary);
    rename_into_place(folder_lock, file, removal, path, text);
}

// False, with nothing changed, when the new file could not be made to look
// like the old one: then the file has to be written in place.
bool replace_by_rename(const Descriptor& folder_lock, const Target& target,
                       const std::string& path, const std::string& temporary,
                       const std::string& text)
{
    Descriptor file = create_exclusively(temporary, 0600);
    if ( file.fd() < 0 )
        return false;
    Removal removal(temporary);

    struct stat created;
    if ( ::fstat(file.fd(), &created) != 0 )
        fail(errno, "cannot look at " + temporary);
    const bool same_owner =
        created.st_uid == target.info.st_uid && created.st_gid == target.info.st_gid;
    if ( !same_owner && ::fchown(file.fd(), target.info.st_uid, target.info.st_gid) != 0 )
        return false;
    if ( !set_attributes(file.fd(), target.attributes) )
        return false;
    // After fchown, which may clear the set-user-ID and set-group-ID bits, and
    // after the access control list, whose mask the mode sets.
    if ( ::fchmod(file.fd(), target.info.st_mode & 07777) != 0 )
        fail(errno, "cannot set the permissions of " + temporary);
    if ( !attributes_arrived(file.fd(), target.attributes) )
        return false;

    rename_into_place(folder_lock, file, removal, path, text);
    return true;
}

std::string absolute(const std::string& path)
{
    if ( !path.empty() && path.front() == '/' )
        return path;
    std::vector<char> buffer(4096);
    while ( !::getcwd(buffer.data(), buffer.size()) )
    {
        if ( errno != ERANGE )
            fail(errno, "cannot find the current folder");
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data()) + "/" + path;
}

std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for ( const char c : text )
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// 16 hexadecimal digits that tell apart names cut to the same length.
std::string hash_of(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hash;
    for ( std::uint64_t value = fnv1a(text); hash.size() < 16; value >>= 4 )
        hash += digits[value & 15];
    return hash;
}

// One name per absolute path: "/" and "%" are written as "%2F" and "%25".
std::string backup_name(const std::string& absolute_path)
{
    std::string name;
    for ( const char c : absolute_path )
    {
        if ( c == '/' )
            name += "%2F";
        else if ( c == '%' )
            name += "%25";
        else
            name += c;
    }
    if ( name.size() <= MAX_BACKUP_NAME )
        return name;
    return hash_of(absolute_path) + "-" + name.substr(name.size() - MAX_BACKUP_NAME + 17);
}

// The backup of a map in a folder that takes no new file. The state folder
// is the program's own, so a file of that name is a backup an interrupted
// save left.
std::string backup_in_state_folder(const std::string& path)
{
    return user_state_folder() + "/" + backup_name(absolute(path));
}

struct BackupName
{
    std::string path;
    bool left;  // whether an interrupted save left a backup of that name
};

// A name for the backup beside the map at `path` (links followed): the first
// of "path.tonvik-backup", "path.tonvik-backup-2", ... that is free or holds a
// backup that an interrupted save left. Anything else of such a name is
// passed over, untouched.
BackupName backup_beside(const std::string& path)
{
    std::string stem = name_of(path);
    if ( stem.size() > MAX_NAME_IN_BACKUP )
        stem = stem.substr(0, MAX_NAME_IN_BACKUP - 17) + "-" + hash_of(stem);
    stem = folder_of(path) + "/" + stem + BACKUP_SUFFIX;
    for ( int number = 1; number <= MAX_BACKUP_NUMBER; ++number )
    {
        const std::string backup = number == 1 ? stem : stem + "-" + std::to_string(number);
        struct stat info;
        if ( ::lstat(backup.c_str(), &info) != 0 )
        {
            if ( errno != ENOENT )
                fail(errno, "cannot look at " + backup);
            return {backup, false};
        }
        if ( S_ISREG(info.st_mode) )
            return {backup, true};
    }
    fail(EEXIST, "no free name for a backup of " + path);
}

// Writes the old text to a new file and flushes it, with its name. Nothing is
// left when this fails.
Removal write_backup(const std::string& backup, const Descriptor& folder_lock,
                     bool beside_the_map, const std::string& old_text)
{
    if ( !beside_the_map )
        make_private_folder(folder_of(backup));
    // A backup that an interrupted save left is not reused: it may have other
    // links or other readers.
    remove_if_there(backup);
    Descriptor file = create_exclusively(backup, 0600);
    if ( file.fd() < 0 )
        fail(errno, "cannot create the backup " + backup);
    Removal removal(backup);

    write_all(file.fd(), old_text, backup);
    flush(file.fd(), backup);
    file.close(backup);

    // Its name, too, must outlast a crash of the machine.
    if ( beside_the_map )
    {
        flush(folder_lock.fd(), folder_of(backup));
    }
    else
    {
        const Descriptor folder(::open(folder_of(backup).c_str(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if ( folder.fd() < 0 )
            fail(errno, "cannot open the folder " + folder_of(backup));
        flush(folder.fd(), folder_of(backup));
    }
    return removal;
}

int error_of(const std::exception_ptr& failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch ( const Failure& error )
    {
        return error.error;
    }
    catch ( const std::system_error& error )
    {
        return error.code().value();
    }
    catch ( const std::bad_alloc& )
    {
        return ENOMEM;
    }
    catch ( ... )
    {
        return EIO;
    }
}

// The file keeps its inode, so its links, owner, group, mode and attributes
// stay as they are. An overwrite in place is not atomic: a backup of the old
// text is written first and removed once the new text is in, and the old
// text is written back when the new one does not fit.
void rewrite_in_place(const Descriptor& folder_lock, const Target& target,
                      const std::string& path, const std::string& text)
{
    // Without reading the old text it could not be kept; the save is refused
    // rather than risk half a map.
    const Descriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if ( file.fd() < 0 )
        fail(errno, "cannot open " + path + " for reading and writing");

    struct stat info;
    if ( ::fstat(file.fd(), &info) != 0 )
        fail(errno, "cannot look at " + path);
    if ( !S_ISREG(info.st_mode) )
        fail(EINVAL, "cannot replace " + path + ", which is not a regular file");
    if ( info.st_dev != target.info.st_dev || info.st_ino != target.info.st_ino )
        fail(EAGAIN, path + " was replaced while it was being saved");

    const std::string old_text = read_all(file.fd(), path);
    const std::string backup = target.folder_writable ? backup_beside(path).path
                                                      : backup_in_state_folder(path);
    Removal removal = write_backup(backup, folder_lock, target.folder_writable, old_text);

    try
    {
        write_whole_file(file.fd(), text, path);
    }
    catch ( ... )
    {
        const int error = error_of(std::current_exception());
        try
        {
            write_whole_file(file.fd(), old_text, path);
        }
        catch ( ... )
        {
            // Before anything that could throw, so that the backup stays
            // whatever happens next.
            removal.keep();
            throw Failure{error, "cannot write " + path + "; its old text is kept in " + backup,
                          SaveError::Outcome::BackupKept, backup};
        }
        // The old text is back: the map is as it was, and the backup goes.
        throw;
    }
}

void save(const std::string& path, const std::string& text)
{
    if ( path.empty() )
        fail(ENOENT, "no file name given");

    const std::string target_path = resolve_links(path);
    const std::string folder = folder_of(target_path);
    const std::string name = name_of(target_path);
    if ( name.empty() )
        fail(EISDIR, "cannot write to the folder " + target_path);

    const Descriptor folder_lock = lock_folder(folder);
    const Target target = look_at(target_path, folder);
    const std::string temporary = temporary_path(folder, name);
    if ( !target.exists )
    {
        remove_if_there(temporary);
        create_by_rename(folder_lock, target_path, temporary, text);
        return;
    }

    // A rename gives a new file: it would cut a second hard link off and
    // needs a new name in the folder.
    if ( target.folder_writable )
    {
        remove_if_there(temporary);
        if ( target.info.st_nlink == 1
             && replace_by_rename(folder_lock, target, target_path, temporary, text) )
            return;
    }
    rewrite_in_place(folder_lock, target, target_path, text);
}

SaveError save_error(const std::string& path, int error, const std::string& what,
                     SaveError::Outcome outcome = SaveError::Outcome::Unchanged,
                     const std::string& kept_path = std::string())
{
    return SaveError(error, path, std::generic_category().message(error), outcome, kept_path,
                     what);
}

} // namespace

void write_file_safely(const std::string& path, const std::string& text)
{
    // Every failure but a kept backup leaves the map as it was: anything
    // thrown while the new text is written in place has the old text written
    // back first.
    try
    {
        save(path, text);
    }
    catch ( const Failure& failure )
    {
        throw save_error(path, failure.error, failure.what, failure.outcome, failure.kept_path);
    }
    catch ( const std::bad_alloc& )
    {
        throw save_error(path, ENOMEM, "not enough memory to save " + path);
    }
    // The state folder's helpers, shared with recovery, say what failed in
    // the system's own error.
    catch ( const std::system_error& error )
    {
        throw save_error(path, error.code().value(), error.what());
    }
    catch ( const std::exception& error )
    {
        throw save_error(path, EIO, "cannot save " + path + ": " + error.what());
    }
}

std::string find_backup(const std::string& path)
{
    try
    {
        // Where the next save would put its backup, which is where the last
        // one left it.
        const std::string target = resolve_links(path);
        const BackupName beside = backup_beside(target);
        if ( beside.left )
            return beside.path;
        const std::string in_state_folder = backup_in_state_folder(target);
        struct stat info;
        if ( ::lstat(in_state_folder.c_str(), &info) == 0 && S_ISREG(info.st_mode) )
            return in_state_folder;
    }
    catch ( const Failure& )
    {
    }
    catch ( const std::exception& )
    {
    }
    return std::string();
}

#include "platform/safe_file.h"
#include "platform/safe_file_windows.h"
#include "platform/windows_text.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>
#include <system_error>

#include <windows.h>

namespace
{

// Room for the temporary file's prefix and suffix within a name's 255
// characters.
constexpr std::size_t MAX_NAME_IN_TEMPORARY = 200;

// Windows' error codes in the terms the POSIX save reports, so that the user
// reads the same reasons on both systems.
int errno_of(DWORD error)
{
    switch ( error )
    {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_NETWORK_ACCESS_DENIED:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY:
            return EINVAL;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

// A failure within the save, made into a SaveError, with the map's path, once
// it leaves write_file_safely_through. `reason` is empty where the save found
// the fault itself rather than the system.
struct Failure
{
    int error;
    std::string what;
    std::string reason;
    SaveError::Outcome outcome = SaveError::Outcome::Unchanged;
    std::string kept_path;
};

// The system's own message for `error`, in the user's language; empty when
// it has none.
std::string message_of(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if ( length == 0 || !buffer )
        return std::string();
    std::wstring message(buffer, length);
    ::LocalFree(buffer);
    // It ends with a line break.
    while ( !message.empty() && (message.back() == L'\r' || message.back() == L'\n'
                                 || message.back() == L' ') )
        message.pop_back();
    return utf8_from_wide(message);
}

[[noreturn]] void fail(int error, const std::string& what)
{
    throw Failure{error, what, std::string(), SaveError::Outcome::Unchanged, std::string()};
}

[[noreturn]] void fail_with_error(DWORD error, const std::string& what)
{
    throw Failure{errno_of(error), what, message_of(error), SaveError::Outcome::Unchanged,
                  std::string()};
}

[[noreturn]] void fail_with_last_error(const std::string& what)
{
    fail_with_error(::GetLastError(), what);
}

// A path as the user knows it, without the "\\?\" that lets the calls take
// it beyond MAX_PATH; extended_length_path() puts it back.
std::string readable_path(const std::wstring& path)
{
    if ( path.rfind(L"\\\\?\\UNC\\", 0) == 0 )
        return utf8_from_wide(L"\\\\" + path.substr(8));
    if ( path.rfind(L"\\\\?\\", 0) == 0 )
        return utf8_from_wide(path.substr(4));
    return utf8_from_wide(path);
}

// Removes the temporary file unless the replace has taken it over.
class TemporaryFile
{
public:
    TemporaryFile(HANDLE handle, std::wstring path) : m_handle(handle), m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if ( m_handle != INVALID_HANDLE_VALUE )
            ::CloseHandle(m_handle);
        if ( !m_committed )
            ::DeleteFileW(m_path.c_str());
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE handle() const { return m_handle; }
    const std::wstring& path() const { return m_path; }

    void close()
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        if ( !::CloseHandle(handle) )
            fail_with_last_error("cannot close " + readable_path(m_path));
    }

    // Leaves the file where it is, whether the replace took it over or it
    // is the only copy of the new text left.
    void commit() { m_committed = true; }

private:
    HANDLE m_handle;
    std::wstring m_path;
    bool m_committed = false;
};

// A name of its own next to the target; the counter only matters when an
// earlier save left a file of that name behind.
TemporaryFile create_temporary(const std::wstring& folder, const std::wstring& name)
{
    const std::wstring stem = folder + L"\\." + name.substr(0, MAX_NAME_IN_TEMPORARY) + L".";
    const unsigned long seed = ::GetCurrentProcessId() ^ ::GetTickCount();
    for ( unsigned long attempt = 0; attempt < 100; ++attempt )
    {
        const std::wstring path = stem + std::to_wstring((seed + attempt) % 1000000) + L".tmp";
        const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if ( handle != INVALID_HANDLE_VALUE )
            return TemporaryFile(handle, path);
        const DWORD error = ::GetLastError();
        if ( error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS )
            fail_with_error(error, "cannot create a file in " + readable_path(folder));
    }
    fail(EEXIST, "cannot create a file in " + readable_path(folder));
}

void write_and_flush(TemporaryFile& file, const std::string& text, WriteChunk write)
{
    // WriteFile takes at most 4 GiB - 1 at a time.
    constexpr std::size_t MAX_CHUNK = 1u << 30;
    std::size_t done = 0;
    while ( done < text.size() )
    {
        const auto chunk = static_cast<unsigned long>(std::min(text.size() - done, MAX_CHUNK));
        unsigned long written = 0;
        if ( !write(file.handle(), text.data() + done, chunk, &written) )
            fail_with_last_error("cannot write " + readable_path(file.path()));
        if ( written == 0 )
            fail(EIO, "cannot write " + readable_path(file.path()));
        done += written;
    }
    if ( !::FlushFileBuffers(file.handle()) )
        fail_with_last_error("cannot flush " + readable_path(file.path()));
    file.close();
}

// Whether the file exists; refuses what a save must not replace.
bool look_at(const std::wstring& target, const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if ( attributes == INVALID_FILE_ATTRIBUTES )
    {
        const DWORD error = ::GetLastError();
        // A missing folder shows when the temporary file is created.
        if ( error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND )
            return false;
        fail_with_error(error, "cannot look at " + path);
    }
    if ( attributes & FILE_ATTRIBUTE_DIRECTORY )
        fail(EISDIR, "cannot replace the folder " + path);
    if ( attributes & FILE_ATTRIBUTE_READONLY )
        fail(EACCES, "may not write " + path);

    // The access control list may forbid writing where the attribute does not.
    const HANDLE handle = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if ( handle == INVALID_HANDLE_VALUE )
        fail_with_last_error("may not write " + path);
    ::CloseHandle(handle);
    return true;
}

void save(const std::string& path, const std::string& text, WriteChunk write,
          ReplaceCall replace)
{
    if ( path.empty() )
        fail(ENOENT, "no file name given");

    const std::wstring target = extended_length_path(path);
    const std::size_t separator = target.find_last_of(L'\\');
    const std::wstring folder = target.substr(0, separator);
    const std::wstring name = target.substr(separator + 1);
    if ( name.empty() )
        fail(EISDIR, "cannot write to the folder " + path);

    const bool exists = look_at(target, path);
    TemporaryFile temporary = create_temporary(folder, name);
    write_and_flush(temporary, text, write);

    if ( exists )
    {
        // ReplaceFileW keeps the old file's access control list, attributes
        // and streams, which a rename would drop.
        if ( !replace(target.c_str(), temporary.path().c_str()) )
        {
            const DWORD error = ::GetLastError();
            if ( error != ERROR_UNABLE_TO_MOVE_REPLACEMENT
                 && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 )
                fail_with_error(error, "cannot replace " + path);

            // The old file is gone from its name (removed, or moved to one of
            // the system's choosing) but the new one still has its temporary
            // name: finish the job, or at least keep the only copy left.
            if ( !::MoveFileExW(temporary.path().c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) )
            {
                const DWORD move_error = ::GetLastError();
                temporary.commit();
                const std::string kept = readable_path(temporary.path());
                throw Failure{errno_of(move_error),
                              "cannot replace " + path + "; the new map is kept in " + kept,
                              message_of(move_error), SaveError::Outcome::NewTextKept, kept};
            }
        }
    }
    else if ( !::MoveFileExW(temporary.path().c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) )
        fail_with_last_error("cannot create " + path);
    temporary.commit();
}

// The reason: the system's message for the Win32 error when the system gave
// one, else the text of the errno it stands for, which is all there is when
// the save found the fault itself (a folder, the read-only attribute) or the
// system has no message for the code.
SaveError save_error(const std::string& path, int error, const std::string& reason,
                     const std::string& what,
                     SaveError::Outcome outcome = SaveError::Outcome::Unchanged,
                     const std::string& kept_path = std::string())
{
    return SaveError(error, path, reason.empty() ? std::generic_category().message(error) : reason,
                     outcome, kept_path, what);
}

} // namespace

int write_with_write_file(void* handle, const void* data, unsigned long size,
                          unsigned long* written)
{
    return ::WriteFile(handle, data, size, written, nullptr);
}

int replace_with_replace_file(const wchar_t* replaced, const wchar_t* replacement)
{
    return ::ReplaceFileW(replaced, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                          nullptr, nullptr);
}

void write_file_safely_through(const std::string& path, const std::string& text,
                               WriteChunk write, ReplaceCall replace)
{
    // Every failure but the new text kept aside leaves the map as it was and
    // removes the temporary file.
    try
    {
        save(path, text, write, replace);
    }
    catch ( const Failure& failure )
    {
        throw save_error(path, failure.error, failure.reason, failure.what, failure.outcome,
                         failure.kept_path);
    }
    catch ( const std::system_error& error )
    {
        // A name that is not UTF-8 or makes no path, from windows_text.
        throw save_error(path, error.code().value(), std::string(), "cannot save " + path);
    }
    catch ( const std::bad_alloc& )
    {
        throw save_error(path, ENOMEM, std::string(), "not enough memory to save " + path);
    }
    catch ( const std::exception& error )
    {
        throw save_error(path, EIO, std::string(), "cannot save " + path + ": " + error.what());
    }
}

void write_file_safely(const std::string& path, const std::string& text)
{
    write_file_safely_through(path, text, write_with_write_file, replace_with_replace_file);
}

std::string find_backup(const std::string&)
{
    // A save here never writes in place, so it leaves no backup behind.
    return std::string();
}

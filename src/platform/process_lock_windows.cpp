#include "platform/process_lock.h"
#include "platform/windows_text.h"

#include <system_error>

#include <windows.h>

std::unique_ptr<ProcessLock> ProcessLock::take(const std::string& path)
{
    // No sharing: while the holder runs, every other open fails. Deleted on
    // close, which the system does for a holder that ends in any way.
    const HANDLE file = ::CreateFileW(wide_path(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                      0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if ( file == INVALID_HANDLE_VALUE )
    {
        const DWORD error = ::GetLastError();
        // A file held by a running holder, or one whose deletion is pending
        // as its holder's handle closes.
        if ( error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED )
            return nullptr;
        throw std::system_error(static_cast<int>(error), std::system_category(),
                                "cannot open the lock " + path);
    }
    return std::unique_ptr<ProcessLock>(
        new ProcessLock(path, reinterpret_cast<std::intptr_t>(file)));
}

ProcessLock::~ProcessLock()
{
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

unsigned long this_process_id()
{
    return static_cast<unsigned long>(::GetCurrentProcessId());
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// An exclusive hold on a lock file. The system lets go of it when its holder
// ends, however it ends, so a file's owner is known to be running by its lock
// rather than by a process id, which the system may have given to another
// process since. POSIX: flock() on the open file; Windows: the file open
// without sharing, removed when it is closed.
class ProcessLock
{
public:
    // Takes the lock of the file at `path`, making the file when it is not
    // there. Empty when another holder has it, in this process or another.
    // Throws std::system_error when the file can be neither made nor opened.
    static std::unique_ptr<ProcessLock> take(const std::string& path);

    // Removes the file and lets the lock go.
    ~ProcessLock();

    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    const std::string& path() const { return m_path; }

private:
    ProcessLock(std::string path, std::intptr_t handle) : m_path(std::move(path)), m_handle(handle)
    {
    }

    std::string m_path;
    std::intptr_t m_handle;
};

// This process's id, for names that tell which process made a file.
unsigned long this_process_id();

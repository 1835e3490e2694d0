/*
 * Asks the shell for the local application-data folder and makes folders under it, with paths kept
 * in UTF-8 outside the system calls.
 */
#include "platform/state_folder.h"
#include "platform/native_path.h"
#include "platform/windows_text.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace
{

struct TaskMemFree
{
    void operator()(wchar_t* text) const { ::CoTaskMemFree(text); }
};

} // namespace

std::string user_state_folder()
{
    // Local, not roaming: the kept maps belong to this machine's runs.
    wchar_t* found = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr,
                                                  &found);
    // Takes over the string before the result is checked, so that it is freed when the throw below
    // is reached as well.
    const std::unique_ptr<wchar_t, TaskMemFree> owner(found);
    // The low 16 bits of an HRESULT that wraps a Win32 error are that error's code: 0x80070005
    // gives 5.
    if ( FAILED(result) || !found )
        throw std::system_error(static_cast<int>(result & 0xFFFF), std::system_category(),
                                "no local application-data folder");
    return utf8_from_wide(found) + "\\Tonvik";
}

void make_private_folder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(path_from_utf8(folder), error);
    if ( error )
        throw std::system_error(error, "cannot create the folder " + folder);
}

/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, and builds absolute and long paths
 * on top of that. Each conversion calls the system twice, first without a buffer to learn the
 * length and then to fill a string of that length. The path functions go through wide_from_utf8,
 * so a path that is not UTF-8 throws before Windows sees it.
 */
#include "platform/windows_text.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include <windows.h>

std::wstring wide_from_utf8(const std::string& text)
{
    // The system call reports a size of 0 as a failure, so without this an empty text would throw.
    if ( text.empty() )
        return std::wstring();
    const int size = static_cast<int>(text.size());
    // With the size given, the returned length counts no terminating null. MB_ERR_INVALID_CHARS
    // makes malformed input fail instead of being replaced.
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size,
                                             nullptr, 0);
    if ( length <= 0 )
        throw std::system_error(EILSEQ, std::generic_category(), "not UTF-8: " + text);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8_from_wide(const std::wstring& text)
{
    if ( text.empty() )
        return std::string();
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string utf8_from_ansi(const std::string& text)
{
    if ( text.empty() )
        return std::string();
    const int size = static_cast<int>(text.size());
    // There is no direct call from the ANSI code page to UTF-8, so the text goes by way of UTF-16.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return utf8_from_wide(wide);
}

std::wstring full_path_name(const std::wstring& path)
{
    std::vector<wchar_t> full(MAX_PATH);
    for ( ;; )
    {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if ( length == 0 )
        {
            throw std::system_error(ENOENT, std::generic_category(),
                                    "no valid path: " + utf8_from_wide(path));
        }
        // On success the length leaves out the terminating null and is below the buffer size;
        // otherwise it is the size needed, null included. A result of 300 characters first returns
        // 301, the buffer grows to 301, and the second call returns 300.
        if ( length < full.size() )
        {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    return std::wstring(full.begin(), full.end());
}

std::wstring extended_length_path(const std::string& path)
{
    const std::wstring wide = wide_from_utf8(path);
    // A path that has the prefix already is passed on untouched; a second prefix would spoil it.
    if ( wide.rfind(L"\\\\?\\", 0) == 0 )
        return wide;

    // GetFullPathNameW also turns slashes into backslashes, which the
    // prefixed form no longer does.
    const std::wstring absolute = full_path_name(wide);
    // A network path trades its two leading backslashes for the UNC form: \\server\share becomes
    // \\?\UNC\server\share.
    if ( absolute.rfind(L"\\\\", 0) == 0 )
        return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}

// Some versions of the C run-time, under std::filesystem and _wfopen, refuse
// a path with a "?" in it; so the prefixed form is used only where the plain
// one is too long to work at all.
std::wstring wide_path(const std::string& path)
{
    std::wstring wide = wide_from_utf8(path);
    // The limit is 248, not 260, because a folder's path must leave room for an 8.3 file name: 247
    // characters stay plain, 248 get the prefix.
    if ( wide.size() < MAX_PATH - 12 )
        return wide;
    return extended_length_path(path);
}

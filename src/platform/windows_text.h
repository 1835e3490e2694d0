#pragma once

// Conversions between the program's UTF-8 and the UTF-16 of the Windows API.
// Only the Windows sources use these.

#include <string>

// Throws std::system_error (EILSEQ) when `text` is not UTF-8.
std::wstring wide_from_utf8(const std::string& text);

std::string utf8_from_wide(const std::wstring& text);

// Text in the ANSI code page, as the narrow Windows calls give it.
std::string utf8_from_ansi(const std::string& text);

// `path` as it is when it is short enough for any call, otherwise in the
// form of extended_length_path.
std::wstring wide_path(const std::string& path);

// `path` from the root, as Windows reads it from the working folder (and
// the drive's own working folder for "C:name"): "." and ".." taken out and
// slashes made backslashes. Throws std::system_error when Windows finds no
// path in it.
std::wstring full_path_name(const std::wstring& path);

// `path` made absolute, with "\\?\" in front so that it may be longer than
// MAX_PATH (260) characters.
std::wstring extended_length_path(const std::string& path);

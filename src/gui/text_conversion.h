#pragma once

#include <wx/string.h>

#include <string>

// Text from outside (device names, what a reader quotes from a file) comes as
// bytes; most are UTF-8, the rest are taken as Latin-1 so they still show.
inline wxString from_8bit(const std::string& bytes)
{
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if ( text.empty() && !bytes.empty() )
        return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

#pragma once

// What the tools that read the running program through oleacc share: their
// output and the texts of an MSAA object.

#include "platform/windows_text.h"

#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>

inline void print(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

inline std::string hresult_text(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// The top-level window titled `title`; null, said on the output, when there
// is none.
inline HWND window_titled(const std::string& title)
{
    const HWND window = FindWindowW(nullptr, wide_from_utf8(title).c_str());
    if ( !window )
        print("no window titled \"" + title + "\"");
    return window;
}

// The text a getter answers, "(none)" for no text; what failed, if anything
// did, is added to `failure`.
template <class Get>
std::string text_of(Get get, const char* what, std::string& failure)
{
    BSTR text = nullptr;
    const HRESULT result = get(&text);
    if ( FAILED(result) )
    {
        failure += std::string(what) + " failed with " + hresult_text(result) + "; ";
        return "(failed)";
    }
    const std::string converted =
        text ? utf8_from_wide(std::wstring(text, SysStringLen(text))) : std::string("(none)");
    SysFreeString(text);
    return converted;
}

// The MSAA object of `window` itself, as a screen reader asks for it; null
// when there is none. __uuidof: MinGW's oleacc import library has an
// IID_IAccessible of its own, a stub of the DLL's export that is no GUID.
inline IAccessible* accessible_of(HWND window, HRESULT& result)
{
    IAccessible* object = nullptr;
    result = AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object));
    return SUCCEEDED(result) ? object : nullptr;
}

inline VARIANT self_child()
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

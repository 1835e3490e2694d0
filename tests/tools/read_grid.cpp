// Reads the accessible name and description of the window that has the
// keyboard focus in a running tonvik.exe, from another process through
// oleacc as a Windows screen reader does. At its start Tonvik gives the focus
// to the grid's cells, which it names after the selected entry.
//
//   read_grid TITLE NAME DESCRIPTION
//
// Finds the top-level window titled TITLE, prints what the focused window's
// MSAA object says as "name | description" and exits with 0 when that is
// NAME and DESCRIPTION, 1 when it says something else or cannot be read (with
// what failed), 2 on a wrong call.

#include "platform/arguments.h"
#include "platform/windows_text.h"

#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{

void print(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string hresult_text(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// The text a getter answers, "(none)" for no text; `failure` is set to what
// failed, if it did.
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

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    if ( arguments.size() != 3 )
    {
        print("usage: read_grid TITLE NAME DESCRIPTION");
        return 2;
    }
    const std::string& title = arguments[0];

    const HWND top = FindWindowW(nullptr, wide_from_utf8(title).c_str());
    if ( !top )
    {
        print("no window titled \"" + title + "\"");
        return 1;
    }
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if ( !GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &thread) || !thread.hwndFocus )
    {
        print("no window of \"" + title + "\" has the keyboard focus");
        return 1;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // __uuidof: MinGW's oleacc import library has an IID_IAccessible of its
    // own, a stub of the DLL's export that is no GUID.
    IAccessible* object = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(
        thread.hwndFocus, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if ( FAILED(found) || !object )
    {
        print("AccessibleObjectFromWindow failed with " + hresult_text(found));
        return 1;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::string failure;
    const std::string name =
        text_of([&](BSTR* text) { return object->get_accName(self, text); }, "get_accName", failure);
    const std::string description = text_of(
        [&](BSTR* text) { return object->get_accDescription(self, text); }, "get_accDescription",
        failure);
    object->Release();
    CoUninitialize();

    print(name + " | " + description);
    if ( !failure.empty() )
    {
        print(failure.substr(0, failure.size() - 2));
        return 1;
    }
    if ( name != arguments[1] || description != arguments[2] )
    {
        print("expected: " + arguments[1] + " | " + arguments[2]);
        return 1;
    }
    return 0;
}

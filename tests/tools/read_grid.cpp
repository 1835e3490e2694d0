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

#include "oleacc_text.h"
#include "platform/arguments.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    if ( arguments.size() != 3 )
    {
        print("usage: read_grid TITLE NAME DESCRIPTION");
        return 2;
    }
    const std::string& title = arguments[0];

    const HWND top = window_titled(title);
    if ( !top )
        return 1;
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if ( !GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &thread) || !thread.hwndFocus )
    {
        print("no window of \"" + title + "\" has the keyboard focus");
        return 1;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT found = S_OK;
    IAccessible* const object = accessible_of(thread.hwndFocus, found);
    if ( !object )
    {
        print("AccessibleObjectFromWindow failed with " + hresult_text(found));
        return 1;
    }
    const VARIANT self = self_child();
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

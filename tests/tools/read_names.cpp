// Reads the accessible names of a running tonvik.exe's controls, from
// another process through oleacc as a Windows screen reader does, to see
// which language the window speaks.
//
//   read_names TITLE CLASS:NAME...
//
// Finds the top-level window titled TITLE, prints the window class and MSAA
// name of each of its visible controls and exits with 0 when every
// CLASS:NAME is among them, 1 when one is missing (with what could not be
// read), 2 on a wrong call. The menu bar is not among them: Wine's oleacc
// has no object for it, nor may another process read its items.

#include "oleacc_text.h"
#include "platform/arguments.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

using Named = std::pair<std::string, std::string>;  // window class, name

BOOL CALLBACK add_window(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

std::string class_of(HWND window)
{
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return utf8_from_wide(std::wstring(name, length > 0 ? length : 0));
}

// Every visible control's name; what could not be read goes to `failure`.
std::vector<Named> control_names(HWND top, std::string& failure)
{
    std::vector<HWND> windows;
    EnumChildWindows(top, add_window, reinterpret_cast<LPARAM>(&windows));
    std::vector<Named> names;
    for ( HWND window : windows )
    {
        if ( !IsWindowVisible(window) )
            continue;
        HRESULT found = S_OK;
        IAccessible* const object = accessible_of(window, found);
        if ( !object )
        {
            failure += "no MSAA object for a " + class_of(window) + " (" + hresult_text(found) + "); ";
            continue;
        }
        names.emplace_back(class_of(window),
                           text_of([&](BSTR* text) { return object->get_accName(self_child(), text); },
                                   "get_accName", failure));
        object->Release();
    }
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    std::vector<Named> expected;
    for ( std::size_t i = 1; i < arguments.size(); ++i )
    {
        const std::size_t colon = arguments[i].find(':');
        if ( colon == std::string::npos )
            break;
        expected.emplace_back(arguments[i].substr(0, colon), arguments[i].substr(colon + 1));
    }
    if ( arguments.size() < 2 || expected.size() != arguments.size() - 1 )
    {
        print("usage: read_names TITLE CLASS:NAME...");
        return 2;
    }
    const std::string& title = arguments[0];

    const HWND top = window_titled(title);
    if ( !top )
        return 1;

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string failure;
    const std::vector<Named> names = control_names(top, failure);
    CoUninitialize();

    for ( const Named& name : names )
        print(name.first + ": " + name.second);
    // Only what is missing fails: a control that cannot be read matters
    // when it was one asked for.
    if ( !failure.empty() )
        print("not read: " + failure.substr(0, failure.size() - 2));
    bool missing = false;
    for ( const Named& name : expected )
    {
        if ( std::find(names.begin(), names.end(), name) == names.end() )
        {
            print("missing: " + name.first + ": " + name.second);
            missing = true;
        }
    }
    return missing ? 1 : 0;
}

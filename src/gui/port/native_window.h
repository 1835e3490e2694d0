#pragma once

#include <string>

class wxDialog;
class wxTopLevelWindow;

// What a top-level window needs from the platform before it is first shown.
// One implementation per port; ports that need nothing do nothing.
namespace native_window
{

// Connects to the display before the toolkit is started, which has no
// failure of its own to report when there is none and ends the program by a
// fatal error instead. False, with what was tried in `problem` ("cannot open
// display: DISPLAY=:1"), when there is no display; ports without one to
// open always succeed. `program` is the name the program was started by.
bool open_display(const char* program, std::string& problem);

// Call before the first Show().
void prepare_first_show(wxTopLevelWindow& window);

// Ends a modal dialog that runs a loop of the toolkit's own rather than
// wxWidgets' (a message box on GTK), as closing it from the title bar would.
// Ports that cannot do nothing: there, only the signals to end that such a
// port does not have would ask for it.
void cancel_native_dialog(wxDialog& dialog);
bool can_cancel_native_dialogs();

} // namespace native_window

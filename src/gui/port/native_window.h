#pragma once

#include <string>

class wxDialog;
class wxTopLevelWindow;
class wxWindow;

// What the windows need from the platform: a top-level window before it is
// first shown, and the toolkit's ways the layout allows for.
// One implementation per port; ports that need nothing do nothing.
namespace native_window
{

// Why the toolkit could not start, for the one line the program prints
// then: on GTK that no display could be opened, with what was tried
// ("cannot open display: DISPLAY=:1").
std::string start_problem();

// Call before the first Show().
void prepare_first_show(wxTopLevelWindow& window);

// Ends a modal dialog that runs a loop of the toolkit's own rather than
// wxWidgets' (a message box on GTK), as closing it from the title bar would.
// Ports that cannot do nothing: there, only the signals to end that such a
// port does not have would ask for it.
void cancel_native_dialog(wxDialog& dialog);
bool can_cancel_native_dialogs();

// Whether showing or hiding a window has the toolkit draw its parent again
// whole (GTK), rather than only where the window was.
bool showing_redraws_parent();

// Has the toolkit draw the window's background from the theme without first
// offering it to an erase handler, for a window that has none. On GTK that
// offer makes a drawing context for each paint, and a top-level window's
// asks the theme for its font and colours each time.
void theme_draws_background(wxWindow& window);

} // namespace native_window

#include "gui/port/native_window.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace native_window
{

void prepare_first_show(wxTopLevelWindow& window)
{
    // Under a window manager, wxGTK delays the first show of an unrealized
    // window until the decorations are known, and then lays the window out
    // at a placeholder size of 2 x 1 pixels, which GTK reports on standard
    // error as a critical error. A window realized beforehand is shown
    // directly at its own size.
    gtk_widget_realize(window.GetHandle());
}

} // namespace native_window

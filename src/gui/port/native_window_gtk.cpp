#include "gui/port/native_window.h"

#include <wx/dialog.h>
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

void cancel_native_dialog(wxDialog& dialog)
{
    // wxMessageDialog runs gtk_dialog_run(), which this response ends; it
    // answers wxID_CANCEL.
    GtkWidget* const widget = dialog.GetHandle();
    if ( widget && GTK_IS_DIALOG(widget) )
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
}

bool can_cancel_native_dialogs()
{
    return true;
}

} // namespace native_window

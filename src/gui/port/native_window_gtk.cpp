#include "gui/port/native_window.h"

#include "core/translate.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <cstdlib>

namespace native_window
{

namespace
{

// "NAME=value" when the variable is set and not empty.
std::string setting(const char* name)
{
    const char* const value = std::getenv(name);
    return value && *value ? std::string(name) + "=" + value : std::string();
}

} // namespace

std::string start_problem()
{
    // GTK starts only once it has a display; GDK tries Wayland and X11 as
    // these say (and Wayland's usual socket without them).
    const std::string wayland = setting("WAYLAND_DISPLAY");
    const std::string x11 = setting("DISPLAY");
    if ( wayland.empty() && x11.empty() )
        return translate("cannot open display: DISPLAY and WAYLAND_DISPLAY are not set");
    // TRANSLATORS: the display's settings, "DISPLAY=:1".
    return format_text(translate("cannot open display: %s"),
                       {wayland + (wayland.empty() || x11.empty() ? "" : ", ") + x11});
}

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

bool showing_redraws_parent()
{
    return true;
}

void theme_draws_background(wxWindow& window)
{
    // What wxGTK does anyway once no handler has erased the background.
    window.SetBackgroundStyle(wxBG_STYLE_SYSTEM);
}

} // namespace native_window

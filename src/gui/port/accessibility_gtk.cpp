#include "gui/port/accessibility.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace
{

// The widget that takes the focus, and whose accessible a screen reader
// reads when the window has it.
AtkObject* accessible_of(wxWindow& window)
{
    GtkWidget* widget = window.GetConnectWidget();
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

wxString from_utf8(const char* text)
{
    return text ? wxString::FromUTF8(text) : wxString();
}

} // namespace

namespace accessibility
{

bool supported()
{
    return true;
}

void set_name(wxWindow& window, const wxString& name)
{
    // ATK tells the screen reader of the change when the name differs.
    if ( AtkObject* accessible = accessible_of(window) )
        atk_object_set_name(accessible, name.utf8_str());
}

void set_description(wxWindow& window, const wxString& description)
{
    if ( AtkObject* accessible = accessible_of(window) )
        atk_object_set_description(accessible, description.utf8_str());
}

void set_label_for(wxWindow& label, wxWindow& control)
{
    GtkWidget* label_widget = label.GetConnectWidget();
    GtkWidget* control_widget = control.GetConnectWidget();
    if ( !GTK_IS_LABEL(label_widget) || !control_widget )
        return;
    // The label's mnemonic widget is what GTK's accessibility reports as
    // the label-for and labelled-by relations; it also makes a mnemonic in
    // the label move the focus to the control.
    gtk_label_set_mnemonic_widget(GTK_LABEL(label_widget), control_widget);
}

wxString name(wxWindow& window)
{
    AtkObject* accessible = accessible_of(window);
    return accessible ? from_utf8(atk_object_get_name(accessible)) : wxString();
}

wxString description(wxWindow& window)
{
    AtkObject* accessible = accessible_of(window);
    return accessible ? from_utf8(atk_object_get_description(accessible)) : wxString();
}

} // namespace accessibility

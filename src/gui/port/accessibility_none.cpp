/*
 * Drops each name, description and label it is given; only supported() tells a caller that an
 * empty read-back is expected.
 */
#include "gui/port/accessibility.h"

#include <wx/string.h>

namespace accessibility
{

bool supported()
{
    return false;
}

void set_name(wxWindow&, const wxString&) {}
void set_description(wxWindow&, const wxString&) {}
void set_label_for(wxWindow&, wxWindow&) {}

wxString name(wxWindow&)
{
    return wxString();
}

wxString description(wxWindow&)
{
    return wxString();
}

} // namespace accessibility

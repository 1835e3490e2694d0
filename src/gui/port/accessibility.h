#pragma once

class wxString;
class wxWindow;

// What assistive technology (a screen reader) is told about a window, where
// the toolkit has no portable call for it. One implementation per port; on
// ports without one these do nothing and the names read back empty.
namespace accessibility
{

// Whether this port tells assistive technology anything through these.
bool supported();

void set_name(wxWindow& window, const wxString& name);
void set_description(wxWindow& window, const wxString& description);
// Makes `label` the label of `control`.
void set_label_for(wxWindow& label, wxWindow& control);

wxString name(wxWindow& window);
wxString description(wxWindow& window);

} // namespace accessibility

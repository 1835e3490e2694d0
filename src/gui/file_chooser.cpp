/*
 * Runs the toolkit's modal file dialog and writes the caller's path only on OK; cancelling leaves
 * it untouched.
 */
#include "gui/file_chooser.h"

#include <wx/filedlg.h>

bool DialogFileChooser::choose(wxWindow* parent, const Request& request, wxString& path)
{
    wxFileDialog dialog(parent, request.message, request.default_dir, request.default_file,
                        request.wildcard, request.style);
    if ( dialog.ShowModal() != wxID_OK )
        return false;

    path = dialog.GetPath();
    return true;
}

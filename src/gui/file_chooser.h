#pragma once

#include <wx/string.h>

class wxWindow;

// Asks the user for a file path. The program uses wxFileDialog; tests answer
// with a path of their own, since the toolkit's dialog cannot be driven there.
class FileChooser
{
public:
    struct Request
    {
        wxString message;
        wxString default_dir;
        wxString wildcard;
        long style = 0;
    };

    virtual ~FileChooser() = default;

    // Returns false when the user cancelled.
    virtual bool choose(wxWindow* parent, const Request& request, wxString& path) = 0;
};

class DialogFileChooser : public FileChooser
{
public:
    bool choose(wxWindow* parent, const Request& request, wxString& path) override;
};

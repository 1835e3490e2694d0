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
        Request() = default;
        Request(const wxString& message_, const wxString& default_dir_, const wxString& wildcard_,
                long style_, const wxString& default_file_ = wxString())
            : message(message_), default_dir(default_dir_), wildcard(wildcard_), style(style_),
              default_file(default_file_)
        {
        }

        wxString message;
        wxString default_dir;
        wxString wildcard;
        long style = 0;
        // The name the dialog offers.
        wxString default_file;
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

#include "gui/main_frame.h"

#include "core/map_reader.h"
#include "gui/text_conversion.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace
{

const char* const wildcard =
    "Corvane Midi (*.cvmidi)|*.cvmidi|Xml File (*.xml)|*.xml|All files (*.*)|*.*";

const char* const MAP_EXTENSION = ".cvmidi";

std::filesystem::path fs_path(const wxString& path)
{
    return path_from_utf8(path.utf8_string());
}

// Anything at all: a file, a folder, or a link, even one that leads nowhere.
bool path_exists(const wxString& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(fs_path(path), error));
}

bool same_file(const wxString& a, const wxString& b)
{
    if ( a == b )
        return true;
    std::error_code error;
    return std::filesystem::equivalent(fs_path(a), fs_path(b), error);
}

// Case-sensitive: "show.CVMIDI" still gets the extension.
wxString with_map_extension(const wxString& path)
{
    return path.EndsWith(MAP_EXTENSION) ? path : path + MAP_EXTENSION;
}

bool ask_yes_no(const wxString& question, wxWindow* parent)
{
    return wxMessageBox(question, "File already exists", wxYES_NO | wxICON_QUESTION, parent) ==
           wxYES;
}

bool confirm_overwrite(wxWindow* parent)
{
    return ask_yes_no("File exists over write?", parent);
}

// The question about the file that the added extension leads to names it, so
// that a Yes to it cannot pass for a Yes to the name the user gave.
bool confirm_overwrite_of(const wxString& path, wxWindow* parent)
{
    return ask_yes_no(path + "\nexists. Over write it?", parent);
}

std::optional<wxString> choose_save_path(FileChooser& chooser, wxWindow* parent)
{
    const FileChooser::Request request{"Save file as ...", wxGetCwd(), wildcard,
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT};
    wxString path;
    if ( !chooser.choose(parent, request, path) )
        return std::nullopt;
    return path;
}

wxString describe_load_problem(const wxString& path, const MapFileError& error)
{
    wxString text = "Problem loading the file\n" + path + "\n";
    if ( error.line() > 0 && error.column() > 0 )
        text += wxString::Format("line %d, column %d: ", error.line(), error.column());
    else if ( error.line() > 0 )
        text += wxString::Format("line %d: ", error.line());
    text += from_8bit(error.reason());

    // A save that was cut off while it wrote over the map leaves the old text
    // in a backup; the torn map is what brings the user here.
    const std::string backup = find_backup(path.utf8_string());
    if ( !backup.empty() )
        text += "\n\nThe map as it was before a save that did not finish is kept in\n" +
                from_8bit(backup);
    return text;
}

} // namespace

void MainFrame::OnMenuSelectNew(wxCommandEvent& event)
{
    reset_data();
    status_bar->SetStatusText(wxEmptyString);
    event.Skip();
}

void MainFrame::OnMenuSelectOpen(wxCommandEvent& event)
{
    const FileChooser::Request request{
        "Choose a file", wxGetCwd(), wildcard,
        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW | wxFD_CHANGE_DIR};
    wxString path;
    if ( file_chooser->choose(this, request, path) )
    {
        load(path);

        // wxFD_CHANGE_DIR only acts inside wxFileDialog, which a chooser need
        // not use. Moving after the load keeps a relative path meaning what
        // it meant when it was chosen. When the folder cannot be entered the
        // load has failed and said so; a second message would add nothing.
        const wxString folder = wxFileName(path).GetPath();
        if ( !folder.empty() )
        {
            wxLogNull quiet;
            wxSetWorkingDirectory(folder);
        }
    }
    event.Skip();
}

void MainFrame::OnMenuSelectSaveas(wxCommandEvent& event)
{
    if ( const std::optional<wxString> path = choose_save_path(*file_chooser, this) )
        save(*path);
    event.Skip();
}

void MainFrame::onMenuSelectSave(wxCommandEvent& event)
{
    if ( m_document.filename().empty() )
    {
        if ( const std::optional<wxString> path = choose_save_path(*file_chooser, this) )
            save(*path);
    }
    else
    {
        save(wxString::FromUTF8(m_document.filename()));
    }
    event.Skip();
}

bool MainFrame::load(const wxString& path)
{
    try
    {
        m_document.load(path.utf8_string());
    }
    catch ( const MapFileError& error )
    {
        wxMessageBox(describe_load_problem(path, error), "Problems", wxOK | wxICON_ERROR, this);
        return false;
    }
    status_bar->SetStatusText(path);
    return true;
}

void MainFrame::save(const wxString& path)
{
    const wxString filename = wxString::FromUTF8(m_document.filename());
    const bool over_write = m_document.over_write();
    wxString asked;
    if ( !over_write && path_exists(path) )
    {
        if ( !confirm_overwrite(this) )
            return;
        asked = path;
    }

    // The name asked about above may not be the file written: the extension
    // can lead to another existing map. Only the document's own file, which
    // an earlier save wrote, is replaced without a word.
    const wxString target = with_map_extension(path);
    const bool already_asked = !asked.empty() && same_file(target, asked);
    const bool own_file = over_write && !filename.empty() && same_file(target, filename);
    if ( !already_asked && !own_file && path_exists(target) )
    {
        if ( !confirm_overwrite_of(target, this) )
            return;
    }

    try
    {
        m_document.save(target.utf8_string());
    }
    catch ( const SaveError& error )
    {
        report_save_problem(error);
    }
}

void MainFrame::report_save_problem(const SaveError& /* error */)
{
    wxMessageBox("Problem saving the file", "Problems", wxOK | wxICON_ERROR, this);
}

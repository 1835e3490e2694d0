/*
 * Carries out the commands that turn the current map into an overview: export to a file, page
 * set-up, preview and print. Export, preview and print each build a fresh Overview from the
 * document at the moment they run, so no stale copy has to be kept in step with edits. An export
 * goes from the file dialog to a path, then to a format judged by the path's ending, then to one
 * write whose failure is shown in a message box. The printing commands share one OverviewPrinter,
 * which carries the page settings from one command to the next.
 */
#include "gui/main_frame.h"

#include "core/overview.h"
#include "core/translate.h"
#include "gui/overview_printing.h"
#include "gui/text_conversion.h"
#include "gui/translations.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace
{

// The types' names apart from their patterns, which are no translator's.
wxString overview_wildcard()
{
    return _("Web page (*.html)") + "|*.html|" + _("Table for spreadsheets (*.csv)") + "|*.csv";
}

bool exists(const wxString& path)
{
    // The link itself is looked at, not its target, so a dangling link counts as existing. The
    // error code keeps a failed look-up from throwing.
    std::error_code error;
    return std::filesystem::exists(
        std::filesystem::symlink_status(path_from_utf8(path.utf8_string()), error));
}

} // namespace

Overview MainFrame::overview() const
{
    return make_overview(m_document.midi_keys(), map_name().utf8_string(),
                         overview_date(std::time(nullptr)), translated_overview_texts());
}

OverviewPrinter& MainFrame::printer()
{
    // Made on first use and then kept, since the page settings live in it.
    if ( !m_printer )
        m_printer = std::make_unique<OverviewPrinter>();
    return *m_printer;
}

void MainFrame::OnMenuSelectExportOverview(wxCommandEvent& event)
{
    // Beside the map, named after it.
    const wxString own = wxString::FromUTF8(m_document.filename());
    wxString folder = own.empty() ? wxGetCwd() : wxFileName(own).GetPath();
    // A map name without a folder gives an empty path, and falls back to the working directory as
    // an untitled map does.
    if ( folder.empty() )
        folder = wxGetCwd();
    // TRANSLATORS: the file name offered for an untitled map's overview.
    const wxString name = own.empty() ? _("overview") : wxFileName(own).GetName();
    const FileChooser::Request request(wxString::FromUTF8(translate("Export Overview\xe2\x80\xa6")),
                                       folder, overview_wildcard(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                       name + ".html");
    wxString path;
    // A dialog that is cancelled writes nothing.
    if ( file_chooser->choose(this, request, path) )
        export_overview_to(path);
    event.Skip();
}

// True once the file is written; false when the user declines to replace a file or the write
// fails, which has then been reported already.
bool MainFrame::export_overview_to(const wxString& chosen)
{
    // The name's ending says the format; a name without one gets the first
    // type's, and the dialog's question about replacing was not about it.
    wxString path = chosen;
    std::optional<OverviewFormat> format = overview_format_of(path.utf8_string());
    if ( !format )
    {
        // The ending is appended, not exchanged: "live" becomes "live.html". It has to agree with
        // the first type in overview_wildcard().
        path += ".html";
        format = OverviewFormat::Html;
        if ( exists(path) &&
             wxMessageBox(format_translated(_("%s\nexists. Over write it?"), {path}),
                          _("File already exists"),
                          wxYES_NO | wxICON_QUESTION, this) != wxYES )
            return false;
    }

    try
    {
        // Only SaveError is handled here; another exception passes on to the caller.
        write_file_safely(path.utf8_string(), overview_text(overview(), *format));
    }
    catch ( const SaveError& error )
    {
        report_export_problem(error);
        return false;
    }
    return true;
}

void MainFrame::report_export_problem(const SaveError& error)
{
    wxString details = from_8bit(error.path()) + "\n" + from_8bit(error.reason()) + "\n\n";
    // Each outcome tells the user where the text is now: kept_path() names the old text for
    // BackupKept and the new overview for NewTextKept.
    switch ( error.outcome() )
    {
        case SaveError::Outcome::Unchanged:
            details += _("The overview was not written; a file of that name is as it was.");
            break;
        case SaveError::Outcome::BackupKept:
            details += _("The file may be incomplete. Its text from before is kept in\n") +
                       from_8bit(error.kept_path());
            break;
        case SaveError::Outcome::NewTextKept:
            details += _("The file is no longer at its name. The overview is kept in\n") +
                       from_8bit(error.kept_path());
            break;
    }
    wxMessageDialog box(this, _("Problem exporting the overview"), _("Problems"),
                        wxOK | wxICON_ERROR);
    box.SetExtendedMessage(details);
    box.ShowModal();
}

void MainFrame::OnMenuSelectPageSetup(wxCommandEvent& event)
{
    printer().page_setup(this);
    event.Skip();
}

void MainFrame::OnMenuSelectPrintPreview(wxCommandEvent& event)
{
    wxString problem;
    // A null frame means that no preview opened, and `problem` then holds the reason.
    if ( !printer().preview(this, overview(), problem) )
        wxMessageBox(_("Problem showing the print preview") + "\n" + problem, _("Problems"),
                     wxOK | wxICON_ERROR, this);
    event.Skip();
}

void MainFrame::OnMenuSelectPrint(wxCommandEvent& event)
{
    wxString problem;
    // False with an empty `problem` is the user's cancel, which needs no message.
    if ( !printer().print(this, overview(), problem) && !problem.empty() )
        wxMessageBox(_("Problem printing the overview") + "\n" + problem, _("Problems"),
                     wxOK | wxICON_ERROR, this);
    event.Skip();
}

#include "gui/main_frame.h"

#include "core/dialog_folder.h"
#include "core/map_reader.h"
#include "gui/settings.h"
#include "gui/text_conversion.h"
#include "gui/translations.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace
{

// The names are the user's to read, the patterns the file dialog's.
wxString map_wildcard()
{
    return _("Corvane Midi (*.cvmidi)") + "|*.cvmidi|" + _("Xml File (*.xml)") + "|*.xml|"
           + _("All files (*.*)") + "|*.*";
}

const char* const MAP_EXTENSION = ".cvmidi";

// The list of "Open Recent" in the settings.
const char* const RECENT_MAPS = "RecentMaps";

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

bool is_missing(const wxString& path)
{
    std::error_code error;
    return std::filesystem::status(fs_path(path), error).type() ==
           std::filesystem::file_type::not_found;
}

bool is_folder(const wxString& path)
{
    std::error_code error;
    return std::filesystem::is_directory(fs_path(path), error);
}

// The names the file dialogs offer for maps, in any case.
bool has_map_name(const wxString& path)
{
    const wxString name = path.Lower();
    return name.EndsWith(MAP_EXTENSION) || name.EndsWith(".xml");
}

// A file's name, for messages about it.
wxString name_of(const wxString& path)
{
    const wxString name = wxFileName(path).GetFullName();
    return name.empty() ? path : name;
}

void tell(const wxString& text, wxWindow* parent)
{
    // TRANSLATORS: the program's name, as a box's caption; keep it unless
    // your script writes it otherwise.
    wxMessageBox(text, _("Tonvik"), wxOK | wxICON_INFORMATION, parent);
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
    return wxMessageBox(question, _("File already exists"), wxYES_NO | wxICON_QUESTION, parent) ==
           wxYES;
}

// Names the file under the question: a Yes replaces that one.
bool confirm_overwrite(const wxString& path, wxWindow* parent)
{
    wxMessageDialog question(parent, _("File exists over write?"), _("File already exists"),
                             wxYES_NO | wxICON_QUESTION);
    question.SetExtendedMessage(path);
    return question.ShowModal() == wxID_YES;
}

// The question about the file that the added extension leads to names it, so
// that a Yes to it cannot pass for a Yes to the name the user gave.
bool confirm_overwrite_of(const wxString& path, wxWindow* parent)
{
    // TRANSLATORS: %s is the file's whole path, on a line of its own.
    return ask_yes_no(format_translated(_("%s\nexists. Over write it?"), {path}), parent);
}

std::optional<wxString> choose_save_path(FileChooser& chooser, wxWindow* parent,
                                        const wxString& folder)
{
    const FileChooser::Request request{_("Save file as ..."), folder, map_wildcard(),
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT};
    wxString path;
    if ( !chooser.choose(parent, request, path) )
        return std::nullopt;
    return path;
}

wxString describe_load_problem(const MapFileError& error)
{
    const wxString path = wxString::FromUTF8(error.path());
    wxString text = _("Problem loading the file") + "\n" + path + "\n";
    if ( error.line() > 0 && error.column() > 0 )
        text += format_translated(_("line %1$d, column %2$d: "),
                                  {wxString::Format("%d", error.line()),
                                   wxString::Format("%d", error.column())});
    else if ( error.line() > 0 )
        text += format_translated(_("line %d: "), {wxString::Format("%d", error.line())});
    text += from_8bit(error.reason());

    // A save that was cut off while it wrote over the map leaves the old text
    // in a backup; the torn map is what brings the user here.
    const std::string backup = find_backup(path.utf8_string());
    if ( !backup.empty() )
        text += "\n\n" + _("The map as it was before a save that did not finish is kept in") + "\n"
                + from_8bit(backup);
    return text;
}

} // namespace

MainFrame::UnsavedChanges MainFrame::ask_about_unsaved_changes()
{
    if ( !m_document.modified() )
        return UnsavedChanges::None;

    wxMessageDialog question(this, format_translated(_("Save changes to %s?"), {map_name()}),
                             _("Tonvik"),
                             wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_WARNING);
    question.SetExtendedMessage(_("If you don't save, your changes will be lost."));
    question.SetYesNoCancelLabels(wxID_SAVE, _("Do&n't Save"), wxID_CANCEL);
    switch ( question.ShowModal() )
    {
        case wxID_YES:
            return save_to_own_file() ? UnsavedChanges::Saved : UnsavedChanges::Cancelled;
        case wxID_NO:
            return UnsavedChanges::Dropped;
    }
    return UnsavedChanges::Cancelled;
}

bool MainFrame::save_changes_first()
{
    return ask_about_unsaved_changes() != UnsavedChanges::Cancelled;
}

void MainFrame::OnMenuSelectNew(wxCommandEvent& event)
{
    if ( save_changes_first() )
    {
        reset_data();
        status_bar->SetStatusText(wxEmptyString);
    }
    event.Skip();
}

void MainFrame::OnMenuSelectOpen(wxCommandEvent& event)
{
    if ( !save_changes_first() )
    {
        event.Skip();
        return;
    }

    const FileChooser::Request request{
        _("Choose a file"), dialog_start_folder(), map_wildcard(),
        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW | wxFD_CHANGE_DIR};
    wxString path;
    if ( file_chooser->choose(this, request, path) )
        open_map(path);
    event.Skip();
}

void MainFrame::OnMenuSelectRecent(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_RECENT_FIRST;
    if ( index >= 0 && index < static_cast<int>(m_recent.paths().size()) )
    {
        const wxString path = wxString::FromUTF8(m_recent.paths()[index]);
        // Nothing is dropped for a map that is gone.
        if ( is_missing(path) )
        {
            wxMessageBox(format_translated(_("%s\nno longer exists. It is taken off the recent maps."),
                                           {path}),
                         _("Open Recent"), wxOK | wxICON_WARNING, this);
            forget_map(path);
        }
        else if ( save_changes_first() )
        {
            open_map(path);
        }
    }
    event.Skip();
}

void MainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    const wxString* files = event.GetFiles();
    open_dropped(std::vector<wxString>(files, files + event.GetNumberOfFiles()));
    event.Skip();
}

void MainFrame::open_dropped(const std::vector<wxString>& files)
{
    if ( files.empty() || m_modal_dialogs.any() )
        return;
    // Whether a map's text can be read is the load's to say, in its box.
    const wxString& path = files.front();
    if ( is_folder(path) )
    {
        tell(format_translated(_("%s is a folder, not a map."), {name_of(path)}), this);
        return;
    }
    if ( !has_map_name(path) )
    {
        tell(format_translated(_("%s is not a map: a map's name ends in .cvmidi or .xml."),
                               {name_of(path)}),
             this);
        return;
    }
    if ( !save_changes_first() || !open_map(path) )
        return;
    if ( files.size() > 1 )
        tell(format_translated(_("Only %s was opened: one map is opened at a time."), {name_of(path)}),
             this);
}

void MainFrame::remember_map(const std::string& path)
{
    change_recent_maps([&](RecentMaps& recent) { recent.add(path); });
}

void MainFrame::forget_map(const wxString& path)
{
    change_recent_maps([&](RecentMaps& recent) { recent.remove(path.utf8_string()); });
}

void MainFrame::change_recent_maps(const std::function<void(RecentMaps&)>& change)
{
    read_recent_maps();
    change(m_recent);
    // Not kept, the list still serves this window.
    settings::write_list(RECENT_MAPS, m_recent.paths());
    show_recent_maps();
}

void MainFrame::read_recent_maps()
{
    // Another window may have added maps since; unreadable settings leave
    // this window's list.
    if ( const std::optional<std::vector<std::string>> kept = settings::read_list(RECENT_MAPS) )
        m_recent = RecentMaps(*kept);
}

void MainFrame::show_recent_maps()
{
    while ( menu_recent->GetMenuItemCount() > 0 )
        menu_recent->Destroy(menu_recent->FindItemByPosition(0));
    const std::vector<std::string>& paths = m_recent.paths();
    const std::vector<std::string> labels = recent_menu_labels(paths);
    for ( std::size_t i = 0; i < paths.size(); ++i )
    {
        // The whole path shows in the status bar as the item is highlighted.
        menu_recent->Append(ID_RECENT_FIRST + static_cast<int>(i), wxString::FromUTF8(labels[i]),
                            wxString::FromUTF8(paths[i]));
    }
    menu_item_recent->Enable(!paths.empty());
}

bool MainFrame::open_map(const wxString& path)
{
    if ( !load(path) )
        return false;

    // wxFD_CHANGE_DIR only acts inside wxFileDialog, which a chooser need
    // not use. The map's path is from the root, so the move changes which
    // file it names no more than it changes the folder the dialogs open in.
    const wxString folder = wxFileName(wxString::FromUTF8(m_document.filename())).GetPath();
    if ( !folder.empty() )
    {
        wxLogNull quiet;
        wxSetWorkingDirectory(folder);
    }
    return true;
}

wxString MainFrame::dialog_start_folder() const
{
    return wxString::FromUTF8(dialog_folder(m_document.filename(), wxGetHomeDir().utf8_string()));
}

void MainFrame::OnMenuSelectSaveas(wxCommandEvent& event)
{
    if ( const std::optional<wxString> path =
             choose_save_path(*file_chooser, this, dialog_start_folder()) )
        save(*path);
    event.Skip();
}

void MainFrame::onMenuSelectSave(wxCommandEvent& event)
{
    save_to_own_file();
    event.Skip();
}

bool MainFrame::save_to_own_file()
{
    if ( !m_document.filename().empty() )
        return save(wxString::FromUTF8(m_document.filename()));
    const std::optional<wxString> path =
        choose_save_path(*file_chooser, this, dialog_start_folder());
    return path && save(*path);
}

bool MainFrame::load(const wxString& path)
{
    try
    {
        m_document.load(path.utf8_string());
    }
    catch ( const MapFileError& error )
    {
        wxMessageBox(describe_load_problem(error), _("Problems"), wxOK | wxICON_ERROR, this);
        return false;
    }
    status_bar->SetStatusText(wxString::FromUTF8(m_document.filename()));
    remember_map(m_document.filename());
    return true;
}

bool MainFrame::save(const wxString& chosen)
{
    // The questions name the file that would be replaced, from the root, as
    // the map will keep it.
    const wxString path = wxString::FromUTF8(absolute_path(chosen.utf8_string()));
    const wxString filename = wxString::FromUTF8(m_document.filename());
    const bool over_write = m_document.over_write();
    wxString asked;
    if ( !over_write && path_exists(path) )
    {
        if ( !confirm_overwrite(path, this) )
            return false;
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
            return false;
    }

    try
    {
        m_document.save(target.utf8_string());
    }
    catch ( const SaveError& error )
    {
        report_save_problem(error);
        return false;
    }
    remember_map(m_document.filename());
    return true;
}

void MainFrame::report_save_problem(const SaveError& error)
{
    // Where and why first, then what the user has on disk now, which decides
    // what to do next.
    const wxString path = from_8bit(error.path());
    wxString details = path + "\n" + from_8bit(error.reason()) + "\n\n";
    switch ( error.outcome() )
    {
        case SaveError::Outcome::Unchanged:
        {
            // The file system is as it was before the save: what stands at
            // the name now stood there then.
            if ( path_exists(path) )
            {
                details += _("The map on disk is unchanged.");
                break;
            }
            const wxString folder = wxFileName(path).GetPath();
            if ( !folder.empty() && is_missing(folder) )
                details += format_translated(_("The folder %s does not exist."), {folder}) + "\n";
            details += _("Nothing was written.");
            break;
        }
        case SaveError::Outcome::BackupKept:
            details += _("The map on disk may be incomplete. Its text from before this save is "
                         "kept in") + "\n" + from_8bit(error.kept_path());
            break;
        case SaveError::Outcome::NewTextKept:
            details += _("The map is no longer at its name. The text of this save is kept in") + "\n"
                       + from_8bit(error.kept_path());
            break;
    }
    wxMessageDialog box(this, _("Problem saving the file"), _("Problems"), wxOK | wxICON_ERROR);
    box.SetExtendedMessage(details);
    box.ShowModal();
}

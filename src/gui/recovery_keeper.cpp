#include "gui/recovery_keeper.h"

#include "gui/layout/main_frame.h"
#include "gui/port/native_window.h"
#include "gui/text_conversion.h"
#include "gui/translations.h"
#include "platform/state_folder.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

namespace
{

// Its own line, the first of the bar's text, tells a failure to keep the map
// from the bar's other texts.
wxString keep_problem()
{
    return _("Unsaved changes cannot be kept for recovery:\n");
}

wxString map_name(const KeptMap& map)
{
    if ( map.filename.empty() )
        return _("Untitled");
    return wxFileName(from_8bit(map.filename)).GetFullName();
}

wxString controls_text(std::size_t count)
{
    const unsigned shown = static_cast<unsigned>(std::min<std::size_t>(count, UINT_MAX));
    return wxString::Format(wxPLURAL("%u control", "%u controls", shown), shown);
}

wxString time_text(std::int64_t time)
{
    // The language's own way of writing a date and time, as its catalogue
    // gives it; only digits, so that the locale's month names never mix
    // with another language's texts.
    // TRANSLATORS: when a map was kept, as strftime writes it: %Y year, %m
    // month, %d day, %H hour, %M minute. Use your language's order.
    // xgettext:no-c-format
    const wxString pattern = wxGETTEXT_IN_CONTEXT("date and time", "%Y-%m-%d %H:%M");
    // Each field through the C library, the words between them as written:
    // Windows' strftime() fails on a character outside the system's code page.
    const wxDateTime when(static_cast<time_t>(time));
    wxString text;
    for ( size_t i = 0; i < pattern.size(); ++i )
    {
        if ( pattern[i] == '%' && i + 1 < pattern.size() )
        {
            ++i;
            text << (pattern[i] == '%' ? wxString('%') : when.Format(wxString('%') + pattern[i]));
        }
        else
        {
            text << pattern[i];
        }
    }
    return text;
}

} // namespace

// The modal dialogs open now, so that a signal to end can end them first:
// the window cannot go while a dialog's loop runs on it.
class RecoveryKeeper::OpenDialogs : public wxModalDialogHook
{
public:
    OpenDialogs() { Register(); }
    ~OpenDialogs() override { Unregister(); }

    // Asks each open dialog, innermost first, to end as Cancel would; true
    // when none is open.
    bool end_all()
    {
        // A dialog that another hook kept from showing never exits here,
        // but it is gone, and so is its reference.
        forget([](wxDialog* dialog) { return dialog == nullptr; });
        for ( auto dialog = m_open.rbegin(); dialog != m_open.rend(); ++dialog )
        {
            if ( (*dialog)->IsModal() )
                (*dialog)->EndModal(wxID_CANCEL);
            else
                native_window::cancel_native_dialog(**dialog);
        }
        return m_open.empty();
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_open.emplace_back(dialog);
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override
    {
        forget([dialog](wxDialog* open) { return open == dialog; });
    }

private:
    template <typename Test>
    void forget(Test test)
    {
        m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                    [&](const wxWeakRef<wxDialog>& open) { return test(open.get()); }),
                     m_open.end());
    }

    std::vector<wxWeakRef<wxDialog>> m_open;
};

RecoveryKeeper::RecoveryKeeper(main_frame& frame, const RecoveryBar& bar, MapDocument& document,
                               std::optional<std::string> folder,
                               std::function<bool()> may_replace)
    : m_frame(frame),
      m_bar(bar),
      m_document(document),
      m_may_replace(std::move(may_replace)),
      m_timer(this),
      m_open_dialogs(std::make_unique<OpenDialogs>())
{
    try
    {
        m_store = std::make_unique<RecoveryStore>(folder ? *folder : user_state_folder());
    }
    catch ( const std::system_error& error )
    {
        m_problem = keep_problem() + from_8bit(error.what());
    }
    m_document.add_listener(*this);
    Bind(wxEVT_TIMER, &RecoveryKeeper::on_timer, this, m_timer.GetId());
    m_bar.restore->Bind(wxEVT_BUTTON, &RecoveryKeeper::on_restore, this);
    m_bar.discard->Bind(wxEVT_BUTTON, &RecoveryKeeper::on_discard, this);
    m_bar.later->Bind(wxEVT_BUTTON, &RecoveryKeeper::on_later, this);
}

RecoveryKeeper::~RecoveryKeeper()
{
    closing(true);
    m_bar.restore->Unbind(wxEVT_BUTTON, &RecoveryKeeper::on_restore, this);
    m_bar.discard->Unbind(wxEVT_BUTTON, &RecoveryKeeper::on_discard, this);
    m_bar.later->Unbind(wxEVT_BUTTON, &RecoveryKeeper::on_later, this);
    m_document.remove_listener(*this);
}

std::string RecoveryKeeper::kept_path() const
{
    return m_store ? m_store->kept_path() : std::string();
}

void RecoveryKeeper::map_changed(const MapChange& change)
{
    if ( m_closed )
        return;
    if ( !m_document.modified() )
    {
        drop_kept();
        return;
    }
    // A selection alone leaves the kept copy as it is; a save that failed
    // changed the map's file name.
    const bool changed = change.replaced || !change.removed.empty() || !change.inserted.empty()
                         || !change.rewritten.empty() || change.cause == MapChange::Cause::Save;
    if ( changed )
        m_up_to_date = false;
    // Not started again by later changes, so that a burst of learning that
    // never pauses is kept all the same.
    if ( !m_up_to_date && !m_timer.IsRunning() )
        m_timer.StartOnce(KEEP_DELAY_MS);
}

void RecoveryKeeper::on_timer(wxTimerEvent& /* event */)
{
    if ( !m_closed && m_document.modified() && !m_up_to_date )
        keep_now();
}

void RecoveryKeeper::keep_now()
{
    m_timer.Stop();
    if ( !m_store )
        return;
    try
    {
        m_store->keep(m_document.midi_keys(), m_document.filename(), std::time(nullptr));
    }
    catch ( const std::system_error& error )
    {
        tell(keep_problem() + from_8bit(error.what()));
        return;
    }
    m_up_to_date = true;
    // A failure told before is over, and another is told again.
    m_problem_dismissed = false;
    if ( m_problem.StartsWith(keep_problem()) )
    {
        m_problem.clear();
        show_bar();
    }
}

void RecoveryKeeper::drop_kept()
{
    m_timer.Stop();
    m_up_to_date = false;
    if ( !m_store )
        return;
    try
    {
        m_store->drop();
    }
    catch ( const std::system_error& error )
    {
        // Offered again at the next start, which loses nothing.
        tell(wxString::Format(_("A kept copy of a map without unsaved changes cannot be removed:\n%s"),
                              from_8bit(error.what())));
    }
}

void RecoveryKeeper::closing(bool keep_unsaved)
{
    if ( m_closed )
        return;
    m_closed = true;
    m_timer.Stop();
    if ( keep_unsaved && m_document.modified() )
    {
        if ( !m_up_to_date )
            keep_now();
    }
    else
    {
        drop_kept();
    }
}

void RecoveryKeeper::shut_down_if_asked(int signal)
{
    if ( signal == 0 || m_closed )
        return;
    if ( m_document.modified() && !m_up_to_date )
    {
        keep_now();
        // Work that cannot be kept does not end with the program: the
        // window stays, saying why, and its dialogs with it, for the user
        // to save the map elsewhere. A second signal ends the program.
        if ( !m_up_to_date )
            return;
    }
    if ( m_open_dialogs->end_all() )
        m_frame.Close(true);
}

void RecoveryKeeper::offer_kept_maps()
{
    if ( m_store )
    {
        try
        {
            for ( KeptMap& map : m_store->find_orphans() )
                m_offers.push_back(std::move(map));
        }
        catch ( const std::system_error& error )
        {
            m_problem = wxString::Format(_("Kept unsaved maps cannot be looked for:\n%s"),
                                         from_8bit(error.what()));
        }
    }
    m_offered = m_offers.size();
    show_bar();
}

void RecoveryKeeper::tell(const wxString& problem)
{
    if ( problem == m_problem || (m_problem_dismissed && problem.StartsWith(keep_problem())) )
        return;
    m_problem = problem;
    show_bar();
}

void RecoveryKeeper::show_bar()
{
    wxString text;
    bool offer = false;
    if ( !m_problem.empty() )
    {
        text = m_problem;
    }
    else if ( !m_offers.empty() )
    {
        const KeptMap& map = m_offers.front();
        if ( map.problem.empty() )
        {
            offer = true;
            const wxString name = map_name(map);
            const wxString controls = controls_text(map.entries.size());
            const wxString time = time_text(map.time);
            if ( m_offered > 1 )
            {
                const auto number = static_cast<unsigned>(m_offered - m_offers.size() + 1);
                // TRANSLATORS: %1$u of %2$u counts the maps offered; then the
                // map's name, its count of controls ("3 controls") and when
                // it was kept.
                text = format_translated(_("Tonvik ended without saving this map (%1$u of %2$u):\n"
                                           "%3$s, %4$s, kept %5$s"),
                                         {wxString::Format("%u", number),
                                          wxString::Format("%u", static_cast<unsigned>(m_offered)),
                                          name, controls, time});
            }
            else
            {
                // TRANSLATORS: the map's name, its count of controls ("3
                // controls") and when it was kept.
                text = wxString::Format(_("Tonvik ended without saving this map:\n%s, %s, kept %s"),
                                        name, controls, time);
            }
        }
        else
        {
            // TRANSLATORS: the kept map's file, then why it cannot be read.
            text = wxString::Format(_("A kept unsaved map cannot be read and is left where it is:\n%s: %s"),
                                    from_8bit(map.path), from_8bit(map.problem));
        }
    }

    const bool shown = !text.empty();
    if ( shown )
    {
        m_bar.text->SetLabel(text);
        m_bar.text->SetToolTip(text);
        m_bar.restore->Show(offer);
        m_bar.discard->Show(offer);
        m_bar.later->SetLabel(offer ? _("&Later") : _("D&ismiss"));
    }
    // The focus is not left on a button that goes.
    wxWindow* const focus = wxWindow::FindFocus();
    if ( focus && m_bar.panel->IsDescendant(focus) && (!shown || !focus->IsShown()) )
        m_bar.focus_after->SetFocus();
    if ( shown != m_bar.panel->IsShown() )
    {
        m_bar.panel->Show(shown);
        m_frame.fit_contents();
    }
    m_bar.panel->Layout();
}

void RecoveryKeeper::on_restore(wxCommandEvent& /* event */)
{
    if ( m_offers.empty() || !m_offers.front().problem.empty() || !m_may_replace() )
        return;
    KeptMap& map = m_offers.front();
    m_document.restore(std::move(map.entries), map.filename);
    // This window's own copy first: the kept one goes only once the map is
    // safe again.
    keep_now();
    if ( m_up_to_date )
    {
        try
        {
            RecoveryStore::remove(map);
        }
        catch ( const std::system_error& )
        {
            // Offered again at the next start, which loses nothing.
        }
    }
    m_offers.pop_front();
    show_bar();
}

void RecoveryKeeper::on_discard(wxCommandEvent& /* event */)
{
    if ( m_offers.empty() || !m_offers.front().problem.empty() )
        return;
    // Nothing else holds the kept map: a slip of the mouse must not lose it.
    const KeptMap& map = m_offers.front();
    const std::string path = map.path;
    // TRANSLATORS: the map's name, then how many controls it has ("12 controls").
    wxMessageDialog question(&m_frame,
                             format_translated(_("Discard the kept map of %1$s, %2$s? It cannot be "
                                                 "restored."),
                                               {map_name(map), controls_text(map.entries.size())}),
                             _("Tonvik"), wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    question.SetOKCancelLabels(_("&Discard"), wxID_CANCEL);
    // Ended as Cancel too when the program is asked to end meanwhile.
    if ( question.ShowModal() != wxID_OK || m_offers.empty() || m_offers.front().path != path )
        return;
    try
    {
        RecoveryStore::remove(m_offers.front());
    }
    catch ( const std::system_error& error )
    {
        m_problem = wxString::Format(_("The kept map cannot be removed:\n%s"), from_8bit(error.what()));
    }
    m_offers.pop_front();
    show_bar();
}

void RecoveryKeeper::on_later(wxCommandEvent& /* event */)
{
    if ( !m_problem.empty() )
    {
        if ( m_problem.StartsWith(keep_problem()) )
            m_problem_dismissed = true;
        m_problem.clear();
    }
    else if ( !m_offers.empty() )
    {
        // Left in place, and its claim let go, for the next start.
        m_offers.pop_front();
    }
    show_bar();
}

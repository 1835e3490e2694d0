#pragma once

#include "core/map_document.h"
#include "core/recovery.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class main_frame;
class wxButton;
class wxPanel;
class wxStaticText;
class wxWindow;

// The widgets of the window's recovery bar.
struct RecoveryBar
{
    wxPanel* panel;
    wxStaticText* text;
    wxButton* restore;
    wxButton* discard;
    wxButton* later;
    // Takes the focus from a button of the bar that is hidden.
    wxWindow* focus_after;
};

// Keeps the window's map for recovery while it has unsaved changes, and
// offers in the window's bar the maps that earlier runs kept and did not
// save.
//
// The map is kept about a second after the first change that makes it
// unsaved, and no later however many changes follow, so a long burst of
// learning is kept too; then again after the next change. It is removed when
// the map is saved, replaced by a map without changes, or its changes are
// dropped on purpose, and stays when the window goes with unsaved changes.
//
// The bar never waits for an answer: learning goes on while it shows. Each
// kept map is offered in turn, oldest first, with Restore, Discard and
// Later; one that cannot be read is named with the reason and left in
// place. When a map cannot be kept, the bar says why.
class RecoveryKeeper : public wxEvtHandler, private MapDocumentListener
{
public:
    static constexpr int KEEP_DELAY_MS = 1000;

    // `folder` is where maps are kept, by default the user's state folder.
    // Restore asks `may_replace` first: false leaves the map as it is (the
    // user kept it).
    RecoveryKeeper(main_frame& frame, const RecoveryBar& bar, MapDocument& document,
                   std::optional<std::string> folder, std::function<bool()> may_replace);
    // As closing(true) unless closing() came first.
    ~RecoveryKeeper() override;

    // Offers the maps kept by programs that no longer run. Call once, at
    // the window's first activation.
    void offer_kept_maps();

    // The window is about to go for good. With `keep_unsaved` false (the
    // user chose to drop the changes) or without unsaved changes the kept
    // map is removed; otherwise the map is kept at once.
    void closing(bool keep_unsaved);

    // Given a signal that asked the program to end (0 for none): keeps the
    // map at once, ends any open modal dialog as Cancel would, and then, on
    // this call or a later one once the dialogs are gone, closes the window
    // without asking. A map that cannot be kept keeps the window open,
    // telling why. Call on every tick of the window's timer.
    void shut_down_if_asked(int signal);

    // The file this window's map is kept in; empty without a folder.
    std::string kept_path() const;
    wxTimer& keep_timer() { return m_timer; }

private:
    class OpenDialogs;

    void map_changed(const MapChange& change) override;
    void keep_now();
    void drop_kept();
    void tell(const wxString& problem);
    void show_bar();

    void on_timer(wxTimerEvent& event);
    void on_restore(wxCommandEvent& event);
    void on_discard(wxCommandEvent& event);
    void on_later(wxCommandEvent& event);

    main_frame& m_frame;
    RecoveryBar m_bar;
    MapDocument& m_document;
    std::function<bool()> m_may_replace;
    std::unique_ptr<RecoveryStore> m_store;
    wxTimer m_timer;
    std::unique_ptr<OpenDialogs> m_open_dialogs;

    // The kept copy holds the map as it is.
    bool m_up_to_date = false;
    bool m_closed = false;

    std::deque<KeptMap> m_offers;
    std::size_t m_offered = 0;
    // A problem the bar tells (maps cannot be kept, looked for or removed);
    // once dismissed, a failure to keep is told again only after a keep has
    // worked.
    wxString m_problem;
    bool m_problem_dismissed = false;
};

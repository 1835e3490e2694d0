/*
 * Menu handlers that pass their event on with Skip(), so that other handlers still get it; load()
 * answers false and save() does nothing.
 */
#include "app/main_frame.h"

// In progress: the document commands.
void MainFrame::OnMenuSelectNew(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnMenuSelectOpen(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnMenuSelectSaveas(wxCommandEvent& event) { event.Skip(); }
void MainFrame::onMenuSelectSave(wxCommandEvent& event) { event.Skip(); }
bool MainFrame::load(const wxString&) { return false; }
void MainFrame::save(const wxString&) {}

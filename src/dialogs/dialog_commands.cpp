#include "app/main_frame.h"

// In progress: the action chooser and key simulation.
void MainFrame::OnButtonClickSetAction(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnMennuSimulate(wxCommandEvent& event) { event.Skip(); }

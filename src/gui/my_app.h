#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

class MainFrame;
class MidiDevice;

class MyApp : public wxApp
{
public:
    // `map`, when not empty, is opened once the window is set up.
    MyApp(MidiDevice& midi, const wxString& map = wxString());

    bool OnInit() override;

private:
    void OnActivateApp(wxActivateEvent& event);

    MidiDevice& m_midi;
    wxString m_map;
    wxWeakRef<MainFrame> m_frame;
    bool m_forwarding = false;
};

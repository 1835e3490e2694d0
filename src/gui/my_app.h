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

    // Starts the toolkit; without a display it fails quietly, and
    // toolkit_failed() says so afterwards.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;

    static bool toolkit_failed() { return s_toolkit_failed; }

private:
    void OnActivateApp(wxActivateEvent& event);

    MidiDevice& m_midi;
    wxString m_map;
    wxWeakRef<MainFrame> m_frame;
    bool m_forwarding = false;
    static inline bool s_toolkit_failed = false;
};

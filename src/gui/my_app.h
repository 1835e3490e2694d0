#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

class MainFrame;
class MidiDevice;

class MyApp : public wxApp
{
public:
    explicit MyApp(MidiDevice& midi);

    bool OnInit() override;

private:
    void OnActivateApp(wxActivateEvent& event);

    MidiDevice& m_midi;
    wxWeakRef<MainFrame> m_frame;
    bool m_forwarding = false;
};

#include "gui/my_app.h"

#include "gui/main_frame.h"
#include "gui/port/native_window.h"
#include "gui/layout/icon.h"

#include <wx/icon.h>
#include <wx/log.h>

MyApp::MyApp(MidiDevice& midi, const wxString& map)
    : m_midi(midi),
      m_map(map)
{
    Bind(wxEVT_ACTIVATE_APP, &MyApp::OnActivateApp, this);
}

bool MyApp::Initialize(int& argc, wxChar** argv)
{
    // wxGTK reports a failure to start in a message box, which needs the
    // display it lacks: GTK then ends the program by a fatal error.
    wxLogNull quiet;
    s_toolkit_failed = !wxApp::Initialize(argc, argv);
    return !s_toolkit_failed;
}

bool MyApp::OnInit()
{
    // The base class would parse the command line, which main() has done
    // already; it is not called. The window needs the toolkit to be up,
    // which is why it is made here and not in the constructor.
    MainFrame* frame = new MainFrame(nullptr, m_midi);
    if ( !m_map.empty() )
        frame->open_at_start(m_map);
    frame->SetIcon(tonvik_icon());
    native_window::prepare_first_show(*frame);
    frame->Show();
    frame->window_built();
    m_frame = frame;
    return true;
}

void MyApp::OnActivateApp(wxActivateEvent& event)
{
    // Application activation reaches the app, not the window; hand it on,
    // once, since an event the window skips comes back to the app.
    if ( m_frame && !m_forwarding )
    {
        m_forwarding = true;
        m_frame->GetEventHandler()->ProcessEvent(event);
        m_forwarding = false;
    }
    event.Skip();
}

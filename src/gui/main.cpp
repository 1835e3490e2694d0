#include "gui/my_app.h"
#include "gui/portmidi_device.h"
#include "core/actions.h"
#include "platform/shutdown_signal.h"

int main(int argc, char** argv)
{
    PortMidiDevice midi;
    midi.initialize();
    prepare_actions();
    // SIGTERM, SIGHUP and SIGINT keep unsaved work and close the window.
    catch_shutdown_signals();

    wxApp::SetInstance(new MyApp(midi));
    const int status = wxEntry(argc, argv);

    if ( midi.is_initialized() )
        midi.terminate();
    // Cleaned up, the program ends the way it was asked to.
    end_by_shutdown_signal();
    return status;
}

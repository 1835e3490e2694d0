#include "gui/my_app.h"
#include "gui/portmidi_device.h"
#include "core/actions.h"

int main(int argc, char** argv)
{
    PortMidiDevice midi;
    midi.initialize();
    prepare_actions();

    wxApp::SetInstance(new MyApp(midi));
    const int status = wxEntry(argc, argv);

    if ( midi.is_initialized() )
        midi.terminate();
    return status;
}

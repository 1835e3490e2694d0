/*
 * Brings up MIDI and the action catalogue before wxWidgets runs the application, and shuts MIDI
 * down afterwards.
 */
#include "app/my_app.h"
#include "midi/portmidi_device.h"
#include "model/actions.h"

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

#include "core/actions.h"
#include "core/command_line.h"
#include "gui/my_app.h"
#include "gui/portmidi_device.h"
#include "gui/translations.h"
#include "platform/arguments.h"
#include "platform/shutdown_signal.h"

#include <iostream>

int main(int argc, char** argv)
{
    // The user's language, for the command line's answers too.
    use_system_language();

    // Answered before the toolkit starts, which needs a display: --help and
    // --version work in a terminal without one.
    const CommandLine line = parse_command_line(program_arguments(argc, argv));
    switch ( line.action )
    {
        case CommandLine::Action::Help:
            std::cout << help_text();
            return 0;
        case CommandLine::Action::Version:
            std::cout << "tonvik " TONVIK_VERSION "\n";
            return 0;
        case CommandLine::Action::Misuse:
            std::cerr << "tonvik: " << line.problem << "\n" << usage_line() << "\n";
            return 2;
        case CommandLine::Action::Run:
            break;
    }

    PortMidiDevice midi;
    midi.initialize();
    prepare_actions();
    // SIGTERM, SIGHUP and SIGINT keep unsaved work and close the window.
    catch_shutdown_signals();

    wxApp::SetInstance(new MyApp(midi, wxString::FromUTF8(line.map)));
    // The arguments were the program's own; the toolkit gets none of them.
    int toolkit_argc = argc > 0 ? 1 : 0;
    const int status = wxEntry(toolkit_argc, argv);

    if ( midi.is_initialized() )
        midi.terminate();
    // Cleaned up, the program ends the way it was asked to.
    end_by_shutdown_signal();
    return status;
}

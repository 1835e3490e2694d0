#include "core/actions.h"
#include "core/command_line.h"
#include "core/map_reader.h"
#include "core/overview.h"
#include "core/translate.h"
#include "gui/my_app.h"
#include "gui/port/native_window.h"
#include "gui/portmidi_device.h"
#include "gui/translations.h"
#include "platform/arguments.h"
#include "platform/safe_file.h"
#include "platform/shutdown_signal.h"

#include <ctime>
#include <iostream>
#include <stdexcept>

namespace
{

// --export-overview: 0 when written, 1 with the reason when not.
int export_overview_from_command_line(const CommandLine& line)
{
    // Reading a map checks its actions against the catalogue.
    prepare_actions();
    try
    {
        export_overview(line.map, line.output, overview_date(std::time(nullptr)));
        return 0;
    }
    catch ( const MapFileError& error )
    {
        std::cerr << "tonvik: "
                  << format_text(translate("cannot read the map %s"), {error.what()}) << "\n";
    }
    catch ( const SaveError& error )
    {
        std::cerr << "tonvik: "
                  << format_text(translate("cannot write %s: %s"), {error.path(), error.reason()})
                  << "\n";
    }
    catch ( const std::exception& error )
    {
        std::cerr << "tonvik: " << error.what() << "\n";
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The user's language, for the command line's answers too.
    use_system_language();

    // Answered before the toolkit starts, which needs a display: --help,
    // --version and --export-overview work in a terminal without one.
    const CommandLine line = parse_command_line(program_arguments(argc, argv));
    switch ( line.action )
    {
        case CommandLine::Action::Help:
            std::cout << help_text();
            return 0;
        case CommandLine::Action::Version:
            std::cout << "tonvik " TONVIK_VERSION "\n";
            return 0;
        case CommandLine::Action::ExportOverview:
            return export_overview_from_command_line(line);
        case CommandLine::Action::Misuse:
            std::cerr << "tonvik: " << line.problem << "\n"
                      << usage_line() << "\n" << export_usage_line() << "\n";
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
    int status = wxEntry(toolkit_argc, argv);
    if ( MyApp::toolkit_failed() )
    {
        // Without a display, as over ssh: said once, in the program's words.
        std::cerr << "tonvik: " << native_window::start_problem() << "\n";
        status = 1;
    }

    if ( midi.is_initialized() )
        midi.terminate();
    // Cleaned up, the program ends the way it was asked to.
    end_by_shutdown_signal();
    return status;
}

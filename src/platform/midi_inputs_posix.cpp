#include "platform/midi_inputs.h"

#include "platform/alsa_ports.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include <dlfcn.h>
#include <unistd.h>

namespace
{

std::mutex problem_mutex;
std::string kept_problem;

// ALSA's error handler (snd_lib_error_handler_t): the same text as ALSA's
// own, without its source file and line.
void keep_alsa_error(const char* /* file */, int /* line */, const char* /* function */,
                     int error, const char* format, ...)
{
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string problem = text;
    if ( error != 0 )
        problem += std::string(": ") + std::strerror(error < 0 ? -error : error);
    const std::lock_guard<std::mutex> lock(problem_mutex);
    kept_problem = problem;
}

// `line` after its leading blanks and `word`; false when it does not start so.
bool after_word(const std::string& line, const std::string& word, std::string& rest)
{
    const std::size_t start = line.find_first_not_of(' ');
    if ( start == std::string::npos || line.compare(start, word.size(), word) != 0 )
        return false;
    rest = line.substr(start + word.size());
    return true;
}

// From `NUMBER : "NAME" ...`, the number and the name; the name ends at the
// last quote before `tail`, as a name may hold quotes itself.
bool number_and_name(const std::string& rest, const std::string& tail, std::string& number,
                     std::string& name)
{
    const std::size_t colon = rest.find(" : \"");
    const std::size_t end = rest.rfind(tail);
    if ( colon == std::string::npos || end == std::string::npos || end < colon + 4 )
        return false;
    const std::size_t first = rest.find_first_not_of(' ');
    number = rest.substr(first, colon - first);
    name = rest.substr(colon + 4, end - (colon + 4));
    return true;
}

} // namespace

std::string alsa_readable_ports(const std::string& clients)
{
    std::istringstream lines(clients);
    std::string line;
    std::string client;
    std::string ports;
    while ( std::getline(lines, line) )
    {
        std::string rest;
        std::string number;
        std::string name;
        if ( after_word(line, "Client ", rest) )
        {
            client = number_and_name(rest, "\" [", number, name) ? number + ":" + name
                                                                 : std::string();
        }
        else if ( !client.empty() && after_word(line, "Port ", rest)
                  && number_and_name(rest, "\" (", number, name) )
        {
            // The first of the four marks is "R" for a port others may read
            // from and subscribe to.
            const std::size_t marks = rest.rfind("\" (") + 3;
            if ( marks < rest.size() && rest[marks] == 'R' )
                ports += client + ":" + name + "\n";
        }
    }
    return ports;
}

std::optional<std::string> system_midi_inputs()
{
    // PortMidi reaches MIDI through the ALSA sequencer's device: without it
    // nothing can be listed until it comes (its module loaded), and the
    // kernel's list below may be the host's, seen from a container that
    // cannot reach it.
    if ( ::access("/dev/snd/seq", F_OK) != 0 )
        return std::string();
    // The sequencer's clients and ports, as the kernel lists them.
    std::ifstream file("/proc/asound/seq/clients");
    if ( !file )
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return alsa_readable_ports(text.str());
}

void keep_midi_system_quiet()
{
    // ALSA's library is there as PortMidi's own; looked up rather than
    // linked, so that the program needs no ALSA headers to build, and
    // nothing happens where PortMidi works without it.
    void* const alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if ( !alsa )
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if ( const auto set_handler =
             reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")) )
        set_handler(keep_alsa_error);
    // The library stays: PortMidi holds it.
    ::dlclose(alsa);
}

std::string take_midi_system_problem()
{
    const std::lock_guard<std::mutex> lock(problem_mutex);
    std::string problem;
    problem.swap(kept_problem);
    return problem;
}

#include "platform/midi_inputs.h"

#include "platform/alsa_ports.h"

#include <fstream>
#include <sstream>

namespace
{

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
    // PortMidi reaches MIDI on Linux through the ALSA sequencer, whose
    // clients and ports the kernel lists here.
    std::ifstream file("/proc/asound/seq/clients");
    if ( !file )
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return alsa_readable_ports(text.str());
}

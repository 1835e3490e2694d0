#include "platform/alsa_ports.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// /proc/asound/seq/clients of a machine with a controller plugged in, as
// Linux 6.1 writes it, with this program's own client holding an open input.
const char* const CLIENTS =
    "Client info\n"
    "  cur  clients : 4\n"
    "  peak clients : 5\n"
    "  max  clients : 192\n"
    "\n"
    "Client   0 : \"System\" [Kernel]\n"
    "  Port   0 : \"Timer\" (Rwe-)\n"
    "  Port   1 : \"Announce\" (R-e-)\n"
    "    Connecting To: 128:0\n"
    "Client  14 : \"Midi Through\" [Kernel]\n"
    "  Port   0 : \"Midi Through Port-0\" (RWe-)\n"
    "Client  24 : \"Pads \"mk2\"\" [Kernel]\n"
    "  Port   0 : \"Pads \"mk2\" MIDI 1\" (RWeX)\n"
    "    Connected From: 128:0\n"
    "  Port   1 : \"Pads \"mk2\" MIDI 2\" (-We-)\n"
    "Client 128 : \"PortMidi\" [User]\n"
    "  Port   0 : \"Input connection\" (-We-)\n"
    "    Connected From: 24:0\n"
    "  Output pool :\n"
    "    Pool size          : 500\n"
    "    Cells in use       : 0\n";

const char* const READABLE =
    "0:System:Timer\n"
    "0:System:Announce\n"
    "14:Midi Through:Midi Through Port-0\n"
    "24:Pads \"mk2\":Pads \"mk2\" MIDI 1\n";

} // namespace

TEST(AlsaPorts, ReadablePortsOnly)
{
    EXPECT_EQ(alsa_readable_ports(CLIENTS), READABLE);
}

TEST(AlsaPorts, OpeningAnInputLeavesTheListAsItWas)
{
    // Without the program's client and the connections it makes, and with
    // other counts: nothing that tells of a device plugged in or out.
    std::string closed = CLIENTS;
    closed.erase(closed.find("Client 128"));
    for ( const char* line : {"    Connected From: 128:0\n", "    Connecting To: 128:0\n"} )
        closed.erase(closed.find(line), std::string(line).size());
    closed.replace(closed.find("cur  clients : 4"), 16, "cur  clients : 3");
    EXPECT_EQ(alsa_readable_ports(closed), READABLE);
}

TEST(AlsaPorts, DevicesPluggedInOrOutChangeTheList)
{
    std::string unplugged = CLIENTS;
    const std::size_t pads = unplugged.find("Client  24");
    unplugged.erase(pads, unplugged.find("Client 128") - pads);
    EXPECT_EQ(alsa_readable_ports(unplugged),
              "0:System:Timer\n0:System:Announce\n14:Midi Through:Midi Through Port-0\n");
    EXPECT_EQ(alsa_readable_ports(""), "");
    EXPECT_EQ(alsa_readable_ports("  Port   0 : \"No client\" (RWe-)\n"), "");
}

#pragma once

#include <string>

// Linux: from the text of /proc/asound/seq/clients, the ports that other
// programs may read from and subscribe to, which PortMidi lists as inputs,
// one "client number:client name:port name" a line. Connections and pool
// counts, which change as inputs are opened, are left out.
std::string alsa_readable_ports(const std::string& clients);

#pragma once

#include <string>

// A device name as PortMidi reports it, made UTF-8 where the system says in
// which encoding it comes. Linux's names are left as bytes: ALSA gives no
// encoding, and the GUI reads what is not UTF-8 as Latin-1.
std::string device_name_as_utf8(const char* name);

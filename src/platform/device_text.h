#pragma once

#include <string>

// Text PortMidi reports (a device name, the system's reason for an error),
// made UTF-8 where the system says in which encoding it comes. Linux's is
// left as bytes: ALSA gives no encoding, and the GUI reads what is not UTF-8
// as Latin-1.
std::string portmidi_text_as_utf8(const char* text);

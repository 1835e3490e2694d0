#include "platform/device_text.h"

#include "platform/windows_text.h"

// WinMM's narrow calls, which PortMidi uses, give names in the ANSI code page.
std::string portmidi_text_as_utf8(const char* name)
{
    return name ? utf8_from_ansi(name) : "";
}

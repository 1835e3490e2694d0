#pragma once

#include <string>

// A whole map file as the program writes it, whose sections hold the given
// control lines ("\t\t<BUTTON .../>\n" each); an empty section is written
// self-closing.
inline std::string map_text(const std::string& buttons, const std::string& faders,
                            const std::string& encoders)
{
    const auto section = [](const char* name, const std::string& lines)
    {
        if ( lines.empty() )
            return "\t<" + std::string(name) + "/>\n";
        return "\t<" + std::string(name) + ">\n" + lines + "\t</" + name + ">\n";
    };
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<MIDIMAP>\n"
                       "\t<INFO filename=\"\" filedata=\"\"/>\n"
                       "\t<HARDWARE manufacturer=\"\" product=\"\" device_id=\"\"/>\n")
        + section("BUTTONS", buttons) + section("FADERS", faders)
        + section("ENCODERS", encoders) + "</MIDIMAP>\n";
}

#pragma once

// Header only: the PortMidi stand-in preloaded into the real program has no
// other test code to link with.

#include <cstdint>
#include <vector>

// The messages that PortMidi makes of bytes as they come down a MIDI cable,
// status byte in the low byte. A channel or system common message comes
// whole once its data bytes are in. A system-exclusive message comes in
// words of four bytes, the first starting with F0, the last holding F7 in
// any of its places and zeros after it. A real-time byte comes on its own at
// once, so before the word it interrupted; another status byte ends an
// unfinished system-exclusive message, which hands over its last word as it
// stands. Data bytes that follow no status byte are dropped.
inline std::vector<std::uint32_t> portmidi_messages(const std::vector<int>& bytes)
{
    std::vector<std::uint32_t> messages;
    std::uint32_t word = 0;
    int filled = 0;  // bytes in `word`
    int wanted = 0;  // bytes a short message has in all
    bool sysex = false;
    const auto hand_over = [&]() {
        if ( filled > 0 )
            messages.push_back(word);
        word = 0;
        filled = 0;
    };
    const auto add = [&](int byte) { word |= static_cast<std::uint32_t>(byte & 0xFF) << (8 * filled++); };

    for ( const int byte : bytes )
    {
        if ( byte >= 0xF8 )
        {
            messages.push_back(static_cast<std::uint32_t>(byte));
            continue;
        }
        if ( sysex && (byte < 0x80 || byte == 0xF7) )
        {
            add(byte);
            if ( byte == 0xF7 )
                sysex = false;
            if ( filled == 4 || !sysex )
                hand_over();
            continue;
        }
        if ( byte >= 0x80 )
        {
            if ( sysex )
                hand_over();
            sysex = byte == 0xF0;
            word = 0;
            filled = 0;
            add(byte);
            switch ( byte >> 4 )
            {
            case 0xC:
            case 0xD: wanted = 2; break;
            case 0xF: wanted = byte == 0xF2 ? 3 : byte == 0xF1 || byte == 0xF3 ? 2 : 1; break;
            default: wanted = 3;
            }
            if ( !sysex && filled == wanted )
                hand_over();
            continue;
        }
        if ( filled == 0 )
            continue;
        add(byte);
        if ( filled == wanted )
            hand_over();
    }
    return messages;
}

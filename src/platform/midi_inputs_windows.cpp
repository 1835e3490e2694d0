#include "platform/midi_inputs.h"

#include "platform/windows_text.h"

#include <windows.h>
#include <mmsystem.h>

std::optional<std::string> system_midi_inputs()
{
    // WinMM's own list, which PortMidi reads at its initialisation; asking
    // for it leaves PortMidi's open inputs alone.
    std::string inputs;
    const UINT count = midiInGetNumDevs();
    for ( UINT id = 0; id < count; ++id )
    {
        MIDIINCAPSW caps = {};
        if ( midiInGetDevCapsW(id, &caps, sizeof caps) == MMSYSERR_NOERROR )
            inputs += utf8_from_wide(caps.szPname);
        inputs += '\n';
    }
    return inputs;
}

void keep_midi_system_quiet()
{
    // WinMM prints nothing of its own.
}

std::string take_midi_system_problem()
{
    return std::string();
}

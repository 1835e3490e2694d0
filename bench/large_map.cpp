#include "large_map.h"

#include "core/actions.h"

MidiKeyList make_large_map(FaderOrigin faders)
{
    MidiKeyList midi_keys;
    for ( int channel = 0; channel < LARGE_MAP_CHANNELS; ++channel )
    {
        for ( int note = 0; note < LARGE_MAP_NOTES; ++note )
        {
            auto key = std::make_unique<MidiKey>();
            key->octave = channel;
            key->note = note;
            if ( note % 2 == 0 )
            {
                key->action = BUTTON_ACTIONS[static_cast<std::size_t>(note) % BUTTON_ACTIONS.size()];
                key->midi_message = (note / 2) % 4;
            }
            else
            {
                key->object_type = MIDI_FADER;
                if ( faders == FaderOrigin::Learned )
                    key->midi_message = MESSAGE_FADER;
                key->action = FADER_ACTIONS[static_cast<std::size_t>(note) % FADER_ACTIONS.size()];
            }
            midi_keys.push_back(std::move(key));
        }
    }
    return midi_keys;
}

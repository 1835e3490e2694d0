/*
 * Fills a list with the benchmarks' map, channel by channel and note by note, and hands it to the
 * caller. Nothing sorts it afterwards, so position follows from the loops: channel 1, note 3 has
 * its button at 2 * (128 + 3) = 262.
 */
#include "large_map.h"

#include "core/actions.h"

MidiKeyList make_large_map(FaderOrigin faders)
{
    MidiKeyList midi_keys;
    for ( int channel = 0; channel < LARGE_MAP_CHANNELS; ++channel )
    {
        for ( int note = 0; note < LARGE_MAP_NOTES; ++note )
        {
            auto button = std::make_unique<MidiKey>();
            button->octave = channel;
            button->note = note;
            // Wraps round the catalogue, which must not be empty, as its size is the divisor.
            button->action = BUTTON_ACTIONS[static_cast<std::size_t>(note) % BUTTON_ACTIONS.size()];
            button->midi_message = note % 4;
            midi_keys.push_back(std::move(button));

            auto fader = std::make_unique<MidiKey>();
            fader->octave = channel;
            fader->note = note;
            fader->object_type = MIDI_FADER;
            if ( faders == FaderOrigin::Learned )
                fader->midi_message = MESSAGE_FADER;
            fader->action = FADER_ACTIONS[static_cast<std::size_t>(note) % FADER_ACTIONS.size()];
            midi_keys.push_back(std::move(fader));
        }
    }
    return midi_keys;
}

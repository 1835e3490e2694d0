/*
 * Runs one event through the classifier and passes a recognised key use on to the map, returning
 * both results together.
 */
#include "core/learning.h"

Learned learn_event(MapDocument& document, PreviousMidiKey& previous, const MidiEvent& event)
{
    Learned learned;
    learned.classification = classify_event(event, previous);
    if ( learned.classification.outcome == Classification::Outcome::KeyUse )
    {
        const Classification& key = learned.classification;
        learned.use = document.new_midi_key_used(key.channel, key.note, key.message_kind);
    }
    return learned;
}

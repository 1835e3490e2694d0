#include "core/midi_text.h"

#include "core/midi_key.h"
#include "core/translate.h"

namespace
{

const char* const NOTE_NAMES[] = {"C", "C#", "D", "D#", "E", "F",
                                  "F#", "G", "G#", "A", "A#", "B"};

std::string number(int value)
{
    return std::to_string(value);
}

std::string channel(int status)
{
    return number((status & 0x0F) + 1);
}

// Channel messages that the learning rules can never pair into a control:
// their second data byte is always 0, so two of them never differ in value.
bool never_learnable(int status)
{
    switch ( status >> 4 )
    {
    case 0xC:  // program change
    case 0xD:  // channel pressure
        return true;
    }
    return false;
}

std::string system_exclusive(const Classification& key)
{
    if ( key.sysex_bytes == 0 )
        return translate("System exclusive data");
    if ( key.sysex_ended )
    {
        return format_text(translate_plural("System exclusive, %d byte", "System exclusive, %d bytes",
                                            key.sysex_bytes),
                           {number(key.sysex_bytes)});
    }
    return format_text(translate_plural("System exclusive, %d byte so far",
                                        "System exclusive, %d bytes so far", key.sysex_bytes),
                       {number(key.sysex_bytes)});
}

std::string system_message(const MidiEvent& event)
{
    switch ( event.status )
    {
    case 0xF0: return translate("SysEx");
    case 0xF1: return format_text(translate("Time Code Quarter Frame %d"), {number(event.data1)});
    case 0xF2:
        return format_text(translate("Song Position %d"), {number(event.data2 * 128 + event.data1)});
    case 0xF3: return format_text(translate("Song Select %d"), {number(event.data1)});
    case 0xF6: return translate("Tune Request");
    case 0xF7: return translate("End of SysEx");
    case 0xF8: return translate_in_context("MIDI message", "Clock");
    case 0xFA: return translate_in_context("MIDI message", "Start");
    case 0xFB: return translate_in_context("MIDI message", "Continue");
    case 0xFC: return translate_in_context("MIDI message", "Stop");
    case 0xFE: return translate("Active Sensing");
    case 0xFF: return translate_in_context("MIDI message", "Reset");
    }
    static const char* const HEX = "0123456789ABCDEF";
    const char code[] = {HEX[(event.status >> 4) & 0x0F], HEX[event.status & 0x0F], '\0'};
    // TRANSLATORS: %s is the status byte in hexadecimal, as "F9".
    return format_text(translate("Undefined message 0x%s"), {code});
}

} // namespace

std::string describe_message(const MidiEvent& event)
{
    const int status = event.status;
    const std::string ch = channel(status);
    switch ( status >> 4 )
    {
    case 0x8:
        // TRANSLATORS: MIDI messages as the activity line names them; "ch" is
        // the MIDI channel, counted from 1.
        return format_text(translate("Note Off ch %d, note %d, velocity %d"),
                           {ch, number(event.data1), number(event.data2)});
    case 0x9:
        return format_text(translate("Note On ch %d, note %d, velocity %d"),
                           {ch, number(event.data1), number(event.data2)});
    case 0xA:
        return format_text(translate("Poly Pressure ch %d, note %d, pressure %d"),
                           {ch, number(event.data1), number(event.data2)});
    case 0xB:
        return format_text(translate("Control Change ch %d, controller %d = %d"),
                           {ch, number(event.data1), number(event.data2)});
    case 0xC:
        return format_text(translate("Program Change ch %d, program %d"), {ch, number(event.data1)});
    case 0xD:
        return format_text(translate("Channel Pressure ch %d, pressure %d"), {ch, number(event.data1)});
    case 0xE:
        return format_text(translate("Pitch Bend ch %d, value %d"),
                           {ch, number(event.data2 * 128 + event.data1)});
    case 0xF:
        return system_message(event);
    }
    // PortMidi hands a long SysEx on in pieces of four bytes; all but the
    // first start with a data byte.
    return translate("SysEx data");
}

std::string note_name(int note)
{
    // C++ division truncates toward zero; the remainder is made non-negative.
    const int octave = note / 12 - 1;
    const int pitch = ((note % 12) + 12) % 12;
    return number(octave) + "/" + NOTE_NAMES[pitch];
}

std::string short_action(const std::string& action)
{
    for ( const char* prefix : {"BUTTON_", "FADER_"} )
    {
        const std::string start(prefix);
        if ( action.size() > start.size() && action.compare(0, start.size(), start) == 0 )
            return action.substr(start.size());
    }
    return action;
}

std::string describe_learning(const MidiEvent& event, const Learned& learned, const MidiKey* entry)
{
    const std::string message = describe_message(event);
    const Classification& key = learned.classification;
    switch ( key.outcome )
    {
    case Classification::Outcome::NotProcessable:
        // TRANSLATORS: here and in the activity line's texts below, %s and
        // %1$s are the MIDI message, as "Note On ch 1, note 36, velocity 127".
        return format_text(
            translate("%s: only 0 and 127, and neither a note nor a control change: not learnable"),
            {message});
    case Classification::Outcome::KeyUse:
    {
        if ( learned.use.outcome == KeyUse::Outcome::Invalid || !entry )
            return format_text(translate("%s: a data byte above 127, not learned"), {message});
        // Channel, note and action are the map's, never translated.
        std::string control = number(entry->octave) + "/" + number(entry->note);
        if ( !entry->action.empty() )
            control += " " + short_action(entry->action);
        const std::string kind = object_type_name(entry->object_type);
        if ( learned.use.outcome == KeyUse::Outcome::Inserted )
        {
            // TRANSLATORS: %2$s is the control's kind ("Button", "Fader"),
            // %3$s its channel/note and action, as "0/36 GO1".
            return format_text(translate("%1$s → new %2$s %3$s"), {message, kind, control});
        }
        return format_text(translate("%1$s → %2$s %3$s"), {message, kind, control});
    }
    case Classification::Outcome::Nothing:
        break;
    }

    if ( key.idle == Classification::Idle::RealTime )
        return format_text(translate("%s: not used for learning"), {message});
    if ( key.idle == Classification::Idle::System )
        return format_text(translate("%s: not learnable"), {key.sysex ? system_exclusive(key) : message});
    if ( never_learnable(event.status) )
        return format_text(translate("%s: not learnable"), {message});
    if ( key.idle == Classification::Idle::Unchanged )
        return format_text(translate("%s: same value as the message before, nothing learned"), {message});
    // The rules take a pitch bend's low byte for the note: a wheel that moves
    // it with the high one pairs no two messages.
    if ( (event.status >> 4) == 0xE )
    {
        return format_text(translate("%s: first of a pair: a pitch wheel is learned only while its "
                                     "low byte stays the same; send it as a control change, or add "
                                     "it with Simulate Key"),
                           {message});
    }
    return format_text(translate("%s: first of a pair: use the control again"), {message});
}

#include "core/midi_text.h"

#include "core/midi_key.h"

namespace
{

const char* const ARROW = " \xe2\x86\x92 ";  // " → "

const char* const NOTE_NAMES[] = {"C", "C#", "D", "D#", "E", "F",
                                  "F#", "G", "G#", "A", "A#", "B"};

std::string number(int value)
{
    return std::to_string(value);
}

std::string channel_message(const char* name, int status, const std::string& rest)
{
    return std::string(name) + " ch " + number((status & 0x0F) + 1) + ", " + rest;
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
        return "System exclusive data";
    return "System exclusive, " + number(key.sysex_bytes) + " bytes"
           + (key.sysex_ended ? "" : " so far");
}

std::string system_message(const MidiEvent& event)
{
    switch ( event.status )
    {
    case 0xF0: return "SysEx";
    case 0xF1: return "Time Code Quarter Frame " + number(event.data1);
    case 0xF2: return "Song Position " + number(event.data2 * 128 + event.data1);
    case 0xF3: return "Song Select " + number(event.data1);
    case 0xF6: return "Tune Request";
    case 0xF7: return "End of SysEx";
    case 0xF8: return "Clock";
    case 0xFA: return "Start";
    case 0xFB: return "Continue";
    case 0xFC: return "Stop";
    case 0xFE: return "Active Sensing";
    case 0xFF: return "Reset";
    }
    static const char* const HEX = "0123456789ABCDEF";
    return std::string("Undefined message 0x") + HEX[(event.status >> 4) & 0x0F]
           + HEX[event.status & 0x0F];
}

} // namespace

std::string describe_message(const MidiEvent& event)
{
    const int status = event.status;
    const std::string key = "note " + number(event.data1);
    switch ( status >> 4 )
    {
    case 0x8:
    case 0x9:
        return channel_message((status >> 4) == 0x8 ? "Note Off" : "Note On", status,
                               key + ", velocity " + number(event.data2));
    case 0xA:
        return channel_message("Poly Pressure", status, key + ", pressure " + number(event.data2));
    case 0xB:
        return channel_message("Control Change", status,
                               "controller " + number(event.data1) + " = " + number(event.data2));
    case 0xC:
        return channel_message("Program Change", status, "program " + number(event.data1));
    case 0xD:
        return channel_message("Channel Pressure", status, "pressure " + number(event.data1));
    case 0xE:
        return channel_message("Pitch Bend", status,
                               "value " + number(event.data2 * 128 + event.data1));
    case 0xF:
        return system_message(event);
    }
    // PortMidi hands a long SysEx on in pieces of four bytes; all but the
    // first start with a data byte.
    return "SysEx data";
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
        return message + ": only 0 and 127, and neither a note nor a control change: not learnable";
    case Classification::Outcome::KeyUse:
    {
        if ( learned.use.outcome == KeyUse::Outcome::Invalid || !entry )
            return message + ": a data byte above 127, not learned";
        std::string text = message + ARROW;
        if ( learned.use.outcome == KeyUse::Outcome::Inserted )
            text += "new ";
        text += object_type_name(entry->object_type);
        text += " " + number(entry->octave) + "/" + number(entry->note);
        if ( !entry->action.empty() )
            text += " " + short_action(entry->action);
        return text;
    }
    case Classification::Outcome::Nothing:
        break;
    }

    if ( key.idle == Classification::Idle::RealTime )
        return message + ": not used for learning";
    if ( key.idle == Classification::Idle::System )
        return (key.sysex ? system_exclusive(key) : message) + ": not learnable";
    if ( never_learnable(event.status) )
        return message + ": not learnable";
    if ( key.idle == Classification::Idle::Unchanged )
        return message + ": same value as the message before, nothing learned";
    // The rules take a pitch bend's low byte for the note: a wheel that moves
    // it with the high one pairs no two messages.
    if ( (event.status >> 4) == 0xE )
    {
        return message + ": first of a pair: a pitch wheel is learned only while its low "
                         "byte stays the same; send it as a control change, or add it with Simulate Key";
    }
    return message + ": first of a pair: use the control again";
}

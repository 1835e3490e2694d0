#pragma once

#include "core/midi_event.h"

#include <memory>
#include <string>

// The MIDI library as the program uses it. One implementation talks to
// PortMidi; tests use a scripted stand-in.
class MidiDevice
{
public:
    // An open input stream; each implementation derives its own.
    class Input
    {
    public:
        virtual ~Input() = default;
    };

    struct Info
    {
        std::string interface_name;
        std::string name;  // UTF-8 on Windows, bytes as the library reports them elsewhere
        bool input = false;
        bool output = false;
        bool opened = false;
    };

    virtual ~MidiDevice() = default;

    // Both keep the initialised flag that is_initialized() reports.
    virtual bool initialize() = 0;
    virtual void terminate() = 0;
    virtual bool is_initialized() const = 0;

    virtual int count_devices() = 0;
    // False when the id is not a device.
    virtual bool describe(int id, Info& info) = 0;

    // nullptr when the input cannot be opened; `problem` then says why, in
    // the library's words.
    virtual std::unique_ptr<Input> open_input(int id, std::string& problem) = 0;
    // > 0 when events are waiting, 0 when none, < 0 on error.
    virtual int poll(Input& input) = 0;
    // Number of events stored in `events` (at most `max`), or < 0 on error.
    virtual int read(Input& input, MidiEvent* events, int max) = 0;
    // The library's words for an error that poll() or read() returned.
    virtual std::string error_text(int error) = 0;
    virtual void close(std::unique_ptr<Input> input) = 0;
};

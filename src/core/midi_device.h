#pragma once

#include "core/midi_event.h"

#include <memory>
#include <optional>
#include <string>

// The MIDI library as the program uses it. One implementation talks to
// PortMidi; tests use a scripted stand-in. There is no call that asks
// whether events wait: after an overflow PortMidi says none do until a read
// has reported it, so the program reads instead.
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

    // What read() returns when the library's buffer overflowed and it
    // dropped events (PortMidi's pmBufferOverflow); the input goes on.
    static constexpr int BUFFER_OVERFLOW = -9996;

    virtual ~MidiDevice() = default;

    // Both keep the initialised flag that is_initialized() reports.
    virtual bool initialize() = 0;
    virtual void terminate() = 0;
    virtual bool is_initialized() const = 0;

    virtual int count_devices() = 0;
    // False when the id is not a device.
    virtual bool describe(int id, Info& info) = 0;

    // The inputs the system lists, as a text that changes when one is
    // plugged in or out, read without the library: the library sees a new
    // device only once it is terminated and initialised again, which closes
    // every open input. nullopt when the system cannot tell.
    virtual std::optional<std::string> system_inputs() = 0;

    // Why the system's MIDI layer could not be reached at the library's
    // last start, in the system's words ("open /dev/snd/seq failed: No such
    // file or directory"); empty when nothing was amiss.
    virtual std::string system_problem() const = 0;

    // `buffer_size` events wait for read() at the most (0: the library's
    // default); what comes while it is full is lost. nullptr when the input
    // cannot be opened; `problem` then says why, in the library's words.
    virtual std::unique_ptr<Input> open_input(int id, int buffer_size, std::string& problem) = 0;
    // Number of events stored in `events` (at most `max`; 0 when none
    // wait), BUFFER_OVERFLOW, or another value < 0 on error.
    virtual int read(Input& input, MidiEvent* events, int max) = 0;
    // The library's words for an error that read() returned.
    virtual std::string error_text(int error) = 0;
    virtual void close(std::unique_ptr<Input> input) = 0;
};

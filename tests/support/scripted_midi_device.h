#pragma once

#include "core/midi_device.h"

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Builds the events a controller would send.
MidiEvent midi_event(int status, int data1, int data2, int timestamp = 0);
MidiEvent note_on(int channel, int note, int velocity);
MidiEvent note_off(int channel, int note, int velocity);
MidiEvent control_change(int channel, int controller, int value);
// A control used once, as learning sees it: a pad pressed and let go, a
// fader moved by two steps.
std::vector<MidiEvent> press(int channel, int note);
std::vector<MidiEvent> move(int channel, int controller);
// One gesture after another.
std::vector<MidiEvent> operator+(std::vector<MidiEvent> a, const std::vector<MidiEvent>& b);
// The events that PortMidi reads from bytes as they come down a MIDI cable
// (see portmidi_messages()): a system-exclusive message in words of four.
std::vector<MidiEvent> portmidi_events(const std::vector<int>& bytes);

// A MIDI library stand-in driven by the test: it offers the devices the
// test plugged in, hands out the events queued for each device and logs
// every call ("initialize", "count", "describe 1", "open 2", "read 2 10",
// "close 2", "terminate"; ids as the library numbers devices).
//
// Each plugged device keeps the number add_device() returned, its plug,
// while the library's ids follow the list as it was at initialize(). Time
// is the test's own: bursts arrive as it advances, into a buffer of the size
// the input was opened with, which overflows as PortMidi's does.
class ScriptedMidiDevice : public MidiDevice
{
public:
    class ScriptedInput : public Input
    {
    public:
        ScriptedInput(int device_id, int plug, const std::string& name)
            : m_device_id(device_id), m_plug(plug), m_name(name)
        {
        }

        int device_id() const { return m_device_id; }
        int plug() const { return m_plug; }
        const std::string& name() const { return m_name; }

    private:
        int m_device_id;
        int m_plug;
        std::string m_name;
    };

    // PortMidi's buffer when the program asks for none.
    static constexpr int DEFAULT_BUFFER_SIZE = 256;

    // Plugs in a device and returns its plug. Like the real library, the
    // library's list shows it only after the next initialize(); the system's
    // list at once. While none was unplugged, a plug is also the device's id.
    int add_device(const std::string& name, bool input, bool output = false);
    // Unplugs one device: an input open on it stops delivering.
    void unplug(int plug);
    // Unplugs every device and starts numbering plugs from 0 again, with no
    // events waiting, as on a fresh machine.
    void remove_devices();

    // The system's list of inputs is unknown (system_inputs() gives nullopt)
    // while this is set, as on Linux without the ALSA sequencer's list.
    void set_cannot_tell(bool cannot_tell) { m_cannot_tell = cannot_tell; }
    // What system_problem() says, as on Linux without an ALSA sequencer.
    void set_system_problem(const std::string& problem) { m_system_problem = problem; }
    int system_queries() const { return m_system_queries; }

    // Events that wait per device, whether or not an input is open on it,
    // in a buffer without limit.
    void queue(int plug, const std::vector<MidiEvent>& events);
    std::size_t queued(int plug) const;

    // Events sent at `per_second` from now on, the first at once; they
    // arrive as the test advances the time. An input open on the device
    // buffers as many as it was opened for: one that comes while the
    // buffer is full is lost, and so is every one after it until the reader
    // has emptied the buffer; that read returns BUFFER_OVERFLOW and loses
    // what it had taken too (PortMidi 217's queue). Events sent while no
    // input is open are lost.
    void burst(int plug, const std::vector<MidiEvent>& events, double per_second);
    void advance(double milliseconds);
    double now() const { return m_now; }
    // Events of bursts still to come.
    std::size_t pending(int plug) const;
    // Events lost so far, to overflows or to no input being open.
    std::size_t lost() const { return m_lost; }

    // Until clear_failures(), read() returns `error` (< 0).
    void fail_read(int error = -1);
    void clear_failures();
    // open_input() returns nullptr for this device, with `problem`, until
    // allow_open().
    void refuse_open(int plug, const std::string& problem = "Device busy");
    void allow_open(int plug);

    // Inputs opened and not yet closed, now and at the worst moment so far.
    int open_count() const { return m_open_count; }
    int peak_open_count() const { return m_peak_open_count; }

    // The log entries whose first word is one of `kinds`, e.g. {"open", "close"}.
    std::vector<std::string> calls(std::initializer_list<std::string> kinds) const;

    std::vector<std::string> log;

    bool initialize() override;
    void terminate() override;
    bool is_initialized() const override { return m_initialized; }
    int count_devices() override;
    bool describe(int id, Info& info) override;
    // The plugged inputs' names, one a line.
    std::optional<std::string> system_inputs() override;
    std::string system_problem() const override { return m_system_problem; }
    std::unique_ptr<Input> open_input(int id, int buffer_size, std::string& problem) override;
    int read(Input& input, MidiEvent* events, int max) override;
    // "scripted error <error>"
    std::string error_text(int error) override;
    void close(std::unique_ptr<Input> input) override;

private:
    struct Plugged
    {
        int plug = 0;
        Info info;
    };

    struct Arrival
    {
        double at = 0;
        MidiEvent event;
    };

    // What the device holds for its open input.
    struct Buffer
    {
        std::deque<MidiEvent> events;
        int capacity = 0;     // 0: no input open, nothing is kept from bursts
        bool overflowed = false;
        bool open = false;
    };

    const Plugged* plugged(int plug) const;

    std::vector<Plugged> m_plugged;
    std::vector<Plugged> m_enumerated;
    int m_next_plug = 0;
    std::map<int, Buffer> m_buffers;
    std::map<int, std::deque<Arrival>> m_arrivals;
    std::map<int, std::string> m_refused;
    double m_now = 0;
    std::size_t m_lost = 0;
    bool m_initialized = false;
    bool m_cannot_tell = false;
    std::string m_system_problem;
    int m_system_queries = 0;
    int m_read_error = 0;
    int m_open_count = 0;
    int m_peak_open_count = 0;
};

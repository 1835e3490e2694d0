#pragma once

#include "core/midi_device.h"

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Builds the events a controller would send.
MidiEvent midi_event(int status, int data1, int data2, int timestamp = 0);
MidiEvent note_on(int channel, int note, int velocity);
MidiEvent note_off(int channel, int note, int velocity);
MidiEvent control_change(int channel, int controller, int value);

// A MIDI library stand-in driven by the test: it offers the devices the
// test plugged in, hands out the events queued for each device and logs
// every call ("initialize", "count", "describe 1", "open 2", "poll 2",
// "read 2 10", "close 2", "terminate").
class ScriptedMidiDevice : public MidiDevice
{
public:
    class ScriptedInput : public Input
    {
    public:
        explicit ScriptedInput(int device_id) : m_device_id(device_id) {}

        int device_id() const { return m_device_id; }

    private:
        int m_device_id;
    };

    // Plugs in a device and returns the id it will have. Like the real
    // library, the list is only seen after the next initialize().
    int add_device(const std::string& name, bool input, bool output = false);
    // Unplugs every device (again seen after the next initialize()).
    void remove_devices();

    // Events wait per device, whether or not an input is open on it.
    void queue(int device_id, const std::vector<MidiEvent>& events);
    std::size_t queued(int device_id) const;

    // Until clear_failures(), poll() or read() returns `error` (< 0).
    void fail_poll(int error = -1);
    void fail_read(int error = -1);
    void clear_failures();
    // open_input() returns nullptr for this device id, with `problem`.
    void refuse_open(int device_id, const std::string& problem = "Device busy");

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
    std::unique_ptr<Input> open_input(int id, std::string& problem) override;
    int poll(Input& input) override;
    int read(Input& input, MidiEvent* events, int max) override;
    // "scripted error <error>"
    std::string error_text(int error) override;
    void close(std::unique_ptr<Input> input) override;

private:
    std::vector<Info> m_plugged;
    std::vector<Info> m_enumerated;
    std::map<int, std::deque<MidiEvent>> m_queues;
    std::map<int, std::string> m_refused;
    bool m_initialized = false;
    int m_poll_error = 0;
    int m_read_error = 0;
    int m_open_count = 0;
    int m_peak_open_count = 0;
};

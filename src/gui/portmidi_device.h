/*
 * Adapts PortMidi to the MidiDevice interface. Call initialize() before opening inputs, and hand
 * each one back through close(), as destroying an Input does not close its stream.
 */
#pragma once

#include "core/midi_device.h"

class PortMidiDevice : public MidiDevice
{
public:
    bool initialize() override;
    void terminate() override;
    bool is_initialized() const override { return m_initialized; }
    int count_devices() override;
    bool describe(int id, Info& info) override;
    std::optional<std::string> system_inputs() override;
    std::string system_problem() const override { return m_system_problem; }
    std::unique_ptr<Input> open_input(int id, int buffer_size, std::string& problem) override;
    int read(Input& input, MidiEvent* events, int max) override;
    std::string error_text(int error) override;
    void close(std::unique_ptr<Input> input) override;

private:
    bool m_initialized = false;
    /* Replaced at each initialize(), even a successful one; terminate() leaves it as it was. */
    std::string m_system_problem;
};

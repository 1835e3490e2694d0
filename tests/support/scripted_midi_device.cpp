#include "scripted_midi_device.h"

#include <algorithm>

MidiEvent midi_event(int status, int data1, int data2, int timestamp)
{
    MidiEvent event;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    event.timestamp = timestamp;
    return event;
}

MidiEvent note_on(int channel, int note, int velocity)
{
    return midi_event(0x90 + channel, note, velocity);
}

MidiEvent note_off(int channel, int note, int velocity)
{
    return midi_event(0x80 + channel, note, velocity);
}

MidiEvent control_change(int channel, int controller, int value)
{
    return midi_event(0xB0 + channel, controller, value);
}

int ScriptedMidiDevice::add_device(const std::string& name, bool input, bool output)
{
    Info info;
    info.interface_name = "Scripted";
    info.name = name;
    info.input = input;
    info.output = output;
    m_plugged.push_back(info);
    return static_cast<int>(m_plugged.size()) - 1;
}

void ScriptedMidiDevice::remove_devices()
{
    m_plugged.clear();
}

void ScriptedMidiDevice::queue(int device_id, const std::vector<MidiEvent>& events)
{
    std::deque<MidiEvent>& waiting = m_queues[device_id];
    waiting.insert(waiting.end(), events.begin(), events.end());
}

std::size_t ScriptedMidiDevice::queued(int device_id) const
{
    const auto it = m_queues.find(device_id);
    return it == m_queues.end() ? 0 : it->second.size();
}

void ScriptedMidiDevice::fail_poll(int error)
{
    m_poll_error = error;
}

void ScriptedMidiDevice::fail_read(int error)
{
    m_read_error = error;
}

void ScriptedMidiDevice::clear_failures()
{
    m_poll_error = 0;
    m_read_error = 0;
}

void ScriptedMidiDevice::refuse_open(int device_id, const std::string& problem)
{
    m_refused[device_id] = problem;
}

std::vector<std::string> ScriptedMidiDevice::calls(std::initializer_list<std::string> kinds) const
{
    std::vector<std::string> result;
    for (const std::string& entry : log)
    {
        const std::string kind = entry.substr(0, entry.find(' '));
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            result.push_back(entry);
    }
    return result;
}

bool ScriptedMidiDevice::initialize()
{
    log.push_back("initialize");
    m_enumerated = m_plugged;
    m_initialized = true;
    return true;
}

void ScriptedMidiDevice::terminate()
{
    log.push_back("terminate");
    m_enumerated.clear();
    m_initialized = false;
}

int ScriptedMidiDevice::count_devices()
{
    log.push_back("count");
    return static_cast<int>(m_enumerated.size());
}

bool ScriptedMidiDevice::describe(int id, Info& info)
{
    log.push_back("describe " + std::to_string(id));
    if (id < 0 || id >= static_cast<int>(m_enumerated.size()))
        return false;
    info = m_enumerated[id];
    return true;
}

std::unique_ptr<MidiDevice::Input> ScriptedMidiDevice::open_input(int id, std::string& problem)
{
    log.push_back("open " + std::to_string(id));
    if (id < 0 || id >= static_cast<int>(m_enumerated.size()) || !m_enumerated[id].input)
    {
        problem = "Invalid device ID";
        return nullptr;
    }
    const auto refused = m_refused.find(id);
    if (refused != m_refused.end())
    {
        problem = refused->second;
        return nullptr;
    }
    ++m_open_count;
    m_peak_open_count = std::max(m_peak_open_count, m_open_count);
    return std::make_unique<ScriptedInput>(id);
}

int ScriptedMidiDevice::poll(Input& input)
{
    const int id = static_cast<ScriptedInput&>(input).device_id();
    log.push_back("poll " + std::to_string(id));
    if (m_poll_error < 0)
        return m_poll_error;
    return queued(id) > 0 ? 1 : 0;
}

int ScriptedMidiDevice::read(Input& input, MidiEvent* events, int max)
{
    const int id = static_cast<ScriptedInput&>(input).device_id();
    log.push_back("read " + std::to_string(id) + " " + std::to_string(max));
    if (m_read_error < 0)
        return m_read_error;
    std::deque<MidiEvent>& waiting = m_queues[id];
    int count = 0;
    while (count < max && !waiting.empty())
    {
        events[count++] = waiting.front();
        waiting.pop_front();
    }
    return count;
}

std::string ScriptedMidiDevice::error_text(int error)
{
    return "scripted error " + std::to_string(error);
}

void ScriptedMidiDevice::close(std::unique_ptr<Input> input)
{
    if (!input)
    {
        log.push_back("close none");
        return;
    }
    log.push_back("close " + std::to_string(static_cast<ScriptedInput&>(*input).device_id()));
    --m_open_count;
}

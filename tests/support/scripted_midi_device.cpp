/*
 * Plays the part of MIDI hardware under a test's control, with a clock that moves only when told
 * to. Scripted events wait as arrivals until advance() reaches their time, then go into the port's
 * buffer, from which read() takes them. A plug number names a device for the test, while an id is
 * a position in the list that initialize() copied, so plugging and unplugging change no ids until
 * the next initialize(). Most device calls also leave a line in `log`.
 */
#include "scripted_midi_device.h"

#include "portmidi_messages.h"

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
    // The channel counts from 0 and fills the low four bits of the status: channel 2 gives 0x92.
    // It must stay within 0 to 15, or it would change the kind of message.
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

std::vector<MidiEvent> press(int channel, int note)
{
    return {note_on(channel, note, 127), note_off(channel, note, 0)};
}

std::vector<MidiEvent> move(int channel, int controller)
{
    return {control_change(channel, controller, 10), control_change(channel, controller, 11)};
}

std::vector<MidiEvent> operator+(std::vector<MidiEvent> a, const std::vector<MidiEvent>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<MidiEvent> portmidi_events(const std::vector<int>& bytes)
{
    std::vector<MidiEvent> events;
    for ( const std::uint32_t message : portmidi_messages(bytes) )
    {
        MidiEvent event;
        // Unpacks the word from its low byte up: 0x007F3C90 gives status 0x90, data1 0x3C and
        // data2 0x7F.
        event.status = static_cast<int>(message & 0xFF);
        event.data1 = static_cast<int>((message >> 8) & 0xFF);
        event.data2 = static_cast<int>((message >> 16) & 0xFF);
        event.data3 = static_cast<int>((message >> 24) & 0xFF);
        events.push_back(event);
    }
    return events;
}

int ScriptedMidiDevice::add_device(const std::string& name, bool input, bool output)
{
    Plugged device;
    // Numbers are not given again after unplug(), so a device plugged in anew is a different one
    // even under the same name. Only remove_devices() starts again from 0.
    device.plug = m_next_plug++;
    device.info.interface_name = "Scripted";
    device.info.name = name;
    device.info.input = input;
    device.info.output = output;
    m_plugged.push_back(device);
    return device.plug;
}

void ScriptedMidiDevice::unplug(int plug)
{
    m_plugged.erase(std::remove_if(m_plugged.begin(), m_plugged.end(),
                                   [plug](const Plugged& device) { return device.plug == plug; }),
                    m_plugged.end());
    // What waited or was still to arrive goes with the device. The enumerated list keeps its
    // entry, so describe() still knows the id while open_input() refuses it.
    m_buffers.erase(plug);
    m_arrivals.erase(plug);
}

void ScriptedMidiDevice::remove_devices()
{
    m_plugged.clear();
    m_next_plug = 0;
    m_buffers.clear();
    m_arrivals.clear();
    m_refused.clear();
}

const ScriptedMidiDevice::Plugged* ScriptedMidiDevice::plugged(int plug) const
{
    for ( const Plugged& device : m_plugged )
    {
        if ( device.plug == plug )
            return &device;
    }
    return nullptr;
}

void ScriptedMidiDevice::queue(int plug, const std::vector<MidiEvent>& events)
{
    // Goes straight into the buffer, past the clock, the capacity and the check that the port is
    // open.
    std::deque<MidiEvent>& waiting = m_buffers[plug].events;
    waiting.insert(waiting.end(), events.begin(), events.end());
}

std::size_t ScriptedMidiDevice::queued(int plug) const
{
    const auto it = m_buffers.find(plug);
    return it == m_buffers.end() ? 0 : it->second.events.size();
}

void ScriptedMidiDevice::burst(int plug, const std::vector<MidiEvent>& events, double per_second)
{
    std::deque<Arrival>& arrivals = m_arrivals[plug];
    // Starts no earlier than the last arrival still pending, which keeps the queue sorted by time
    // as advance() expects. At 500 per second the events come 2 ms apart: at start, start + 2,
    // start + 4.
    const double start = std::max(m_now, arrivals.empty() ? m_now : arrivals.back().at);
    for ( std::size_t i = 0; i < events.size(); ++i )
        arrivals.push_back({start + 1000.0 * static_cast<double>(i) / per_second, events[i]});
    // Delivers what is due at this very moment, such as the first event when nothing else is
    // pending.
    advance(0);
}

void ScriptedMidiDevice::advance(double milliseconds)
{
    m_now += milliseconds;
    for ( auto& [plug, arrivals] : m_arrivals )
    {
        // Creates the buffer of a port that was never opened; it is closed, so its arrivals are
        // counted as lost.
        Buffer& buffer = m_buffers[plug];
        while ( !arrivals.empty() && arrivals.front().at <= m_now )
        {
            const MidiEvent event = arrivals.front().event;
            arrivals.pop_front();
            if ( !buffer.open || buffer.overflowed )
            {
                ++m_lost;
                continue;
            }
            // The first event that does not fit marks the overflow. From then on everything is
            // lost, even if room appears, until read() reports it or the port is closed or opened
            // again.
            if ( static_cast<int>(buffer.events.size()) >= buffer.capacity )
            {
                buffer.overflowed = true;
                ++m_lost;
                continue;
            }
            buffer.events.push_back(event);
        }
    }
}

std::size_t ScriptedMidiDevice::pending(int plug) const
{
    const auto it = m_arrivals.find(plug);
    return it == m_arrivals.end() ? 0 : it->second.size();
}

void ScriptedMidiDevice::fail_read(int error)
{
    m_read_error = error;
}

void ScriptedMidiDevice::clear_failures()
{
    m_read_error = 0;
}

void ScriptedMidiDevice::refuse_open(int plug, const std::string& problem)
{
    m_refused[plug] = problem;
}

void ScriptedMidiDevice::allow_open(int plug)
{
    m_refused.erase(plug);
}

std::vector<std::string> ScriptedMidiDevice::calls(std::initializer_list<std::string> kinds) const
{
    std::vector<std::string> result;
    for ( const std::string& entry : log )
    {
        // The kind is the first word, so "read" matches "read 0 32"; an entry without a blank is
        // its own kind.
        const std::string kind = entry.substr(0, entry.find(' '));
        if ( std::find(kinds.begin(), kinds.end(), kind) != kinds.end() )
            result.push_back(entry);
    }
    return result;
}

bool ScriptedMidiDevice::initialize()
{
    log.push_back("initialize");
    // A copy, so ids stay steady while devices come and go, as for a library that lists its
    // devices only when it starts.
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
    if ( id < 0 || id >= static_cast<int>(m_enumerated.size()) )
        return false;
    info = m_enumerated[id].info;
    return true;
}

std::optional<std::string> ScriptedMidiDevice::system_inputs()
{
    // Counted but not logged. The names come from what is plugged in now, not from the enumerated
    // list, so a change shows here before the next initialize().
    ++m_system_queries;
    if ( m_cannot_tell )
        return std::nullopt;
    std::string names;
    for ( const Plugged& device : m_plugged )
    {
        if ( device.info.input )
            names += device.info.name + "\n";
    }
    return names;
}

std::unique_ptr<MidiDevice::Input> ScriptedMidiDevice::open_input(int id, int buffer_size,
                                                                  std::string& problem)
{
    log.push_back("open " + std::to_string(id));
    // The id may be valid in the list and its device already gone, hence the second look at what
    // is plugged in.
    if ( id < 0 || id >= static_cast<int>(m_enumerated.size()) || !m_enumerated[id].info.input
         || !plugged(m_enumerated[id].plug) )
    {
        problem = "Invalid device ID";
        return nullptr;
    }
    const int plug = m_enumerated[id].plug;
    const auto refused = m_refused.find(plug);
    if ( refused != m_refused.end() )
    {
        problem = refused->second;
        return nullptr;
    }
    // Events already queued stay, so a test can fill the buffer before the port is opened; only
    // the overflow mark is cleared.
    Buffer& buffer = m_buffers[plug];
    buffer.open = true;
    buffer.capacity = buffer_size > 0 ? buffer_size : DEFAULT_BUFFER_SIZE;
    buffer.overflowed = false;
    ++m_open_count;
    m_peak_open_count = std::max(m_peak_open_count, m_open_count);
    return std::make_unique<ScriptedInput>(id, plug, m_enumerated[id].info.name);
}

int ScriptedMidiDevice::read(Input& input, MidiEvent* events, int max)
{
    const auto& scripted = static_cast<ScriptedInput&>(input);
    log.push_back("read " + std::to_string(scripted.device_id()) + " " + std::to_string(max));
    // A scripted failure repeats on each read until clear_failures(), and takes nothing out of the
    // buffer.
    if ( m_read_error < 0 )
        return m_read_error;
    const auto found = m_buffers.find(scripted.plug());
    // An unplugged device reads as a silent one, not as an error.
    if ( found == m_buffers.end() || !plugged(scripted.plug()) )
        return 0;

    Buffer& buffer = found->second;
    int count = 0;
    while ( count < max && !buffer.events.empty() )
    {
        events[count++] = buffer.events.front();
        buffer.events.pop_front();
    }
    // The overflow is reported only once the buffer is empty and `max` not reached. With 4 events
    // waiting, a read of at most 4 returns them and the next one reports the overflow; a read of
    // at most 8 reports it at once, and the 4 events it took count as lost.
    if ( count < max && buffer.overflowed )
    {
        buffer.overflowed = false;
        m_lost += static_cast<std::size_t>(count);
        return BUFFER_OVERFLOW;
    }
    return count;
}

std::string ScriptedMidiDevice::error_text(int error)
{
    return "scripted error " + std::to_string(error);
}

void ScriptedMidiDevice::close(std::unique_ptr<Input> input)
{
    if ( !input )
    {
        log.push_back("close none");
        return;
    }
    const auto& scripted = static_cast<ScriptedInput&>(*input);
    log.push_back("close " + std::to_string(scripted.device_id()));
    // An unplugged device has no buffer any more, but its input still counts as open until it is
    // closed here.
    const auto found = m_buffers.find(scripted.plug());
    if ( found != m_buffers.end() )
    {
        found->second.open = false;
        found->second.overflowed = false;
    }
    --m_open_count;
}

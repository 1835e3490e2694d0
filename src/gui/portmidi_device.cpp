#include "gui/portmidi_device.h"

#include "platform/device_text.h"
#include "platform/midi_inputs.h"

#include <portmidi.h>

#include <string>
#include <vector>

static_assert(MidiDevice::BUFFER_OVERFLOW == pmBufferOverflow,
              "the MIDI interface reports an overflow as PortMidi does");

namespace
{

class PortMidiInput : public MidiDevice::Input
{
public:
    explicit PortMidiInput(PortMidiStream* stream) : m_stream(stream) {}

    PortMidiStream* stream() const { return m_stream; }

private:
    PortMidiStream* m_stream;
};

PortMidiInput* as_portmidi(MidiDevice::Input& input)
{
    return dynamic_cast<PortMidiInput*>(&input);
}

} // namespace

bool PortMidiDevice::initialize()
{
    // On Linux without an ALSA sequencer, PortMidi starts and finds nothing,
    // and ALSA would say why on standard error at every start.
    keep_midi_system_quiet();
    // What ALSA said before, while inputs were read, is not this start's.
    take_midi_system_problem();
    const PmError error = Pm_Initialize();
    m_system_problem = take_midi_system_problem();
    m_initialized = error == pmNoError;
    return m_initialized;
}

void PortMidiDevice::terminate()
{
    Pm_Terminate();
    m_initialized = false;
}

int PortMidiDevice::count_devices()
{
    return Pm_CountDevices();
}

bool PortMidiDevice::describe(int id, Info& info)
{
    if (id < 0 || id >= Pm_CountDevices())
        return false;
    const PmDeviceInfo* pm_info = Pm_GetDeviceInfo(id);
    if (!pm_info)
        return false;

    // The GUI decides how to turn names that are still bytes into text.
    info.interface_name = portmidi_text_as_utf8(pm_info->interf);
    info.name = portmidi_text_as_utf8(pm_info->name);
    info.input = pm_info->input != 0;
    info.output = pm_info->output != 0;
    info.opened = pm_info->opened != 0;
    return true;
}

std::optional<std::string> PortMidiDevice::system_inputs()
{
    return system_midi_inputs();
}

std::unique_ptr<MidiDevice::Input> PortMidiDevice::open_input(int id, int buffer_size,
                                                              std::string& problem)
{
    PortMidiStream* stream = nullptr;
    // No time procedure: PortMidi's own clock stamps the events.
    const PmError error = Pm_OpenInput(&stream, id, nullptr, buffer_size, nullptr, nullptr);
    if (error != pmNoError || !stream)
    {
        problem = error_text(error != pmNoError ? error : pmInternalError);
        if (stream)
            Pm_Close(stream);
        return nullptr;
    }
    return std::make_unique<PortMidiInput>(stream);
}

std::string PortMidiDevice::error_text(int error)
{
    // The system's own reason (a device held by another program, say) is
    // kept by PortMidi until asked for; its generic text says only "Host
    // error".
    if (error == pmHostError)
    {
        char text[PM_HOST_ERROR_MSG_LEN] = {};
        Pm_GetHostErrorText(text, sizeof text);
        if (text[0] != '\0')
            return portmidi_text_as_utf8(text);
    }
    const char* const text = Pm_GetErrorText(static_cast<PmError>(error));
    return text ? text : "error " + std::to_string(error);
}

int PortMidiDevice::read(Input& input, MidiEvent* events, int max)
{
    PortMidiInput* pm_input = as_portmidi(input);
    if (!pm_input)
        return pmBadPtr;
    if (max <= 0)
        return 0;

    std::vector<PmEvent> buffer(max);
    const int count = Pm_Read(pm_input->stream(), buffer.data(), max);
    // A negative count is a PmError such as pmBufferOverflow; pass it on.
    for (int i = 0; i < count; ++i)
    {
        const PmMessage message = buffer[i].message;
        events[i].status = Pm_MessageStatus(message);
        events[i].data1 = Pm_MessageData1(message);
        events[i].data2 = Pm_MessageData2(message);
        events[i].data3 = (message >> 24) & 0xFF;
        events[i].timestamp = buffer[i].timestamp;
    }
    return count;
}

void PortMidiDevice::close(std::unique_ptr<Input> input)
{
    if (!input)
        return;
    if (PortMidiInput* pm_input = as_portmidi(*input))
        Pm_Close(pm_input->stream());
}

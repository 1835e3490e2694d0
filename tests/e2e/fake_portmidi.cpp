// A stand-in for the PortMidi shared library, preloaded into the real program
// so that its own PortMidi wrapper can be driven without MIDI hardware.
//
// Environment:
//   TONVIK_FAKE_MIDI_DEVICES  a file read at every Pm_Initialize, one device a
//                             line: "input NAME", "output NAME" or "both NAME";
//                             device ids follow the line order from 0.
//   TONVIK_FAKE_MIDI_PLAY     a file the test appends to; each complete line,
//                             "ID XX XX XX ...", queues events for device ID,
//                             three hex bytes (status, data 1, data 2) each.
//   TONVIK_FAKE_MIDI_LOG      the calls, one a line: "initialize",
//                             "terminate", "open ID", "close ID" and
//                             "read ID N" (only reads that return events).
// Missing variables mean no devices, nothing played and no log.

#include <portmidi.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Device
{
    std::string name;
    PmDeviceInfo info;
};

struct Stream
{
    int id;
};

std::vector<Device> devices;
std::map<int, std::deque<PmMessage>> queues;
std::streamoff played = 0;
bool initialized = false;

void log_call(const std::string& line)
{
    const char* path = std::getenv("TONVIK_FAKE_MIDI_LOG");
    if ( !path )
        return;
    if ( std::FILE* file = std::fopen(path, "a") )
    {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

void enumerate()
{
    devices.clear();
    const char* path = std::getenv("TONVIK_FAKE_MIDI_DEVICES");
    if ( !path )
        return;
    std::ifstream in(path);
    std::string line;
    while ( std::getline(in, line) )
    {
        const std::size_t blank = line.find(' ');
        if ( blank == std::string::npos )
            continue;
        const std::string kind = line.substr(0, blank);
        Device device;
        device.name = line.substr(blank + 1);
        device.info = PmDeviceInfo{};
        device.info.structVersion = 1;
        device.info.interf = "ALSA";
        device.info.input = kind == "input" || kind == "both";
        device.info.output = kind == "output" || kind == "both";
        devices.push_back(device);
    }
    // Names point into the vector's strings, so only once it stops growing.
    for ( Device& device : devices )
        device.info.name = device.name.c_str();
}

// Queues the complete lines the test has added since the last call.
void take_played_lines()
{
    const char* path = std::getenv("TONVIK_FAKE_MIDI_PLAY");
    if ( !path )
        return;
    std::ifstream in(path);
    if ( !in.seekg(played) )
        return;
    std::string line;
    while ( std::getline(in, line) && !in.eof() )
    {
        played = in.tellg();
        std::istringstream words(line);
        int id = 0;
        if ( !(words >> id) )
            continue;
        std::vector<int> bytes;
        std::string word;
        while ( words >> word )
            bytes.push_back(static_cast<int>(std::strtol(word.c_str(), nullptr, 16)));
        for ( std::size_t i = 0; i + 2 < bytes.size(); i += 3 )
            queues[id].push_back(Pm_Message(bytes[i], bytes[i + 1], bytes[i + 2]));
    }
}

int stream_id(PortMidiStream* stream)
{
    return static_cast<Stream*>(stream)->id;
}

} // namespace

extern "C" {

PmError Pm_Initialize(void)
{
    log_call("initialize");
    enumerate();
    initialized = true;
    return pmNoError;
}

PmError Pm_Terminate(void)
{
    log_call("terminate");
    initialized = false;
    return pmNoError;
}

int Pm_CountDevices(void)
{
    return initialized ? static_cast<int>(devices.size()) : 0;
}

const PmDeviceInfo* Pm_GetDeviceInfo(PmDeviceID id)
{
    if ( !initialized || id < 0 || id >= static_cast<int>(devices.size()) )
        return nullptr;
    return &devices[id].info;
}

PmError Pm_OpenInput(PortMidiStream** stream, PmDeviceID id, void*, int32_t, PmTimeProcPtr,
                     void*)
{
    log_call("open " + std::to_string(id));
    if ( !initialized || id < 0 || id >= static_cast<int>(devices.size())
         || !devices[id].info.input || devices[id].info.opened )
        return pmInvalidDeviceId;
    devices[id].info.opened = 1;
    *stream = new Stream{id};
    return pmNoError;
}

PmError Pm_Close(PortMidiStream* stream)
{
    if ( !stream )
        return pmBadPtr;
    const int id = stream_id(stream);
    log_call("close " + std::to_string(id));
    if ( id < static_cast<int>(devices.size()) )
        devices[id].info.opened = 0;
    delete static_cast<Stream*>(stream);
    return pmNoError;
}

PmError Pm_Poll(PortMidiStream* stream)
{
    if ( !stream )
        return pmBadPtr;
    take_played_lines();
    return queues[stream_id(stream)].empty() ? pmNoData : pmGotData;
}

int Pm_Read(PortMidiStream* stream, PmEvent* buffer, int32_t length)
{
    if ( !stream )
        return pmBadPtr;
    const int id = stream_id(stream);
    std::deque<PmMessage>& queue = queues[id];
    int count = 0;
    while ( count < length && !queue.empty() )
    {
        buffer[count].message = queue.front();
        buffer[count].timestamp = 0;
        queue.pop_front();
        ++count;
    }
    if ( count > 0 )
        log_call("read " + std::to_string(id) + " " + std::to_string(count));
    return count;
}

const char* Pm_GetErrorText(PmError error)
{
    switch ( error )
    {
        case pmNoError: return "";
        case pmInvalidDeviceId: return "Invalid device ID";
        case pmBadPtr: return "Bad pointer";
        default: return "Illegal error number";
    }
}

void Pm_GetHostErrorText(char* text, unsigned int length)
{
    // The stand-in keeps no system error.
    if ( length > 0 )
        text[0] = '\0';
}

} // extern "C"

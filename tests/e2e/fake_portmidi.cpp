// A stand-in for the PortMidi shared library, preloaded into the real program
// so that its own PortMidi wrapper can be driven without MIDI hardware.
//
// Environment:
//   TONVIK_FAKE_MIDI_DEVICES  a file read at every Pm_Initialize, one device a
//                             line: "input NAME", "output NAME", "both NAME"
//                             or "busy NAME", an input that another program
//                             holds; device ids follow the line order from 0.
//   TONVIK_FAKE_MIDI_PLAY     a file the test appends to; each complete line,
//                             "ID XX XX XX ...", queues events for device ID,
//                             three hex bytes (status, data 1, data 2) each;
//                             "ID bytes XX XX ..." queues what PortMidi makes
//                             of the hex bytes as they come down a cable
//                             (a system-exclusive message in words of four,
//                             see portmidi_messages.h); and "ID fail TEXT"
//                             makes the next read of ID fail with the host
//                             error TEXT.
//   TONVIK_FAKE_MIDI_LOG      the calls, one a line: "initialize",
//                             "terminate", "open ID", "close ID" and
//                             "read ID N" (only reads that return events).
// Missing variables mean no devices, nothing played and no log.
//
// An open input keeps as many events as it was opened for (PortMidi's 256
// for 0) and overflows as PortMidi 217's queue does: what comes while it is
// full is dropped until a read has emptied it, and that read returns
// pmBufferOverflow. Lines are taken when the program reads.

#include "support/portmidi_messages.h"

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
    bool busy = false;  // held by another program: cannot be opened
};

struct Stream
{
    int id;
};

// What a device holds for the program.
struct Queue
{
    std::deque<PmMessage> messages;
    std::size_t capacity = 0;  // 0: no input open, nothing is dropped
    bool overflowed = false;
    std::string failure;       // the host error of the next read
};

std::vector<Device> devices;
std::map<int, Queue> queues;
std::streamoff played = 0;
bool initialized = false;
std::string host_error;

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
        device.busy = kind == "busy";
        device.info.input = kind == "input" || kind == "both" || kind == "busy";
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
        Queue& queue = queues[id];
        std::vector<int> bytes;
        bool cable = false;
        std::string word;
        while ( words >> word )
        {
            if ( word == "fail" )
            {
                std::getline(words >> std::ws, queue.failure);
                break;
            }
            if ( word == "bytes" )
            {
                cable = true;
                continue;
            }
            bytes.push_back(static_cast<int>(std::strtol(word.c_str(), nullptr, 16)));
        }
        std::vector<PmMessage> messages;
        if ( cable )
        {
            for ( const std::uint32_t message : portmidi_messages(bytes) )
                messages.push_back(static_cast<PmMessage>(message));
        }
        for ( std::size_t i = 0; !cable && i + 2 < bytes.size(); i += 3 )
            messages.push_back(Pm_Message(bytes[i], bytes[i + 1], bytes[i + 2]));
        for ( const PmMessage message : messages )
        {
            if ( queue.overflowed
                 || (queue.capacity > 0 && queue.messages.size() >= queue.capacity) )
            {
                queue.overflowed = true;
                continue;
            }
            queue.messages.push_back(message);
        }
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

PmError Pm_OpenInput(PortMidiStream** stream, PmDeviceID id, void*, int32_t buffer_size,
                     PmTimeProcPtr, void*)
{
    log_call("open " + std::to_string(id));
    if ( !initialized || id < 0 || id >= static_cast<int>(devices.size())
         || !devices[id].info.input || devices[id].info.opened )
        return pmInvalidDeviceId;
    if ( devices[id].busy )
    {
        host_error = "Device or resource busy";
        return pmHostError;
    }
    devices[id].info.opened = 1;
    Queue& queue = queues[id];
    queue.capacity = buffer_size > 0 ? static_cast<std::size_t>(buffer_size) : 256;
    queue.overflowed = false;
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
    queues[id].capacity = 0;
    delete static_cast<Stream*>(stream);
    return pmNoError;
}

PmError Pm_Poll(PortMidiStream* stream)
{
    if ( !stream )
        return pmBadPtr;
    take_played_lines();
    return queues[stream_id(stream)].messages.empty() ? pmNoData : pmGotData;
}

int Pm_Read(PortMidiStream* stream, PmEvent* buffer, int32_t length)
{
    if ( !stream )
        return pmBadPtr;
    // As PortMidi's own read, which first takes what the system has.
    take_played_lines();
    const int id = stream_id(stream);
    Queue& queue = queues[id];
    if ( !queue.failure.empty() )
    {
        host_error = queue.failure;
        queue.failure.clear();
        return pmHostError;
    }
    int count = 0;
    while ( count < length && !queue.messages.empty() )
    {
        buffer[count].message = queue.messages.front();
        buffer[count].timestamp = 0;
        queue.messages.pop_front();
        ++count;
    }
    if ( count < length && queue.overflowed )
    {
        queue.overflowed = false;
        return pmBufferOverflow;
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
        case pmHostError: return "Host error";
        case pmBufferOverflow: return "Buffer overflow";
        default: return "Illegal error number";
    }
}

void Pm_GetHostErrorText(char* text, unsigned int length)
{
    // As PortMidi, the text is given once.
    if ( length > 0 )
    {
        std::snprintf(text, length, "%s", host_error.c_str());
        host_error.clear();
    }
}

} // extern "C"

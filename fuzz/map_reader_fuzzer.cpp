// Feeds arbitrary bytes to the map file reader: it must either build an
// entry list or throw MapFileError, and never crash or overflow.

#include "core/map_reader.h"
#include "core/map_writer.h"
#include "core/actions.h"
#include "core/notify.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{

class SilentNotifier : public Notifier
{
public:
    void notify(const std::string&, const std::string&) override {}
};

bool set_up()
{
    prepare_actions();
    static SilentNotifier notifier;
    set_notifier(&notifier);
    // "ERROR TYPE" lines would only slow the fuzzer down.
    std::cout.setstate(std::ios::badbit);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = set_up();
    (void)ready;

    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        const MidiKeyList keys = read_map_text(text, "fuzz");
        // Whatever was read must write back and read again to the same text.
        const std::string written = create_xml(keys);
        if ( create_xml(read_map_text(written, "rewritten")) != written )
            std::abort();
    }
    catch ( const MapFileError& )
    {
    }
    return 0;
}

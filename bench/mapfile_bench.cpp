// Writing and reading the large map of 4,096 entries: a button and a fader on
// every note of every channel.

#include "large_map.h"
#include "core/map_reader.h"
#include "core/map_writer.h"
#include "platform/safe_file.h"
#include "core/actions.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace
{

void BM_create_xml(benchmark::State& state)
{
    const MidiKeyList midi_keys = make_large_map(FaderOrigin::File);
    for ( auto _ : state )
    {
        std::string text = create_xml(midi_keys);
        // Uses the text as far as the compiler can tell, so that the work of building it is not
        // optimised away.
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(midi_keys.size()));
}
BENCHMARK(BM_create_xml)->Unit(benchmark::kMillisecond);

// The file is written once, before the timed loop, so that only reading it is measured.
void BM_read_map_file(benchmark::State& state)
{
    TemporaryFolder folder;
    const std::string path = folder.path("large.cvmidi");
    write_file_safely(path, create_xml(make_large_map(FaderOrigin::File)));

    // Declared outside the loop because each list is gone when its iteration ends; the check below
    // sees the count of the last read.
    std::size_t entries = 0;
    for ( auto _ : state )
    {
        MidiKeyList midi_keys = read_map_file(path);
        entries = midi_keys.size();
        benchmark::DoNotOptimize(midi_keys);
    }
    if ( entries != LARGE_MAP_ENTRIES )
        state.SkipWithError("the map did not read back whole");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entries));
}
BENCHMARK(BM_read_map_file)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The program builds the catalogue once at start-up; so does this.
    prepare_actions();

    // Takes the options it knows out of argv, so that whatever is left over is an unknown argument
    // and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if ( benchmark::ReportUnrecognizedArguments(argc, argv) )
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

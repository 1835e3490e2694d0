// Commands on every row of the large map at once: a fill, Set Action, Delete,
// each with its undo, as Ctrl+A followed by the command does them.

#include "large_map.h"
#include "core/map_document.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

namespace
{

// Row numbers from 0 to size - 1, in rising order: 0 to 4,095 for the large map.
std::vector<int> every_row(const MapDocument& document)
{
    std::vector<int> rows(document.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Each iteration times the fill and its undo together. The undo has to stay in the loop: it gives
// the next iteration the same map to fill, without building a new one.
void BM_fill_series_every_row(benchmark::State& state)
{
    MapDocument document;
    document.replace(make_large_map(FaderOrigin::Learned), "");
    const std::vector<int> rows = every_row(document);
    for ( auto _ : state )
    {
        // Half the rows are faders: they are counted and left.
        const FillResult result = document.fill_series(rows, "FADER_PLAYBACK_1");
        benchmark::DoNotOptimize(result);
        document.undo();
    }
    // Counts all 4,096 selected rows, the 2,048 faders left alone included, so the rate is of rows
    // selected and not of rows filled.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_fill_series_every_row)->Unit(benchmark::kMillisecond);

void BM_set_action_every_row(benchmark::State& state)
{
    MapDocument document;
    document.replace(make_large_map(FaderOrigin::Learned), "");
    const std::vector<int> rows = every_row(document);
    for ( auto _ : state )
    {
        const RowsResult result = document.set_action_rows(rows, "BUTTON_GO7");
        benchmark::DoNotOptimize(result);
        document.undo();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_set_action_every_row)->Unit(benchmark::kMillisecond);

// The row numbers are taken once and used in every iteration, which holds only while the undo
// restores all the rows; after a partial undo the next delete would be given numbers past the end.
// The size is compared once, after the loop, to keep the check out of the time.
void BM_delete_every_row_and_undo(benchmark::State& state)
{
    MapDocument document;
    document.replace(make_large_map(FaderOrigin::Learned), "");
    const std::vector<int> rows = every_row(document);
    for ( auto _ : state )
    {
        const RowsResult result = document.delete_rows(rows);
        benchmark::DoNotOptimize(result);
        document.undo();
    }
    if ( document.size() != static_cast<int>(rows.size()) )
        state.SkipWithError("the undo did not bring every row back");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_delete_every_row_and_undo)->Unit(benchmark::kMillisecond);

} // namespace

#pragma once

#include <cstddef>
#include <vector>

// How a printed overview falls into pages, in the printout's own units: the
// first page starts with the summary; each channel's table starts with its
// heading and column header, which are repeated, marked as continued, on
// every page its rows go on to. A heading never stands at the foot of a page
// without a row under it.

struct OverviewPageHeights
{
    // What a page holds above its footer.
    int page = 0;
    int summary = 0;
    // A channel's heading with the space above it, and its column header.
    int heading = 0;
    int header = 0;
    int row = 0;
};

// Rows [first_row, first_row + rows) of a channel, under its heading and
// header; `continued` when the channel's rows began on an earlier page.
struct OverviewPageRun
{
    std::size_t channel = 0;
    std::size_t first_row = 0;
    std::size_t rows = 0;
    bool continued = false;
};

struct OverviewPage
{
    bool summary = false;
    std::vector<OverviewPageRun> runs;
};

// The pages for channels of `rows_per_channel` rows, in order. A page too
// small for a heading, a header and one row still takes one row each time,
// so that every row is printed; there is always at least one page.
std::vector<OverviewPage> paginate_overview(const std::vector<std::size_t>& rows_per_channel,
                                            const OverviewPageHeights& heights);

#include "core/overview_pages.h"

#include <algorithm>

std::vector<OverviewPage> paginate_overview(const std::vector<std::size_t>& rows_per_channel,
                                            const OverviewPageHeights& heights)
{
    std::vector<OverviewPage> pages(1);
    pages.front().summary = true;
    long long used = heights.summary;
    const long long row = std::max(heights.row, 1);
    const long long table_top = static_cast<long long>(heights.heading) + heights.header;

    for ( std::size_t channel = 0; channel < rows_per_channel.size(); ++channel )
    {
        const std::size_t rows = rows_per_channel[channel];
        std::size_t done = 0;
        while ( done < rows )
        {
            const long long room = heights.page - used - table_top;
            std::size_t fit = room >= row ? static_cast<std::size_t>(room / row) : 0;
            const bool empty_page = pages.back().runs.empty() && !pages.back().summary;
            if ( fit == 0 && !empty_page )
            {
                pages.emplace_back();
                used = 0;
                continue;
            }
            fit = std::max<std::size_t>(fit, 1);
            const std::size_t take = std::min(fit, rows - done);
            pages.back().runs.push_back({channel, done, take, done > 0});
            used += table_top + static_cast<long long>(take) * row;
            done += take;
        }
    }
    return pages;
}

#include "gui/grid_sizing.h"

#include <wx/dcclient.h>
#include <wx/grid.h>

#include <algorithm>

namespace
{

// The margins wxGrid::AutoSize() adds around the widest and tallest text.
constexpr int COLUMN_MARGIN = 10;
constexpr int ROW_MARGIN = 6;

} // namespace

GridSizing::GridSizing(wxGrid& grid)
    : m_grid(grid)
{
}

int GridSizing::text_width(const wxString& text)
{
    const auto found = m_widths.find(text);
    if ( found != m_widths.end() )
        return found->second;

    wxClientDC dc(m_grid.GetGridWindow());
    dc.SetFont(m_grid.GetDefaultCellFont());
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetMultiLineTextExtent(text, &width, &height);
    m_widths.emplace(text, width);
    return width;
}

void GridSizing::add_row(int row)
{
    for ( int col = 0; col < COLUMNS; ++col )
        ++m_width_counts[col][text_width(m_grid.GetCellValue(row, col))];
    ++m_rows;
}

void GridSizing::remove_row(int row)
{
    for ( int col = 0; col < COLUMNS; ++col )
    {
        auto& counts = m_width_counts[col];
        const auto it = counts.find(text_width(m_grid.GetCellValue(row, col)));
        if ( it != counts.end() && --it->second == 0 )
            counts.erase(it);
    }
    --m_rows;
}

void GridSizing::clear()
{
    for ( auto& counts : m_width_counts )
        counts.clear();
    m_rows = 0;
}

void GridSizing::apply()
{
    wxClientDC dc(m_grid.GetGridWindow());
    wxGridUpdateLocker locker(&m_grid);

    for ( int col = 0; col < COLUMNS; ++col )
    {
        int extent = m_width_counts[col].empty() ? 0 : m_width_counts[col].rbegin()->first;

        dc.SetFont(m_grid.GetLabelFont());
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetMultiLineTextExtent(m_grid.GetColLabelValue(col), &width, &height);
        extent = std::max(extent, static_cast<int>(width));

        extent = extent ? extent + COLUMN_MARGIN : m_grid.GetDefaultColSize();
        // wxGrid ignores a width under this, which would leave the column
        // at whatever width it last had.
        extent = std::max(extent, m_grid.GetColMinimalAcceptableWidth());
        m_grid.SetColSize(col, extent);
        m_grid.SetColMinimalWidth(col, extent);
    }

    if ( m_rows == 0 )
        return;

    // Cells and row labels hold one line each, so every row gets the height
    // of the taller of the two fonts' lines.
    wxCoord width = 0;
    wxCoord cell_height = 0;
    wxCoord label_height = 0;
    dc.SetFont(m_grid.GetDefaultCellFont());
    dc.GetMultiLineTextExtent(" ", &width, &cell_height);
    dc.SetFont(m_grid.GetLabelFont());
    dc.GetMultiLineTextExtent(m_grid.GetRowLabelValue(0), &width, &label_height);

    const int height = std::max(cell_height, label_height) + ROW_MARGIN;
    m_grid.SetDefaultRowSize(height, true);
    m_grid.SetRowMinimalAcceptableHeight(height);
}

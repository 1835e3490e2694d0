/*
 * Fits a grid's columns to their widest text without measuring every cell again on each change.
 * Each column counts its texts by pixel width and each row remembers its own widths, so adding,
 * removing or recounting a row only adjusts the counts. Measured widths stay cached until the cell
 * font changes. Counting leaves the grid's sizes alone; apply() turns the counts into column
 * widths and sets the row height.
 */
#include "gui/grid_sizing.h"

#include <wx/dcclient.h>
#include <wx/grid.h>

#include <algorithm>
#include <functional>

namespace
{

// The margins wxGrid::AutoSize() adds around the widest and tallest text.
constexpr int COLUMN_MARGIN = 10;
constexpr int ROW_MARGIN = 6;

} // namespace

std::size_t GridSizing::TextKeyHash::operator()(const TextKey& key) const
{
    return std::hash<long long>()(key.first) * 31 + std::hash<std::string_view>()(key.second);
}

// Brackets a batch of measuring: entry drops widths cached under another font, exit releases the
// device context that text_width() makes on its first miss. Without one open, that context would
// outlive the batch.
class GridSizing::MeasuringScope
{
public:
    explicit MeasuringScope(GridSizing& sizing)
        : m_sizing(sizing)
    {
        const wxFont font = sizing.m_grid.GetDefaultCellFont();
        if ( font != sizing.m_font )
        {
            sizing.m_widths.clear();
            for ( auto& widths : sizing.m_key_widths )
                widths.clear();
            sizing.m_font = font;
        }
    }
    ~MeasuringScope() { m_sizing.m_dc.reset(); }
    MeasuringScope(const MeasuringScope&) = delete;
    MeasuringScope& operator=(const MeasuringScope&) = delete;

private:
    GridSizing& m_sizing;
};

GridSizing::GridSizing(wxGrid& grid)
    : m_grid(grid)
{
}

GridSizing::~GridSizing() = default;

int GridSizing::text_width(const wxString& text)
{
    const auto found = m_widths.find(text);
    if ( found != m_widths.end() )
        return found->second;

    if ( !m_dc )
    {
        m_dc = std::make_unique<wxClientDC>(m_grid.GetGridWindow());
        m_dc->SetFont(m_grid.GetDefaultCellFont());
    }
    wxCoord width = 0;
    wxCoord height = 0;
    m_dc->GetMultiLineTextExtent(text, &width, &height);
    m_widths.emplace(text, width);
    return width;
}

GridSizing::RowWidths GridSizing::count_row(int row)
{
    RowWidths widths{};
    for ( int col = 0; col < COLUMNS; ++col )
    {
        if ( !m_counted_by_row[col] )
            continue;
        widths[col] = text_width(m_grid.GetCellValue(row, col));
        ++m_width_counts[col][widths[col]];
    }
    return widths;
}

// Takes a row's stored widths out of the counts. A width whose count falls to 0 is erased, since
// apply() reads the largest key: with {40: 2, 55: 1}, forgetting the 55 makes 40 the widest.
void GridSizing::forget(const RowWidths& widths)
{
    for ( int col = 0; col < COLUMNS; ++col )
    {
        if ( !m_counted_by_row[col] )
            continue;
        auto& counts = m_width_counts[col];
        const auto it = counts.find(widths[col]);
        if ( it != counts.end() && --it->second == 0 )
            counts.erase(it);
    }
}

// The grid must already hold the new row, as its cells are read here.
void GridSizing::insert_row(int row)
{
    MeasuringScope scope(*this);
    m_rows.insert(m_rows.begin() + row, count_row(row));
}

// Works from the stored widths, so the grid's own row may already be gone.
void GridSizing::remove_row(int row)
{
    forget(m_rows[row]);
    m_rows.erase(m_rows.begin() + row);
}

void GridSizing::recount_row(int row)
{
    MeasuringScope scope(*this);
    // The old widths are known only from m_rows, so they leave the counts before being
    // overwritten.
    forget(m_rows[row]);
    m_rows[row] = count_row(row);
}

void GridSizing::clear()
{
    for ( auto& counts : m_width_counts )
        counts.clear();
    m_rows.clear();
}

// Rebuilds the counts from nothing. Cells of a column with equal keys must show the same text,
// because only the first is read and measured.
void GridSizing::count_rows(int rows, const std::function<TextKey(int row, int col)>& key)
{
    MeasuringScope scope(*this);
    clear();
    m_rows.resize(rows);
    for ( int col = 0; col < COLUMNS; ++col )
    {
        if ( !m_counted_by_row[col] )
            continue;
        auto& widths = m_key_widths[col];
        auto& counts = m_width_counts[col];
        for ( int row = 0; row < rows; ++row )
        {
            const TextKey text = key(row, col);
            auto found = widths.find(text);
            if ( found == widths.end() )
            {
                // The caller's text may not outlive this call, so the cached key views a copy held
                // in m_key_texts.
                const std::string_view kept = *m_key_texts.emplace(text.second).first;
                found = widths.emplace(TextKey{text.first, kept},
                                       text_width(m_grid.GetCellValue(row, col)))
                            .first;
            }
            m_rows[row][col] = found->second;
            ++counts[found->second];
        }
    }
}

// Sets a column's counts from texts and how often each occurs, and ends row-by-row counting for
// it. clear(), and so count_rows(), empties these counts too, so set them again afterwards.
void GridSizing::set_column_texts(int col, const std::vector<std::pair<wxString, int>>& texts)
{
    MeasuringScope scope(*this);
    m_counted_by_row[col] = false;
    auto& counts = m_width_counts[col];
    counts.clear();
    for ( const auto& [text, count] : texts )
    {
        if ( count > 0 )
            counts[text_width(text)] += count;
    }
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

        // A widest text of 84 gives 94; with no text at all the grid's default width serves.
        extent = extent ? extent + COLUMN_MARGIN : m_grid.GetDefaultColSize();
        // wxGrid ignores a width under this, which would leave the column
        // at whatever width it last had.
        extent = std::max(extent, m_grid.GetColMinimalAcceptableWidth());
        m_grid.SetColSize(col, extent);
        m_grid.SetColMinimalWidth(col, extent);
    }

    if ( m_rows.empty() )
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
    // The true resizes the rows already there as well as later ones.
    m_grid.SetDefaultRowSize(height, true);
    m_grid.SetRowMinimalAcceptableHeight(height);
}

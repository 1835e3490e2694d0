#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <array>
#include <map>
#include <unordered_map>

class wxGrid;

// Keeps the grid's column widths and row heights at what wxGrid::AutoSize()
// would give, without AutoSize()'s pass over every cell: learning inserts rows
// one at a time into grids of thousands of rows. Text extents are cached and
// each column keeps a count of its cell widths, so both adding and removing a
// row are cheap.
class GridSizing
{
public:
    static constexpr int COLUMNS = 4;

    explicit GridSizing(wxGrid& grid);

    // Counts the cells of a row whose texts are already in the grid.
    void add_row(int row);
    // Forgets the cells of a row that is still in the grid.
    void remove_row(int row);
    void clear();

    // Sets the sizes AutoSize() would set, and the same minimal sizes.
    void apply();

private:
    int text_width(const wxString& text);

    wxGrid& m_grid;
    std::array<std::map<int, int>, COLUMNS> m_width_counts;
    int m_rows = 0;
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> m_widths;
};

#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <array>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class wxGrid;

// Keeps the grid's column widths and row heights at what wxGrid::AutoSize()
// would give, without AutoSize()'s pass over every cell: learning inserts rows
// one at a time into grids of thousands of rows. Text extents are cached and
// each column keeps a count of its cell widths, so both adding and removing a
// row are cheap. The widths each row was counted with are kept, so that a row
// is forgotten as it was counted even when the grid shows another by then.
//
// A column whose texts are few and counted elsewhere (the marks) is given
// its counts whole instead of row by row.
class GridSizing
{
public:
    static constexpr int COLUMNS = 4;

    explicit GridSizing(wxGrid& grid);

    // Counts the cells of a row as the grid shows them now; the rows counted
    // from `row` on move down one.
    void insert_row(int row);
    // Forgets the row as it was counted; the rows after it move up one.
    void remove_row(int row);
    // Counts the row again as the grid shows it now.
    void recount_row(int row);
    void clear();
    // The column's cells are these texts, each as many times as given, and
    // are no longer counted row by row.
    void set_column_texts(int col, const std::vector<std::pair<wxString, int>>& texts);

    // Sets the sizes AutoSize() would set, and the same minimal sizes.
    void apply();

private:
    using RowWidths = std::array<int, COLUMNS>;

    int text_width(const wxString& text);
    RowWidths count_row(int row);
    void forget(const RowWidths& widths);

    wxGrid& m_grid;
    std::array<std::map<int, int>, COLUMNS> m_width_counts;
    std::array<bool, COLUMNS> m_counted_by_row{true, true, true, true};
    std::vector<RowWidths> m_rows;
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> m_widths;
};

#pragma once

#include <wx/font.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class wxClientDC;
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
    // Names a cell's text without building it: two cells of a column with
    // equal keys show equal texts.
    using TextKey = std::pair<long long, std::string_view>;

    explicit GridSizing(wxGrid& grid);
    ~GridSizing();
    GridSizing(const GridSizing&) = delete;
    GridSizing& operator=(const GridSizing&) = delete;

    // Counts the grid's `rows` rows afresh, as clear() and insert_row() for
    // each would, but reads and measures each distinct text once rather than
    // each row's: a map read from a file has thousands of rows and far fewer
    // texts.
    void count_rows(int rows, const std::function<TextKey(int row, int col)>& key);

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

    // Forgets the widths measured in another font, and drops the device
    // context that a change's measuring shared when the change is done.
    class MeasuringScope;
    struct TextKeyHash
    {
        std::size_t operator()(const TextKey& key) const;
    };

    int text_width(const wxString& text);
    RowWidths count_row(int row);
    void forget(const RowWidths& widths);

    wxGrid& m_grid;
    std::array<std::map<int, int>, COLUMNS> m_width_counts;
    std::array<bool, COLUMNS> m_counted_by_row{true, true, true, true};
    std::vector<RowWidths> m_rows;
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> m_widths;
    std::unique_ptr<wxClientDC> m_dc;
    // The width of each column's texts by their keys, kept from one map to
    // the next; the keys' texts are kept in m_key_texts.
    std::array<std::unordered_map<TextKey, int, TextKeyHash>, COLUMNS> m_key_widths;
    std::unordered_set<std::string> m_key_texts;
    // The font the widths were measured in.
    wxFont m_font;
};

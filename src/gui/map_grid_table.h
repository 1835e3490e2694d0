#pragma once

#include <wx/grid.h>

#include <array>
#include <string_view>
#include <utility>

class MapDocument;
class MidiKey;

// The grid's rows are the map document's entries, read when the grid draws
// them: the kind, "channel/note", the action and the shared mark, on the
// kind's colour. Nothing of the map is kept here; what changed reaches the
// grid as the table's messages, so that a row inserted above thousands
// costs what one inserted below them does.
class MapGridTable : public wxGridTableBase
{
public:
    static constexpr int COLUMNS = 4;
    // The last column: the mark of an action that another entry has too.
    static constexpr int SHARED_COLUMN = 3;

    explicit MapGridTable(const MapDocument& document);
    ~MapGridTable() override;
    MapGridTable(const MapGridTable&) = delete;
    MapGridTable& operator=(const MapGridTable&) = delete;

    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return COLUMNS; }
    wxString GetValue(int row, int col) override;
    // The grid is not edited.
    void SetValue(int row, int col, const wxString& value) override;
    wxString GetColLabelValue(int col) override;
    void SetColLabelValue(int col, const wxString& label) override;
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

    // Tell the grid that the document's rows from `row` on changed so: as
    // DeleteRows(), InsertRows() and AppendRows() would have.
    void rows_removed(int row, int count);
    void rows_inserted(int row, int count);
    void rows_appended(int count);
    // Another entry, or the same one changed, stands at the row.
    void row_rewritten(int row);

    // What a cell's text is made of, for comparing cells without building
    // their texts: two cells of a column with equal keys show equal texts.
    // Valid while the row's entry is unchanged.
    std::pair<long long, std::string_view> text_key(int row, int col) const;

    // The last column's mark for an entry whose action `count` entries
    // share, a blank for an action of its own. How many, and which, the key
    // panel says: a count here would change on every row of a shared action
    // each time one more control is learned with it.
    static wxString shared_mark(int count);
    // The action as shown, and read out: one the catalogue lacks is marked
    // as kept but unknown.
    static wxString action_text(const MidiKey& entry);

private:
    void send(wxGridTableMessage& message);

    const MapDocument& m_document;
    // The rows the grid has been told of.
    int m_rows = 0;
    std::array<wxString, COLUMNS> m_col_labels;
    // A cell's colours for each kind, the last for a kind the program
    // does not know; the marks have the grid's.
    std::array<wxGridCellAttr*, 5> m_kind_attrs{};
    // Each kind's name, in the same order; a whole map's rows read them
    // each time it is shown.
    std::array<wxString, 5> m_kind_names;
    wxGridCellAttr* m_mark_attr = nullptr;
};

#include "gui/map_grid_table.h"

#include "core/map_document.h"
#include "gui/port/text_drawing.h"

#include <wx/dc.h>
#include <wx/generic/gridctrl.h>
#include <wx/settings.h>
#include <wx/translation.h>

#include <string>
#include <type_traits>
#include <unordered_map>

namespace
{

// The kinds' backgrounds, 0x00BBGGRR, in the order of their numbers, then
// that of a kind the program does not know.
const unsigned long KIND_COLOURS[] = {16777215, 16769248, 12632319, 10526975, 8454143};

// The kinds' backgrounds are light whatever the theme, so their text is dark
// whatever the theme: a dark theme's light text would vanish on them.
const wxColour KIND_TEXT_COLOUR(0, 0, 0);

constexpr int UNKNOWN_KIND = WXSIZEOF(KIND_COLOURS) - 1;

int kind_index(int object_type)
{
    return object_type >= 0 && object_type < UNKNOWN_KIND ? object_type : UNKNOWN_KIND;
}

// The DC's text colours and font, each set only where it differs: a DC that
// draws through a graphics context makes the context a new font whenever
// either changes, even to what it was, and that costs about what drawing a
// short text does. The grid sets them for every cell and label it draws.
void set_text_foreground(wxDC& dc, const wxColour& colour)
{
    if ( dc.GetTextForeground() != colour )
        dc.SetTextForeground(colour);
}

void set_text_colours(wxDC& dc, const wxColour& foreground, const wxColour& background)
{
    set_text_foreground(dc, foreground);
    if ( dc.GetTextBackground() != background )
        dc.SetTextBackground(background);
}

void set_font(wxDC& dc, const wxFont& font)
{
    if ( !dc.GetFont().IsSameAs(font) )
        dc.SetFont(font);
}

// What wxGridCellRenderer::SetTextColoursAndFont() sets.
void set_cell_text(const wxGrid& grid, const wxGridCellAttr& attr, wxDC& dc, bool is_selected)
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if ( !grid.IsThisEnabled() )
        set_text_colours(dc, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT),
                         wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    else if ( is_selected )
        set_text_colours(dc, grid.GetSelectionForeground(),
                         grid.HasFocus() ? grid.GetSelectionBackground()
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    else
        set_text_colours(dc, attr.GetTextColour(), attr.GetBackgroundColour());
    set_font(dc, attr.GetFont());
}

// Draws a cell's text as wxGridCellStringRenderer does in a cell aligned at
// the top left that does not overflow, but without measuring the text
// before drawing it: such a text's place does not depend on its size, and
// measuring is most of what drawing a grid of short texts costs.
class TopLeftTextRenderer : public wxGridCellStringRenderer
{
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool is_selected) override
    {
        const wxString text = grid.GetCellValue(row, col);
        int horizontal = wxALIGN_LEFT;
        int vertical = wxALIGN_TOP;
        attr.GetAlignment(&horizontal, &vertical);
        if ( horizontal != wxALIGN_LEFT || vertical != wxALIGN_TOP || attr.GetOverflow()
             || text.find('\n') != wxString::npos )
        {
            wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
            return;
        }

        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
        set_cell_text(grid, attr, dc, is_selected);
        // The grid's own margins: one pixel inside the cell, one more before
        // the text.
        wxRect text_rect = rect;
        text_rect.Inflate(-1);
        draw_text_clipped(dc, text, text_rect.x + 1, text_rect.y + 1, text_rect);
    }

    wxGridCellRenderer* Clone() const override { return new TopLeftTextRenderer; }
};

// Draws a row's or column's label centred as the toolkit's renderer `Base`
// does, measuring each label once rather than three times each time it is
// drawn: the row labels are drawn again whenever rows move.
template <class Base>
class CentredLabelRenderer : public Base
{
public:
    // The toolkit's border, drawn from a copy where the port keeps one: all
    // the row labels have the same, and it takes five lines.
    void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override
    {
        const KeptDrawingKey key{std::is_same<Base, wxGridRowHeaderRendererDefault>::value,
                                 static_cast<std::uint32_t>(rect.width),
                                 static_cast<std::uint32_t>(rect.height),
                                 static_cast<std::uint32_t>(grid.GetBorder()),
                                 wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW).GetRGBA(),
                                 wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT).GetRGBA()};
        rect = draw_kept(dc, rect, key, [this, &grid](wxDC& kept, const wxRect& place)
        {
            wxRect inside = place;
            Base::DrawBorder(grid, kept, inside);
            return inside;
        });
    }

    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect,
                   int horizontal, int vertical, int orientation) const override
    {
        const wxSize size = grid.IsEnabled() && orientation == wxHORIZONTAL
                                    && horizontal == wxALIGN_CENTRE && vertical == wxALIGN_CENTRE
                                    && value.find('\n') == wxString::npos
                                ? extent(grid, dc, value)
                                : wxDefaultSize;
        if ( size == wxDefaultSize || size.x > rect.width || size.y > rect.height )
        {
            Base::DrawLabel(grid, dc, value, rect, horizontal, vertical, orientation);
            return;
        }
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        set_text_foreground(dc, grid.GetLabelTextColour());
        set_font(dc, grid.GetLabelFont());
        draw_text_clipped(dc, value, rect.x + (rect.width - size.x) / 2,
                          rect.y + (rect.height - size.y) / 2, rect);
    }

private:
    wxSize extent(const wxGrid& grid, wxDC& dc, const wxString& value) const
    {
        const wxFont font = grid.GetLabelFont();
        if ( font != m_font )
        {
            m_extents.clear();
            m_font = font;
        }
        const auto found = m_extents.find(value);
        if ( found != m_extents.end() )
            return found->second;
        dc.SetFont(font);
        return m_extents.emplace(value, dc.GetTextExtent(value)).first->second;
    }

    mutable wxFont m_font;
    mutable std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> m_extents;
};

// The labels' renderers; the cells' attributes are the table's own.
class LabelRenderers : public wxGridCellAttrProvider
{
public:
    const wxGridRowHeaderRenderer& GetRowHeaderRenderer(int) override { return m_rows; }
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int) override { return m_columns; }

private:
    CentredLabelRenderer<wxGridRowHeaderRendererDefault> m_rows;
    CentredLabelRenderer<wxGridColumnHeaderRendererDefault> m_columns;
};

} // namespace

MapGridTable::MapGridTable(const MapDocument& document)
    : m_document(document)
{
    // The columns are as wide as their widest text, and no cell is empty
    // for a text to run into: a text that might not fit is not measured
    // each time its cell is drawn.
    wxGridCellRenderer* const renderer = new TopLeftTextRenderer;
    for ( int kind = 0; kind <= UNKNOWN_KIND; ++kind )
    {
        m_kind_attrs[kind] = new wxGridCellAttr;
        renderer->IncRef();
        m_kind_attrs[kind]->SetRenderer(renderer);
        m_kind_attrs[kind]->SetBackgroundColour(wxColour(KIND_COLOURS[kind]));
        m_kind_attrs[kind]->SetTextColour(KIND_TEXT_COLOUR);
        m_kind_attrs[kind]->SetOverflow(false);
    }
    for ( const int kind : {MIDI_BUTTON, MIDI_FADER, MIDI_ENCODER, MIDI_SELECTOR, -1} )
        m_kind_names[kind_index(kind)] = wxString::FromUTF8(object_type_name(kind));
    m_mark_attr = new wxGridCellAttr;
    m_mark_attr->SetRenderer(renderer);
    m_mark_attr->SetOverflow(false);
    SetAttrProvider(new LabelRenderers);
}

MapGridTable::~MapGridTable()
{
    for ( wxGridCellAttr* attr : m_kind_attrs )
        attr->DecRef();
    m_mark_attr->DecRef();
}

wxString MapGridTable::shared_mark(int count)
{
    return count < 2 ? wxString(" ") : wxString(L"\u2261");  // "≡"
}

wxString MapGridTable::action_text(const MidiKey& entry)
{
    wxString text = wxString::FromUTF8(entry.action);
    if ( has_unknown_action(entry) )
        text << " " << _("(unknown)");
    return text;
}

wxString MapGridTable::GetValue(int row, int col)
{
    if ( row < 0 || row >= m_document.size() )
        return wxString();
    const MidiKey& entry = m_document.entry(row);
    switch ( col )
    {
        case 0:
            return m_kind_names[kind_index(entry.object_type)];
        case 1:
        {
            const std::string text = std::to_string(entry.octave) + "/" + std::to_string(entry.note);
            return wxString::FromAscii(text.c_str(), text.size());
        }
        case 2:
            return action_text(entry);
        case SHARED_COLUMN:
            return shared_mark(m_document.action_count(row));
    }
    return wxString();
}

std::pair<long long, std::string_view> MapGridTable::text_key(int row, int col) const
{
    const MidiKey& entry = m_document.entry(row);
    switch ( col )
    {
        case 0:
            return {kind_index(entry.object_type), {}};
        case 1:
            return {static_cast<long long>(entry.octave) * 0x100000000LL
                        + static_cast<unsigned>(entry.note),
                    {}};
        case 2:
            // Whether the action is known depends on the kind.
            return {entry.object_type, entry.action};
        case SHARED_COLUMN:
            return {m_document.action_count(row) < 2 ? 0 : 1, {}};
    }
    return {};
}

void MapGridTable::SetValue(int, int, const wxString&)
{
}

wxString MapGridTable::GetColLabelValue(int col)
{
    return col >= 0 && col < COLUMNS ? m_col_labels[col] : wxString();
}

void MapGridTable::SetColLabelValue(int col, const wxString& label)
{
    if ( col >= 0 && col < COLUMNS )
        m_col_labels[col] = label;
}

wxGridCellAttr* MapGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
{
    if ( row < 0 || row >= m_document.size() || col < 0 || col >= COLUMNS )
        return nullptr;
    wxGridCellAttr* const attr = col == SHARED_COLUMN
                                     ? m_mark_attr
                                     : m_kind_attrs[kind_index(m_document.entry(row).object_type)];
    attr->IncRef();
    return attr;
}

void MapGridTable::send(wxGridTableMessage& message)
{
    if ( GetView() )
        GetView()->ProcessTableMessage(message);
}

void MapGridTable::rows_removed(int row, int count)
{
    m_rows -= count;
    wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, row, count);
    send(message);
}

void MapGridTable::rows_inserted(int row, int count)
{
    m_rows += count;
    wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_INSERTED, row, count);
    send(message);
}

void MapGridTable::rows_appended(int count)
{
    m_rows += count;
    wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, count);
    send(message);
}

void MapGridTable::row_rewritten(int row)
{
    // The grid keeps the attributes it last asked for, which may be those
    // of the entry that stood here before.
    if ( wxGrid* const grid = GetView() )
    {
        for ( int col = 0; col < COLUMNS; ++col )
            grid->RefreshAttr(row, col);
    }
}

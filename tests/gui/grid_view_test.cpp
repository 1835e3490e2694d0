#include "gui_test.h"

#include "core/actions.h"
#include "gui/port/accessibility.h"

#include <wx/dcmemory.h>
#include <wx/generic/gridctrl.h>
#include <wx/grid.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The cells' backgrounds of the kinds, then that of a kind the program does
// not know; the last column has the grid's own.
const wxColour KIND_BACKGROUNDS[] = {{255, 255, 255}, {224, 224, 255}, {255, 192, 192},
                                     {255, 160, 160}, {255, 255, 128}};
const wxColour DARK_TEXT(0, 0, 0);

wxColour background_of(int object_type)
{
    return object_type >= 0 && object_type < 4 ? KIND_BACKGROUNDS[object_type] : KIND_BACKGROUNDS[4];
}

// What a screen reader hears of the selected entry: its row's texts, and
// where else its action runs, the first four named.
std::string spoken_name(const MapDocument& document, int row)
{
    const MidiKey& entry = document.entry(row);
    std::string name = grid_text(entry);
    name = name.substr(0, name.size() - 2);  // without the mark column
    for ( std::size_t bar; (bar = name.find('|')) != std::string::npos; )
        name.replace(bar, 1, ", ");
    if ( entry.action.empty() )
        name = name.substr(0, name.size() - 2);
    std::vector<std::string> others;
    for ( int i = 0; i < document.size(); ++i )
    {
        const MidiKey& other = document.entry(i);
        if ( i != row && !entry.action.empty() && other.action == entry.action )
            others.push_back(std::to_string(other.octave) + "/" + std::to_string(other.note));
    }
    for ( std::size_t i = 0; i < others.size() && i < 4; ++i )
        name += (i == 0 ? ", also on " : ", ") + others[i];
    if ( others.size() > 4 )
        name += " and " + std::to_string(others.size() - 4) + " more";
    return name;
}

class GridViewTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        device = midi.add_device("Pads", true);
        frame->activate();
        // A file's map: two buttons of one action, a fader on a button's
        // note that a message kind can put out of order, and an action the
        // catalogue lacks.
        set_document({{0, 5, 0}, {0, 5, 1}, {0, 9, 0}, {2, 3, 0}}, [](MidiKeyList& entries) {
            // Faders as a file's are read: of the fader message kind.
            entries[1]->object_type = MIDI_FADER;
            entries[1]->midi_message = MESSAGE_FADER;
            entries[1]->action = FADER_ACTIONS[2];
            entries[2]->object_type = MIDI_FADER;
            entries[2]->midi_message = MESSAGE_FADER;
            entries[2]->action = "FADER_PLAYBACK_45";
            entries[3]->object_type = MIDI_ENCODER;
            entries[3]->action = "";
        });
    }

    // Every cell shows what the document holds at its row: texts, marks,
    // colours; the grid highlights the selected entry alone and a screen
    // reader hears it. The grid keeps the attributes it last read, so the
    // cell read last before a change is read first after it.
    void expect_grid_shows_document(const std::string& after)
    {
        SCOPED_TRACE(after);
        const MapDocument& document = frame->document();
        wxGrid& grid = *frame->grid;
        ASSERT_EQ(grid.GetNumberRows(), document.size());
        const auto expect_cell = [&](int row, int col)
        {
            const wxColour background = col < MapGridTable::SHARED_COLUMN
                                            ? background_of(document.entry(row).object_type)
                                            : grid.GetDefaultCellBackgroundColour();
            EXPECT_EQ(grid.GetCellBackgroundColour(row, col), background)
                << "row " << row << " column " << col;
            if ( col < MapGridTable::SHARED_COLUMN )
            {
                EXPECT_EQ(grid.GetCellTextColour(row, col), DARK_TEXT) << "row " << row;
            }
        };
        if ( m_read_last.first < document.size() )
            expect_cell(m_read_last.first, m_read_last.second);
        EXPECT_EQ(frame->grid_rows(), grid_texts(document));
        for ( int row = 0; row < document.size(); ++row )
        {
            for ( int col = 0; col < MapGridTable::COLUMNS; ++col )
                expect_cell(row, col);
        }

        const int selected = document.selected_mkey();
        EXPECT_EQ(frame->highlighted_rows(), std::vector<int>{selected});
        EXPECT_EQ(grid.GetGridCursorRow(), selected);
        if ( accessibility::supported() )
        {
            EXPECT_EQ(accessibility::name(*grid.GetGridWindow()).utf8_string(),
                      spoken_name(document, selected));
            EXPECT_EQ(accessibility::description(*grid.GetGridWindow()),
                      wxString::Format("Row %d of %d", selected + 1, document.size()));
        }
        expect_cell(selected, 0);
        m_read_last = {selected, 0};
    }

    // Queues the events and ticks until they have all been read.
    void play(const std::vector<MidiEvent>& events)
    {
        midi.queue(device, events);
        for ( int tick = 0; tick < 100 && midi.queued(device) > 0; ++tick )
            frame->tick();
        EXPECT_EQ(midi.queued(device), 0u);
    }

    int device = 0;
    std::pair<int, int> m_read_last{0, 0};
};

} // namespace

// Each operation of the document, then each undone and redone in turn, is
// shown cell by cell as the document has it, however many rows it moves.
TEST_F(GridViewTest, EveryOperationShowsTheDocument)
{
    MapDocument& document = frame->document();
    const auto row_of = [&document](int channel, int note, int kind)
    {
        const int row = document.get_midi_key(channel, note, kind);
        if ( row < 0 )
        {
            ADD_FAILURE() << "no entry for " << channel << "/" << note << " of kind " << kind;
            return 0;
        }
        return row;
    };
    const struct
    {
        const char* operation;
        std::function<void()> act;
    } steps[] = {
        {"learning a control that sorts last", [&] { play(move(15, 127)); }},
        {"learning a control that sorts first", [&] { play(press(0, 0)); }},
        {"learning one in the middle", [&] { play(press(0, 7)); }},
        {"learning several in one tick",
         [&] { play(press(1, 9) + press(0, 1) + move(0, 6) + press(9, 0)); }},
        {"giving a row the action another has",
         [&] { document.set_action(&document.entry(row_of(0, 9, MESSAGE_FADER)), FADER_ACTIONS[2]); }},
        {"giving the only row of an action another",
         [&] { document.set_action(&document.entry(row_of(0, 5, MESSAGE_FADER)), FADER_ACTIONS[3]); }},
        {"setting a message kind that puts the list out of order",
         [&] {
             frame->click_cell(row_of(0, 5, MESSAGE_PRESS));
             frame->choose_message_kind(MESSAGE_CHANGE);
         }},
        {"sorting the list again", [&] { frame->order_midi_keys(); }},
        {"setting a message kind that puts the list out of order again",
         [&] {
             frame->click_cell(row_of(0, 5, MESSAGE_PRESS));
             frame->choose_message_kind(MESSAGE_PRESS);
         }},
        {"learning into the list out of order", [&] { play(press(3, 3)); }},
        {"deleting the first row",
         [&] {
             frame->click_cell(0);
             frame->click(frame->button_delete);
         }},
        {"deleting the last row",
         [&] {
             frame->click_cell(document.size() - 1);
             frame->click(frame->button_delete);
         }},
        {"deleting a middle row",
         [&] {
             frame->click_cell(document.size() / 2);
             frame->click(frame->button_delete);
         }},
    };

    expect_grid_shows_document("the map replaced");
    for ( const auto& step : steps )
    {
        step.act();
        expect_grid_shows_document(step.operation);
    }
    // Every step the operations made, learning several in a tick as many.
    while ( document.can_undo() )
    {
        const std::string undone = document.undo_name();
        frame->menu(frame->menu_item_undo);
        expect_grid_shows_document("undoing " + undone);
    }
    while ( document.can_redo() )
    {
        const std::string redone = document.redo_name();
        frame->menu(frame->menu_item_redo);
        expect_grid_shows_document("redoing " + redone);
    }
}

// Changes of many rows at once: a session of learning undone and redone
// step by step, a map loaded over a larger one, and a new map.
TEST_F(GridViewTest, ManyRowChangesShowTheDocument)
{
    std::vector<MidiEvent> session;
    for ( int note = 40; note >= 0; note -= 3 )
        session = session + press(note % 16, note) + move(note % 16, note);
    play(session);
    expect_grid_shows_document("a session of learning");

    while ( frame->document().can_undo() )
        frame->menu(frame->menu_item_undo);
    expect_grid_shows_document("the session undone");
    while ( frame->document().can_redo() )
        frame->menu(frame->menu_item_redo);
    expect_grid_shows_document("the session redone");

    set_document({{4, 4, 0}, {1, 1, 4}});
    expect_grid_shows_document("a smaller map loaded");
    frame->document().new_map();
    expect_grid_shows_document("a new map");
}

namespace
{

// What `draw` draws into a rectangle of the size on the background, given in
// the logical coordinates of a DC whose origin is moved, as a scrolled
// window's is; with a margin, what it draws that far around it too.
std::vector<unsigned char> pixels(wxSize size, const std::function<void(wxDC&, wxRect)>& draw,
                                  const wxColour& background = *wxBLUE, int margin = 0)
{
    const wxPoint origin(3, 5);
    const wxSize drawn = size + wxSize(2 * margin, 2 * margin);
    wxBitmap bitmap(drawn, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        dc.SetDeviceOrigin(-origin.x + margin, -origin.y + margin);
        draw(dc, wxRect(origin, size));
    }
    const wxImage image = bitmap.ConvertToImage();
    return std::vector<unsigned char>(image.GetData(), image.GetData() + 3 * drawn.x * drawn.y);
}

// The attributes the grid draws a cell with, its defaults included.
wxGridCellAttrPtr drawn_attr(const wxGrid& grid, int row, int col)
{
    struct Access : wxGrid
    {
        static wxGridCellAttr* attr(const wxGrid& grid, int row, int col)
        {
            wxGridCellAttr* (wxGrid::*get)(int, int) const = &Access::GetCellAttr;
            return (grid.*get)(row, col);
        }
    };
    return wxGridCellAttrPtr(Access::attr(grid, row, col));
}

// Whether the pixels are of more than one colour: a text was drawn, not
// only its background.
bool has_text(const std::vector<unsigned char>& pixels)
{
    for ( std::size_t i = 3; i < pixels.size(); i += 3 )
    {
        if ( !std::equal(&pixels[i], &pixels[i] + 3, &pixels[0]) )
            return true;
    }
    return false;
}

} // namespace

// The cells' renderer draws what the toolkit's own string renderer draws,
// pixel for pixel: for each kind and the mark, selected or not, with a
// column too narrow for its text, and in another font once the same texts
// have been drawn in the first.
TEST_F(GridViewTest, CellsLookAsTheToolkitDrawsThem)
{
    wxGrid& grid = *frame->grid;

    wxObjectDataPtr<wxGridCellRenderer> toolkits(new wxGridCellStringRenderer);
    const wxFont first_font = grid.GetDefaultCellFont();
    const wxFont fonts[] = {first_font, first_font.Larger().Bold(), first_font};
    for ( const bool narrow : {false, true} )
    {
        if ( narrow )
            grid.SetColSize(2, grid.GetColSize(2) / 3);
        for ( const wxFont& font : fonts )
        {
            grid.SetDefaultCellFont(font);
            for ( int row = 0; row < grid.GetNumberRows(); ++row )
            {
                for ( int col = 0; col < MapGridTable::COLUMNS; ++col )
                {
                    for ( const bool selected : {false, true} )
                    {
                        SCOPED_TRACE(testing::Message() << "row " << row << " column " << col
                                                        << (selected ? " selected" : "")
                                                        << (narrow ? " narrowed" : "") << " in "
                                                        << font.GetNativeFontInfoUserDesc());
                        const wxGridCellAttrPtr attr = drawn_attr(grid, row, col);
                        const auto drawn_by = [&](wxGridCellRenderer& renderer)
                        {
                            return pixels({grid.GetColSize(col), grid.GetRowSize(row)},
                                          [&](wxDC& dc, wxRect rect) {
                                              renderer.Draw(grid, *attr, dc, rect, row, col,
                                                            selected);
                                          });
                        };
                        const std::vector<unsigned char> expected = drawn_by(*toolkits);
                        EXPECT_EQ(drawn_by(*attr->GetRendererPtr(&grid, row, col)), expected);
                        if ( col < MapGridTable::SHARED_COLUMN
                             && !grid.GetCellValue(row, col).empty() )
                        {
                            EXPECT_TRUE(has_text(expected));
                        }
                    }
                }
            }
        }
    }
}

// Drawn one after another on the same DC, as the grid draws them, the cells
// still look as the toolkit draws them: each cell's colours and font are
// its own whatever the cell before left on the DC, selected or not, with
// the grid focused or not, and in another font.
TEST_F(GridViewTest, CellsDrawnInTurnLookAsTheToolkitDrawsThem)
{
    wxGrid& grid = *frame->grid;
    ASSERT_GE(grid.GetNumberRows(), 2);

    int width = 0;
    for ( int col = 0; col < MapGridTable::COLUMNS; ++col )
        width += grid.GetColSize(col);
    const int row_height = grid.GetRowSize(0);
    // Rows in their order, then the other way round, each selected and not;
    // every cell in its place on a strip.
    std::vector<std::pair<int, bool>> turns;
    for ( int row = 0; row < grid.GetNumberRows(); ++row )
        turns.emplace_back(row, row % 2 == 0);
    for ( int row = grid.GetNumberRows() - 1; row >= 0; --row )
        turns.emplace_back(row, row % 2 != 0);
    const wxSize size(width, row_height * static_cast<int>(turns.size()));

    const wxFont first_font = grid.GetDefaultCellFont();
    for ( const wxFont& font : {first_font, first_font.Larger().Bold()} )
    {
        grid.SetDefaultCellFont(font);
        for ( const bool focused : {false, true} )
        {
            if ( focused )
            {
                grid.GetGridWindow()->SetFocus();
                wxYield();
            }
            SCOPED_TRACE(testing::Message() << font.GetNativeFontInfoUserDesc()
                                            << (grid.HasFocus() ? ", focused" : ""));
            const auto drawn = [&](bool toolkits)
            {
                wxObjectDataPtr<wxGridCellRenderer> toolkit(new wxGridCellStringRenderer);
                return pixels(size, [&](wxDC& dc, wxRect strip)
                {
                    for ( std::size_t turn = 0; turn < turns.size(); ++turn )
                    {
                        const auto [row, selected] = turns[turn];
                        wxRect rect(strip.x, strip.y + static_cast<int>(turn) * row_height, 0,
                                    row_height);
                        for ( int col = 0; col < MapGridTable::COLUMNS; ++col )
                        {
                            rect.width = grid.GetColSize(col);
                            const wxGridCellAttrPtr attr = drawn_attr(grid, row, col);
                            wxGridCellRenderer& renderer =
                                toolkits ? *toolkit : *attr->GetRendererPtr(&grid, row, col);
                            renderer.Draw(grid, *attr, dc, rect, row, col, selected);
                            rect.x += rect.width;
                        }
                    }
                });
            };
            const std::vector<unsigned char> expected = drawn(true);
            EXPECT_TRUE(has_text(expected));
            EXPECT_TRUE(drawn(false) == expected);
        }
    }
}

// The row and column labels are drawn as the toolkit's own renderers draw
// them, a label too wide for its place included, on their own background
// and another, with the pixels their borders draw beyond their places.
TEST_F(GridViewTest, LabelsLookAsTheToolkitDrawsThem)
{
    wxGrid& grid = *frame->grid;
    wxGridCellAttrProvider& renderers = *grid.GetTable()->GetAttrProvider();
    const wxGridRowHeaderRendererDefault toolkits_row;
    const wxGridColumnHeaderRendererDefault toolkits_column;
    // A label drawn as the grid draws it, in a place of the size.
    const auto label = [&grid](const wxGridHeaderLabelsRenderer& renderer, const wxString& text,
                               wxSize size, bool row, const wxColour& background)
    {
        return pixels(size, [&](wxDC& dc, wxRect rect)
        {
            renderer.DrawBorder(grid, dc, rect);
            int horizontal = 0;
            int vertical = 0;
            if ( row )
                grid.GetRowLabelAlignment(&horizontal, &vertical);
            else
                grid.GetColLabelAlignment(&horizontal, &vertical);
            renderer.DrawLabel(grid, dc, text, rect, horizontal, vertical, wxHORIZONTAL);
        }, background, 2);
    };

    const wxSize row_label(grid.GetRowLabelSize(), grid.GetRowSize(0));
    const struct
    {
        const char* label;
        wxString text;
        wxSize size;
        bool row;
    } cases[] = {
        {"first row", grid.GetRowLabelValue(0), row_label, true},
        {"last row", grid.GetRowLabelValue(grid.GetNumberRows() - 1), row_label, true},
        {"row in a narrow place", "4096", {8, row_label.y}, true},
        {"column", grid.GetColLabelValue(2), {grid.GetColSize(2), grid.GetColLabelSize()}, false},
        {"blank column", grid.GetColLabelValue(3), {grid.GetColSize(3), grid.GetColLabelSize()},
         false},
    };
    for ( const wxColour& background : {grid.GetLabelBackgroundColour(), *wxBLUE} )
    {
        for ( const auto& c : cases )
        {
            SCOPED_TRACE(testing::Message() << c.label << " on " << background.GetAsString());
            const std::vector<unsigned char> expected =
                label(c.row ? static_cast<const wxGridHeaderLabelsRenderer&>(toolkits_row)
                            : toolkits_column,
                      c.text, c.size, c.row, background);
            // Twice: a label measured once, or a border kept once, is drawn
            // from what was kept.
            for ( int time = 0; time < 2; ++time )
            {
                EXPECT_EQ(label(c.row ? static_cast<const wxGridHeaderLabelsRenderer&>(
                                            renderers.GetRowHeaderRenderer(0))
                                      : renderers.GetColumnHeaderRenderer(0),
                                c.text, c.size, c.row, background),
                          expected);
            }
            if ( c.text.Strip(wxString::both) != "" )
            {
                EXPECT_TRUE(has_text(expected));
            }
        }
    }
}

// The columns' widths follow the cells' font: texts measured in the old one
// are measured again when a map is loaded in the new one.
TEST_F(GridViewTest, ColumnsWidenWithTheCellsFont)
{
    wxGrid& grid = *frame->grid;
    const auto widths = [&grid]
    {
        std::vector<int> sizes;
        for ( int col = 0; col < MapGridTable::SHARED_COLUMN; ++col )
            sizes.push_back(grid.GetColSize(col));
        return sizes;
    };
    const auto load = [this]
    {
        set_document({{0, 5, 0}, {12, 127, 4}}, [](MidiKeyList& entries)
                     { entries[1]->action = "BUTTON_EXECUTOR_LINE_01"; });
    };
    load();
    const std::vector<int> before = widths();

    wxFont font = grid.GetDefaultCellFont();
    font.SetPointSize(3 * font.GetPointSize());
    grid.SetDefaultCellFont(font);
    load();
    const std::vector<int> after = widths();
    for ( int col = 0; col < MapGridTable::SHARED_COLUMN; ++col )
        EXPECT_GT(after[col], before[col]) << "column " << col;
}

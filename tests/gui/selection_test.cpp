#include "gui_test.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// A shown window of five buttons with notes 1 to 5, driven by real input.
class SelectionTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame->activate();
    }

    void set_notes(int count)
    {
        std::vector<std::array<int, 3>> document;
        for ( int note = 1; note <= count; ++note )
            document.push_back({0, note, 0});
        set_document(document);
    }

    // Exactly one highlighted row, the selected entry's, with the cursor on
    // it and the key panel showing it.
    void expect_only_selected(int row) const
    {
        EXPECT_EQ(frame->highlighted_rows(), std::vector<int>({row}));
        EXPECT_EQ(frame->document().selected_mkey(), row);
        EXPECT_EQ(frame->grid->GetGridCursorRow(), row);
        ASSERT_LT(row, static_cast<int>(frame->document().midi_keys().size()));
        EXPECT_EQ(frame->note_text->GetLabel(), std::to_string(frame->document().midi_keys()[row]->note));
    }

    void click_cell(int row, int modifiers = wxMOD_NONE)
    {
        input.click(frame->grid->GetGridWindow(), frame->cell_point(row, 1), modifiers);
    }

    void click_label(int row, int modifiers = wxMOD_NONE)
    {
        input.click(frame->grid->GetGridRowLabelWindow(), frame->row_label_point(row), modifiers);
    }

    void keys(std::initializer_list<std::pair<int, int>> presses)
    {
        input.hover(frame->grid->GetGridWindow(), frame->cell_point(0, 3));
        frame->grid->SetFocus();
        process_pending_events();
        for ( const auto& press : presses )
            input.key(press.first, press.second);
    }

    RealInput input;
};

} // namespace

// Dragging, Shift and Ctrl select several rows as the grid does; the key
// panel shows the row of the grid's cursor and says how many are selected.
TEST_F(SelectionTest, EveryWayOfSelectingHighlightsItsRowsAndShowsTheCursorsRow)
{
    const struct
    {
        const char* name;
        std::function<void()> act;
        std::vector<int> highlighted;  // starting from row 1
        int cursor;
    } cases[] = {
        {"click on a cell", [this] { click_cell(3); }, {3}, 3},
        {"drag over cells",
         [this] {
             input.drag(frame->grid->GetGridWindow(), frame->cell_point(1, 1),
                          frame->cell_point(4, 2));
         },
         {1, 2, 3, 4}, 1},
        {"drag upwards over cells",
         [this] {
             input.drag(frame->grid->GetGridWindow(), frame->cell_point(3, 1),
                          frame->cell_point(0, 1));
         },
         {0, 1, 2, 3}, 3},
        {"click on a row label", [this] { click_label(2); }, {2}, 2},
        {"drag over row labels",
         [this] {
             input.drag(frame->grid->GetGridRowLabelWindow(), frame->row_label_point(2),
                          frame->row_label_point(4));
         },
         {2, 3, 4}, 2},
        // Shift extends from the cursor, which stays.
        {"Shift+click on a cell", [this] { click_cell(3, wxMOD_SHIFT); }, {1, 2, 3}, 1},
        // Ctrl adds the row and moves the cursor to it.
        {"Ctrl+click on a cell", [this] { click_cell(4, wxMOD_CONTROL); }, {1, 4}, 4},
        // In another column: a second click where the first was would be a
        // double click to GTK, but not to Windows.
        {"Ctrl+click on the selected row",
         [this] {
             input.click(frame->grid->GetGridWindow(), frame->cell_point(1, 2), wxMOD_CONTROL);
         },
         {}, 1},
        {"Shift+click on a row label",
         [this] { click_label(4, wxMOD_SHIFT); }, {1, 2, 3, 4}, 1},
        {"Ctrl+click on a row label",
         [this] { click_label(3, wxMOD_CONTROL); }, {1, 3}, 3},
        // Nothing highlighted: the commands act on the cursor's row.
        {"Ctrl+click on the selected row's label",
         [this] { click_label(1, wxMOD_CONTROL); }, {}, 1},
        {"Shift+Down twice",
         [this] { keys({{WXK_DOWN, wxMOD_SHIFT}, {WXK_DOWN, wxMOD_SHIFT}}); },
         {1, 2, 3}, 1},
        {"Shift+Up", [this] { keys({{WXK_UP, wxMOD_SHIFT}}); }, {0, 1}, 1},
        {"Shift+Page Down", [this] { keys({{WXK_PAGEDOWN, wxMOD_SHIFT}}); }, {1, 2, 3, 4}, 1},
        {"Ctrl+A", [this] { keys({{'A', wxMOD_CONTROL}}); }, {0, 1, 2, 3, 4}, 1},
        {"Shift+Space", [this] { keys({{WXK_SPACE, wxMOD_SHIFT}}); }, {1}, 1},
        {"Down, Down, Up", [this] { keys({{WXK_DOWN, 0}, {WXK_DOWN, 0}, {WXK_UP, 0}}); },
         {2}, 2},
        {"Ctrl+Down", [this] { keys({{WXK_DOWN, wxMOD_CONTROL}}); }, {4}, 4},
    };

    set_notes(5);
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        click_cell(1);
        expect_only_selected(1);
        EXPECT_EQ(frame->selected_count_text->GetLabel(), "");

        c.act();
        process_pending_events();

        EXPECT_EQ(frame->highlighted_rows(), c.highlighted);
        EXPECT_EQ(frame->document().selected_mkey(), c.cursor);
        EXPECT_EQ(frame->grid->GetGridCursorRow(), c.cursor);
        EXPECT_EQ(frame->note_text->GetLabel(), std::to_string(c.cursor + 1));
        const std::vector<int> acted_on = c.highlighted.empty() ? std::vector<int>{c.cursor}
                                                                : c.highlighted;
        EXPECT_EQ(frame->selected_rows(), acted_on);
        EXPECT_EQ(frame->selected_count_text->GetLabel(),
                  c.highlighted.size() > 1 ? std::to_string(c.highlighted.size()) + " selected"
                                           : "");
    }
}

TEST_F(SelectionTest, CursorFollowsSelectionsMadeByTheProgram)
{
    set_notes(5);
    click_cell(4);

    // Key simulation and learning select an entry that exists...
    frame->new_midi_key_used(0, 2, MESSAGE_PRESS);
    expect_only_selected(1);
    keys({{WXK_DOWN, 0}});
    expect_only_selected(2);

    // ...or insert one above the cursor, which moves the other rows down.
    frame->new_midi_key_used(0, 0, MESSAGE_PRESS);
    expect_only_selected(0);
    keys({{WXK_DOWN, 0}});
    expect_only_selected(1);
    EXPECT_EQ(frame->note_text->GetLabel(), "1");

    // A rebuild selects the first entry, cursor included.
    click_cell(3);
    set_notes(4);
    expect_only_selected(0);
    keys({{WXK_DOWN, 0}});
    expect_only_selected(1);
}

TEST_F(SelectionTest, DeleteKeepsTheViewAndTheCursorOnTheSelection)
{
    // More rows than the window shows, so that the grid can scroll.
    set_notes(60);
    frame->grid->MakeCellVisible(59, 0);
    click_cell(59);
    frame->new_midi_key_used(0, 3, MESSAGE_PRESS);
    expect_only_selected(2);
    ASSERT_TRUE(frame->grid->IsVisible(2, 0, false));
    const wxPoint view = frame->grid->GetViewStart();

    frame->click(frame->button_delete);

    expect_only_selected(2);
    EXPECT_EQ(frame->note_text->GetLabel(), "4");
    EXPECT_EQ(frame->grid->GetViewStart(), view);
    EXPECT_TRUE(frame->grid->IsVisible(2, 0, false));
    keys({{WXK_DOWN, 0}});
    expect_only_selected(3);
    EXPECT_EQ(frame->note_text->GetLabel(), "5");

    // Deleting the last row selects the new last one.
    frame->grid->MakeCellVisible(58, 0);
    click_cell(58);
    frame->click(frame->button_delete);
    expect_only_selected(57);
    keys({{WXK_UP, 0}});
    expect_only_selected(56);
}

TEST_F(SelectionTest, LongActionIsCutShortWithoutWideningTheWindow)
{
    set_notes(2);
    frame->SetSize(wxSize(812, 350));
    frame->Layout();
    process_pending_events();
    // What the window's contents need, computed afresh.
    const wxSize content_size = frame->GetSizer()->GetMinSize();

    const std::string longest = "FADER_PLAYBACK_-2147483648";
    set_document({{0, 1, 0}, {0, 2, MESSAGE_FADER}},
                 [&](MidiKeyList& entries) { entries[1]->action = longest; });
    click_cell(1);
    process_pending_events();

    EXPECT_EQ(frame->action_text->GetLabel(), longest);
    EXPECT_EQ(frame->action_text->GetToolTipText(), longest);
    EXPECT_EQ(frame->GetMinSize(), wxSize(800, 350));
    EXPECT_EQ(frame->GetSizer()->GetMinSize(), content_size);
    EXPECT_EQ(frame->GetSize(), wxSize(812, 350));
    // "SetAction" stays whole inside the window, down to its smallest width.
    for ( const int width : {812, 800} )
    {
        frame->SetSize(wxSize(width, 350));
        frame->Layout();
        process_pending_events();
        const wxRect button = frame->button_set_action->GetScreenRect();
        const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        EXPECT_TRUE(client.Contains(button))
            << width << ": " << button.GetRight() << " > " << client.GetRight();
    }

    // A short name is shown whole, and so is its tooltip.
    click_cell(0);
    EXPECT_EQ(frame->action_text->GetLabel(), "BUTTON_DBO");
    EXPECT_EQ(frame->action_text->GetToolTipText(), "BUTTON_DBO");
}

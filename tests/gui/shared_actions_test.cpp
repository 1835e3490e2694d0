/*
 * Checks how the main window shows that several controls run the same action: a mark in the grid's
 * last column, a line in the key panel, and the grid's name as a screen reader gets it. marks()
 * reads the column for the whole grid, while expect_shared_with() reads the two texts that
 * describe the selected row. The tests load or change a map, then compare these with values
 * written out by hand. What a step leaves selected is therefore part of what it tests, and a
 * change that moves the selection alters the expected text too.
 */
#include "gui_test.h"

#include "gui/port/accessibility.h"

#include <string>
#include <vector>

namespace
{

// The last column's mark of an entry whose action another entry runs too.
const std::string SHARED = "\xe2\x89\xa1";

class SharedActionsTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The window comes from the base class's SetUp, so it can be activated only after that
        // call.
        frame->activate();
    }

    // One string for each row, from the top. An unshared row holds a single space, not an empty
    // string, and expected values must say so.
    std::vector<std::string> marks() const
    {
        std::vector<std::string> column;
        for ( int row = 0; row < frame->grid->GetNumberRows(); ++row )
            column.push_back(frame->grid->GetCellValue(row, 3).utf8_string());
        return column;
    }

    // The key panel's line and what a screen reader hears of the selected row.
    void expect_shared_with(const std::string& rows) const
    {
        const std::string also = rows.empty() ? "" : "Also on " + rows;
        EXPECT_EQ(frame->shared_action_text->GetLabelText().utf8_string(), also);
        if ( accessibility::supported() )
        {
            const std::string name = accessibility::name(*frame->grid->GetGridWindow()).utf8_string();
            const std::string suffix = rows.empty() ? "" : ", also on " + rows;
            EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix) << name;
            // With nothing shared the suffix is empty and the comparison above holds for whatever
            // name there is, so this search is what proves the absence. Otherwise the first "also
            // on" must start two characters into the suffix, after its comma and space, which
            // rules out an earlier mention.
            EXPECT_EQ(name.find("also on"), rows.empty() ? std::string::npos : name.size() - suffix.size() + 2)
                << name;
        }
    }

    MapDocument& document() { return frame->document(); }
};

} // namespace

TEST_F(SharedActionsTest, LoadedMapShowsWhichActionsStandOnSeveralRows)
{
    set_document({{0, 36, 0}, {0, 37, 0}, {0, 40, 0}, {0, 41, MESSAGE_FADER}, {0, 42, 0},
                  {1, 5, 0}},
                 [](MidiKeyList& entries) {
                     // Given by position: 0/36, 0/37 and 1/5 share an action across two channels,
                     // and 0/40 is alone with its own. Both 0/41 and 0/42 are empty, because two
                     // equal empty strings must not count as a match.
                     const char* const actions[] = {"BUTTON_GO1", "BUTTON_GO1", "BUTTON_GO2",
                                                    "", "", "BUTTON_GO1"};
                     for ( int i = 0; i < 6; ++i )
                         entries[i]->action = actions[i];
                 });

    // Entries without an action share nothing.
    EXPECT_EQ(marks(), std::vector<std::string>({SHARED, SHARED, " ", " ", " ", SHARED}));
    EXPECT_EQ(frame->grid_rows(), grid_texts(document()));
    // Nothing has been clicked yet, so this is 0/36, which is left out of its own list.
    expect_shared_with("0/37, 1/5");
    frame->click_cell(2);
    expect_shared_with("");
    frame->click_cell(5);
    expect_shared_with("0/36, 0/37");
    frame->click_cell(3);
    expect_shared_with("");
}

TEST_F(SharedActionsTest, MarksFollowLearningActionsAndDeletion)
{
    // One window goes through all the steps, so each expectation builds on the steps before it and
    // none can be moved alone. Rows are ordered by channel and note: once the faders are learned
    // they are 0/0, 0/7, 0/8, 0/9, 0/36, which makes entry(3) 0/9 and entry(1) 0/7.
    const struct
    {
        const char* step;
        std::function<void()> act;
        std::vector<std::string> marks;
        std::string shared;  // with the selected entry
    } steps[] = {
        {"a new map", [] {}, {" "}, ""},
        // Every learned button starts with the default entry's action.
        {"a button learned", [&] { frame->new_midi_key_used(0, 36, MESSAGE_PRESS); },
         {SHARED, SHARED}, "0/0"},
        {"a fader learned", [&] { frame->new_midi_key_used(0, 7, MESSAGE_FADER); },
         {SHARED, " ", SHARED}, ""},
        {"a second fader", [&] { frame->new_midi_key_used(0, 8, MESSAGE_FADER); },
         {SHARED, SHARED, SHARED, SHARED}, "0/7"},
        {"a fader moved during a tick",
         [&] {
             midi.add_device("Pads", true);
             frame->menu(frame->menu_item_refresh_midi);
             // Two moves of one control within a tick add a single entry: four marks become five.
             midi.queue(0, {control_change(0, 9, 1), control_change(0, 9, 2)});
             frame->tick();
         },
         {SHARED, SHARED, SHARED, SHARED, SHARED}, "0/7, 0/8"},
        {"the selected entry given an action of its own",
         [&] { document().set_action(&document().entry(3), "FADER_PLAYBACK_1"); },
         {SHARED, SHARED, SHARED, " ", SHARED}, ""},
        {"another entry given the selected entry's action",
         [&] { document().set_action(&document().entry(1), "FADER_PLAYBACK_1"); },
         {SHARED, SHARED, " ", SHARED, SHARED}, "0/7"},
        {"that one deleted",
         [&] {
             // Without 0/7, 0/9 is the only entry left with FADER_PLAYBACK_1 and 0/8 the only one
             // with the action the faders were learned with, so neither is marked.
             frame->select_grid_row(1);
             frame->click(frame->button_delete);
         },
         {SHARED, " ", " ", SHARED}, ""},
    };
    for ( const auto& s : steps )
    {
        SCOPED_TRACE(s.step);
        s.act();
        // The whole column is compared because changing one entry can alter another's mark: giving
        // 0/7 the action of 0/9 marks 0/9 again and clears 0/8.
        EXPECT_EQ(marks(), s.marks);
        EXPECT_EQ(frame->grid_rows(), grid_texts(document()));
        expect_shared_with(s.shared);
    }
}

TEST_F(SharedActionsTest, ALongListIsCounted)
{
    set_document({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {0, 6, 0}, {0, 7, 0}});
    EXPECT_EQ(marks(), std::vector<std::string>(7, SHARED));
    // Six entries share with the selected 0/1: four are named and 6 - 4 = 2 are counted.
    expect_shared_with("0/2, 0/3, 0/4, 0/5 and 2 more");
    // The whole list, however the line cuts it short.
    EXPECT_EQ(frame->shared_action_text->GetToolTipText(), "Also on 0/2, 0/3, 0/4, 0/5 and 2 more");
}

// The last column's label is blank, so as to keep the column as narrow as
// its marks; the mouse over it, and a screen reader on the labels, learn its
// name. The other labels have no tooltip.
TEST_F(SharedActionsTest, TheLastColumnIsNamedForTheMouseAndForScreenReaders)
{
    wxWindow* const labels = frame->grid->GetGridColLabelWindow();
    const struct
    {
        int col;
        const char* tip;
    } cases[] = {
        {3, "Shared: \xe2\x89\xa1 marks an action that another control runs too"},
        {0, ""},
        {2, ""},
        {3, "Shared: \xe2\x89\xa1 marks an action that another control runs too"},
    };
    // The order matters: column 3 comes first and last, so a tooltip that stays on over the other
    // labels, or does not come back, is caught.
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.col);
        const wxRect cell = frame->grid->CellToRect(0, c.col);
        // Only x is taken from the cell, moved by the grid's scrolling; y comes from the label's
        // height, as the event goes to the label window.
        const wxPoint at = frame->grid->CalcScrolledPosition(
            wxPoint(cell.GetX() + cell.GetWidth() / 2, 0));
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(wxPoint(at.x, frame->grid->GetColLabelSize() / 2));
        motion.SetEventObject(labels);
        labels->ProcessWindowEvent(motion);
        EXPECT_EQ(labels->GetToolTipText().utf8_string(), c.tip);
    }
    if ( accessibility::supported() )
    {
        EXPECT_EQ(accessibility::name(*labels), "Columns: Type, Note, Action to execute, Shared");
    }
}

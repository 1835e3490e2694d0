/*
 * Checks the operations that act on many rows of a MapDocument at once: filling a series of
 * actions, setting one action and deleting. Each case builds the same six-entry map, attaches a
 * MirrorView, calls the operation and compares actions or keys, the counts in the result and the
 * name of the undo step. The view must be attached after the map is set up, because its list of
 * changes is then only that of the operation. The map's text is taken beforehand, so that a single
 * undo can be shown to bring it back whole.
 */
#include "core/map_document.h"
#include "core/map_writer.h"
#include "support/mirror_view.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Buttons 0/36 to 0/39 with a fader among them and one past them:
//   0 0/36 button, 1 0/37 button, 2 0/38 fader, 3 0/39 button, 4 0/40 button, 5 0/41 fader
void mixed_map(MapDocument& document)
{
    MidiKeyList entries;
    for ( int note = 36; note <= 41; ++note )
        entries.push_back(new_mkey(0, note, note == 38 || note == 41 ? MESSAGE_FADER : MESSAGE_PRESS));
    // Row 1 gets an action that no other row has. The rest keep the defaults, BUTTON_DBO and
    // FADER_MASTER, so a row that was passed over can be told from one that was given something.
    entries[1]->action = "BUTTON_REC";
    // The document takes over the entries. A replaced map starts without undo steps, so the step
    // found later is the one under test.
    document.replace(std::move(entries), "");
}

// The actions in map order, one per row, so that a case can list all six and also catch a change
// to a row it did not ask for.
std::vector<std::string> actions(const MapDocument& document)
{
    std::vector<std::string> list;
    for ( const auto& entry : document.midi_keys() )
        list.push_back(entry->action);
    return list;
}

} // namespace

TEST(ManyRows, FillGivesTheSeriesToRowsOfItsKindInMapOrder)
{
    // `filled` counts the rows that were given an action, also one that had it already;
    // `other_kind` the rows of the other kind; `left` those for which the series had nothing more,
    // with `stopped_row` the first of them or -1. From BUTTON_GO29, rows 0 and 1 take 29 and 30,
    // so 2 are left and the stop is at row 3.
    const struct
    {
        const char* first;
        std::vector<int> rows;
        std::vector<std::string> actions;
        int filled;
        int other_kind;
        int left;
        int stopped_row;
        const char* step;
    } cases[] = {
        // Rows as selected, in any order: the map's order counts.
        {"BUTTON_GO1", {5, 4, 3, 2, 1, 0},
         {"BUTTON_GO1", "BUTTON_GO2", "FADER_MASTER", "BUTTON_GO3", "BUTTON_GO4", "FADER_MASTER"},
         4, 2, 0, -1, "Fill BUTTON_GO1–BUTTON_GO4"},
        {"FADER_PLAYBACK_7", {0, 1, 2, 3, 4, 5},
         {"BUTTON_DBO", "BUTTON_REC", "FADER_PLAYBACK_7", "BUTTON_DBO", "BUTTON_DBO",
          "FADER_PLAYBACK_8"},
         2, 4, 0, -1, "Fill FADER_PLAYBACK_7–FADER_PLAYBACK_8"},
        // The series ends before the rows do: the rest keep their actions.
        {"BUTTON_GO29", {0, 1, 3, 4},
         {"BUTTON_GO29", "BUTTON_GO30", "FADER_MASTER", "BUTTON_DBO", "BUTTON_DBO",
          "FADER_MASTER"},
         2, 0, 2, 3, "Fill BUTTON_GO29–BUTTON_GO30"},
        {"BUTTON_EXECUTOR_03_06", {1, 4},
         {"BUTTON_DBO", "BUTTON_EXECUTOR_03_06", "FADER_MASTER", "BUTTON_DBO",
          "BUTTON_EXECUTOR_04_01", "FADER_MASTER"},
         2, 0, 0, -1, "Fill BUTTON_EXECUTOR_03_06–BUTTON_EXECUTOR_04_01"},
        // One row, and the one it gives is the one it had: nothing to undo.
        {"BUTTON_REC", {1},
         {"BUTTON_DBO", "BUTTON_REC", "FADER_MASTER", "BUTTON_DBO", "BUTTON_DBO", "FADER_MASTER"},
         1, 0, 0, -1, ""},
        // No row of the kind.
        {"FADER_PLAYBACK_1", {0, 1},
         {"BUTTON_DBO", "BUTTON_REC", "FADER_MASTER", "BUTTON_DBO", "BUTTON_DBO", "FADER_MASTER"},
         0, 2, 0, -1, ""},
        // Rows that are no entries are passed over.
        {"BUTTON_GO1", {-1, 3, 3, 99},
         {"BUTTON_DBO", "BUTTON_REC", "FADER_MASTER", "BUTTON_GO1", "BUTTON_DBO", "FADER_MASTER"},
         1, 0, 0, -1, "Fill BUTTON_GO1"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.first);
        MapDocument document;
        mixed_map(document);
        // A row other than the first is selected, so that a fill which moved or reset the
        // selection would be noticed below.
        document.select(2);
        const std::string before = create_xml(document.midi_keys());
        // Created after the selection is made, so the count of changes below starts from zero.
        MirrorView view(document);

        const FillResult result = document.fill_series(c.rows, c.first);
        EXPECT_EQ(actions(document), c.actions);
        EXPECT_EQ(result.filled, c.filled);
        EXPECT_EQ(result.other_kind, c.other_kind);
        EXPECT_EQ(result.left, c.left);
        EXPECT_EQ(result.stopped_row, c.stopped_row);
        EXPECT_EQ(document.undo_name(), c.step);
        EXPECT_EQ(document.selected_mkey(), 2);
        // Two kinds of case end without a step: no row of the right kind, and a row that already
        // had its action. There the view must not be told of a change either.
        if ( document.can_undo() )
        {
            EXPECT_EQ(view.changes.size(), 1u) << "one change, told once";
            ASSERT_TRUE(document.undo());
            EXPECT_EQ(create_xml(document.midi_keys()), before);
            // One undo was enough, so the rows were changed as one step and not one step per row.
            EXPECT_FALSE(document.can_undo());
        }
        else
        {
            EXPECT_TRUE(view.changes.empty());
        }
    }
}

TEST(ManyRows, SetActionGivesTheActionToRowsOfItsKind)
{
    // Lives across all cases and is looked at once after the loop, so a message box from any of
    // them would be found.
    RecordingNotifier refused;
    // `done` counts the rows that have the action afterwards, while the step is named after those
    // that changed: with BUTTON_REC on rows 0 and 1, row 1 had it already, so 2 are done but the
    // name is "Set Action 0/36". An action that the catalogue lacks puts each row asked for into
    // `other_kind`.
    const struct
    {
        const char* action;
        std::vector<int> rows;
        std::vector<std::string> actions;
        int done;
        int other_kind;
        const char* step;
    } cases[] = {
        {"BUTTON_GO7", {0, 1, 2, 3},
         {"BUTTON_GO7", "BUTTON_GO7", "FADER_MASTER", "BUTTON_GO7", "BUTTON_DBO", "FADER_MASTER"},
         3, 1, "Set Action on 3 entries"},
        {"FADER_PLAYBACK_2", {2, 5, 4},
         {"BUTTON_DBO", "BUTTON_REC", "FADER_PLAYBACK_2", "BUTTON_DBO", "BUTTON_DBO",
          "FADER_PLAYBACK_2"},
         2, 1, "Set Action on 2 entries"},
        // The one that had it counts, and only the other changes.
        {"BUTTON_REC", {0, 1},
         {"BUTTON_REC", "BUTTON_REC", "FADER_MASTER", "BUTTON_DBO", "BUTTON_DBO", "FADER_MASTER"},
         2, 0, "Set Action 0/36"},
        // Not a catalogue action: nothing is given, and no box is shown.
        {"BUTTON_GO31", {0, 1},
         {"BUTTON_DBO", "BUTTON_REC", "FADER_MASTER", "BUTTON_DBO", "BUTTON_DBO", "FADER_MASTER"},
         0, 2, ""},
        {"ENCODER1", {0, 2},
         {"BUTTON_DBO", "BUTTON_REC", "FADER_MASTER", "BUTTON_DBO", "BUTTON_DBO", "FADER_MASTER"},
         0, 2, ""},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.action);
        MapDocument document;
        mixed_map(document);
        const std::string before = create_xml(document.midi_keys());
        MirrorView view(document);

        const RowsResult result = document.set_action_rows(c.rows, c.action);
        EXPECT_EQ(actions(document), c.actions);
        EXPECT_EQ(result.done, c.done);
        EXPECT_EQ(result.other_kind, c.other_kind);
        EXPECT_EQ(document.undo_name(), c.step);
        if ( document.can_undo() )
        {
            ASSERT_TRUE(document.undo());
            EXPECT_EQ(create_xml(document.midi_keys()), before);
        }
    }
    EXPECT_TRUE(refused.messages.empty());
}

TEST(ManyRows, DeleteRemovesTheRowsAsOneStep)
{
    // After a delete the selection goes to the row now standing where the first deleted one was:
    // without rows 1, 2 and 4 that is row 1, entry 0/39. When nothing stands there it is the last
    // row. If all rows are asked for, the selected entry is kept, or the first when the selection
    // names no entry.
    const struct
    {
        std::vector<int> rows;
        int selected;
        std::vector<std::string> left;
        int selected_after;
        const char* step;
    } cases[] = {
        {{4, 1, 2}, 0, {"0/36", "0/39", "0/41"}, 1, "Delete 3 entries"},
        // The last rows: the new last row is selected.
        {{4, 5}, 5, {"0/36", "0/37", "0/38", "0/39"}, 3, "Delete 2 entries"},
        {{3}, 0, {"0/36", "0/37", "0/38", "0/40", "0/41"}, 3, "Delete 0/39"},
        // Never the last entry: the selected one stays.
        {{0, 1, 2, 3, 4, 5}, 3, {"0/39"}, 0, "Delete 5 entries"},
        {{5, 4, 3, 2, 1, 0, 7}, 9, {"0/36"}, 0, "Delete 5 entries"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.step);
        MapDocument document;
        mixed_map(document);
        document.select(c.selected);
        const std::string before = create_xml(document.midi_keys());
        // Read back from the document rather than taken from the table, since one case asks for
        // row 9 of a map with six rows.
        const int selected_before = document.selected_mkey();
        MirrorView view(document);

        document.delete_rows(c.rows);
        std::vector<std::string> left;
        for ( const auto& entry : document.midi_keys() )
            left.push_back(key_text(*entry));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(document.selected_mkey(), c.selected_after);
        EXPECT_EQ(document.undo_name(), c.step);
        ASSERT_EQ(view.changes.size(), 1u);
        // Expected in every case, also where the selected row number would be the same as before,
        // because the entry behind that number may be another.
        EXPECT_TRUE(view.changes[0].selection_changed);

        ASSERT_TRUE(document.undo());
        EXPECT_EQ(create_xml(document.midi_keys()), before);
        EXPECT_EQ(document.selected_mkey(), selected_before);
        ASSERT_TRUE(document.redo());
        // Redo is checked by the number of entries only; which ones were left was compared after
        // the delete itself.
        EXPECT_EQ(document.size(), static_cast<int>(c.left.size()));
    }
}

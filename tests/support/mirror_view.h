/*
 * Replays the document's change reports on a list of row texts of its own. It fills that list from
 * the map before it starts listening, then applies each report to it and compares it with a fresh
 * reading. A report that leaves out a row, or gives a wrong index, thus shows up as a difference
 * or a failed bound check.
 */
#pragma once

#include "core/map_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A view that keeps its rows only from what the document reports, as the
// grid does, and checks after every change that they show the map.
class MirrorView : public MapDocumentListener
{
public:
    explicit MirrorView(MapDocument& document) : m_document(document)
    {
        m_rows = rows_of(document);
        m_document.add_listener(*this);
    }
    ~MirrorView() { m_document.remove_listener(*this); }
    MirrorView(const MirrorView&) = delete;
    MirrorView& operator=(const MirrorView&) = delete;

    static std::string row_text(const MidiKey& entry)
    {
        return key_text(entry) + " " + entry.action;
    }

    static std::vector<std::string> rows_of(const MapDocument& document)
    {
        std::vector<std::string> rows;
        for ( const auto& entry : document.midi_keys() )
            rows.push_back(row_text(*entry));
        return rows;
    }

    void map_changed(const MapChange& change) override
    {
        changes.push_back(change);
        if ( change.replaced )
        {
            m_rows = rows_of(m_document);
            return;
        }
        // Each index counts in the list as the erasures before it left it: from rows a, b, c, the
        // order 2, 0 leaves b, while 0, 2 fails the bound check at its second step.
        for ( const int row : change.removed )
        {
            ASSERT_LT(row, static_cast<int>(m_rows.size()));
            m_rows.erase(m_rows.begin() + row);
        }
        // The text comes from the document as it is after the change, so an index is a final
        // position. An index equal to the size appends.
        for ( const int row : change.inserted )
        {
            ASSERT_LE(row, static_cast<int>(m_rows.size()));
            m_rows.insert(m_rows.begin() + row, row_text(m_document.entry(row)));
        }
        for ( const int row : change.rewritten )
        {
            ASSERT_LT(row, static_cast<int>(m_rows.size()));
            m_rows[row] = row_text(m_document.entry(row));
        }
        EXPECT_EQ(m_rows, rows_of(m_document)) << "after a change of cause "
                                              << static_cast<int>(change.cause);
    }

    std::vector<MapChange> changes;

private:
    MapDocument& m_document;
    std::vector<std::string> m_rows;
};

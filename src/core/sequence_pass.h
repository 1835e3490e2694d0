#pragma once

#include "core/map_document.h"

#include <string>
#include <vector>

// Assigning a series control by control: every control the user touches,
// learned anew or already in the map, takes the series' next action, in the
// order touched, until the user ends the pass or the series ends. The whole
// pass is one step of the map's history.
class SequencePass
{
public:
    // What a touch did.
    enum class Touch
    {
        Assigned,   // given the next action (perhaps the one it had)
        OtherKind,  // learned, but of the other kind: no action given
        Repeated,   // the control touched last again: nothing more
        Ended,      // given the series' last action; the pass is over
        NotRunning,
    };

    // Starts at `first`, a button or fader action of the catalogue; with
    // any other name the pass is over at once.
    SequencePass(MapDocument& document, const std::string& first);
    ~SequencePass();
    SequencePass(const SequencePass&) = delete;
    SequencePass& operator=(const SequencePass&) = delete;

    // Over once ended, once the series ended, and once the map's history
    // moved past it (an undo, another map).
    bool running() const;
    // Ended by the user or by the series' end, rather than left behind by
    // the map's history.
    bool finished() const { return m_over; }
    // The action the next touch gives; empty once the series ended.
    const std::string& next() const { return m_next; }
    int kind() const { return m_kind; }

    // The entry a learned or simulated control used; `inserted` when the
    // use added it to the map.
    Touch touched(const MidiKey& entry, bool inserted);
    // Passes over the next action; skipping the last ends the pass.
    void skip();
    // Takes back the pass's last touch or skip, with the entry it learned.
    // False when there was nothing to take back.
    bool take_back();
    void end();

    // What the activity line says: what was done last, then what the next
    // touch gives and the keys, or how the pass ended.
    std::string status() const;
    // The actions given, as "BUTTON_GO1–BUTTON_GO16", and to how many.
    std::string assigned_range() const;
    int assigned() const { return m_assigned; }

private:
    struct Event
    {
        enum class What
        {
            Assign,
            Skip,
            Learn,  // a control of the other kind added to the map
        };
        What what;
        // The group's changes before it, and the action that was next.
        int mark;
        std::string next_before;
        std::string key;       // "Button 0/41"
        std::string action;    // given or skipped
    };

    // `mark`: the group's changes before the event.
    void push(Event::What what, int mark, const std::string& key, const std::string& action);
    void name_step();
    void finish(const std::string& reason);

    MapDocument& m_document;
    int m_group = 0;
    int m_kind = -1;
    bool m_over = false;
    std::string m_next;
    std::vector<Event> m_events;
    int m_assigned = 0;
    // The control touched last, so that a double press or a fader's stream
    // gives one action.
    const MidiKey* m_last = nullptr;
    long long m_last_key = -1;
    // What was done last, and why the pass ended.
    std::string m_said;
    std::string m_ending;
};

// What the commands on several rows did, as the user is told.
// "Deleted 5 entries", and why one was kept when all were to go.
std::string deleted_rows_text(const RowsResult& result, int rows);
// "BUTTON_GO7 given to 3 rows; 1 row of another kind left as it was".
std::string set_rows_text(const RowsResult& result, const std::string& action);
// "Filled 16 rows with BUTTON_GO1–BUTTON_GO16", the rows of another kind
// left, and where the series ended when it ended before the rows did.
std::string fill_text(const FillResult& result, const MapDocument& document,
                      const std::string& first);

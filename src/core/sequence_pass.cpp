/*
 * Hands out the actions of a series one touch at a time inside one history group of the map
 * document, and words the messages for this and for commands on several rows. A touch that assigns
 * or learns, and a skip, each record an event before m_next may move on; take_back() pops the
 * newest event and restores the document and m_next from it. Calls that change the pass ask
 * running() first, as the document can leave the group on its own. The free functions at the end
 * keep no state and only turn results into sentences.
 */
#include "core/sequence_pass.h"

#include "core/action_series.h"
#include "core/translate.h"

namespace
{

// "Button 0/41", as the grid shows the control.
std::string control_text(const MidiKey& entry)
{
    return std::string(object_type_name(entry.object_type)) + " " + key_text(entry);
}

} // namespace

SequencePass::SequencePass(MapDocument& document, const std::string& first)
    : m_document(document), m_kind(catalogue_kind(first)), m_next(first)
{
    // No group is opened for such a kind. With m_over set, running() stays false, so the
    // destructor does not end a group this pass never began.
    if ( m_kind != MIDI_BUTTON && m_kind != MIDI_FADER )
    {
        m_over = true;
        m_next.clear();
        return;
    }
    m_group = m_document.begin_group("Assign in Sequence");
}

SequencePass::~SequencePass()
{
    // Ends the group only while it is still open: finish() may have ended it already, or the map's
    // history may have left it.
    if ( running() )
        m_document.end_group();
}

bool SequencePass::running() const
{
    // m_over is tested first because m_group is a real group only when the constructor got as far
    // as opening one.
    return !m_over && m_document.group_open(m_group);
}

SequencePass::Touch SequencePass::touched(const MidiKey& entry, bool inserted)
{
    if ( !running() )
        return Touch::NotRunning;
    // A double press, or a fader's stream of values, is one touch. The key
    // is compared too: a new entry may be made where a removed one was.
    const long long key = entry.sort_key();
    // m_last is only compared, never followed, so it may point to an entry that has since been
    // removed. Touching A, B, A gives three touches, as B replaces A here.
    if ( &entry == m_last && key == m_last_key )
        return Touch::Repeated;
    m_last = &entry;
    m_last_key = key;

    // A control learned by this touch was added just before it: taking the
    // touch back removes it too.
    const int mark = m_document.group_mark() - (inserted ? 1 : 0);
    const std::string control = control_text(entry);
    // A control of the other kind leaves m_next where it is. An event is recorded only when the
    // control was added, since otherwise there is nothing to take back.
    if ( entry.object_type != m_kind )
    {
        if ( inserted )
            push(Event::What::Learn, mark, control, std::string());
        // Both literals are marked here because translate(pattern) below gives xgettext no text to
        // find.
        const char* const pattern = m_kind == MIDI_BUTTON
                                        ? TRANSLATABLE("%1$s is not a button: learned, not given %2$s")
                                        : TRANSLATABLE("%1$s is not a fader: learned, not given %2$s");
        m_said = format_text(translate(pattern), {control, m_next});
        return Touch::OtherKind;
    }

    // Both are copies: m_next moves on below and set_action() is given this same entry, while the
    // messages still need the given and the former action.
    const std::string action = m_next;
    const std::string before = entry.action;
    // This must come before name_step(), which reads the range from m_events, and before m_next
    // moves, as push() saves it for take_back().
    push(Event::What::Assign, mark, control, action);
    ++m_assigned;
    // Named first, so that the change below shows the name in the Edit menu.
    name_step();
    m_document.set_action(&entry, action);
    // An entry that already had the action still uses up one step of the series and counts as
    // assigned.
    if ( before == action )
        m_said = format_text(translate("%1$s keeps %2$s"), {control, action});
    else if ( before.empty() )
        m_said = format_text(translate("%1$s ← %2$s, had no action"), {control, action});
    else
        m_said = format_text(translate("%1$s ← %2$s, was %3$s"), {control, action, before});

    // An empty result means that the action just given was the last. The assignment stands, and
    // the group is closed only after it, so that it belongs to the same history step.
    m_next = next_in_series(action);
    if ( m_next.empty() )
    {
        finish(format_text(translate("The series ends at %s"), {action}));
        return Touch::Ended;
    }
    return Touch::Assigned;
}

void SequencePass::skip()
{
    if ( !running() )
        return;
    const std::string skipped = m_next;
    // A skip changes nothing in the document, so its mark is the current count, and there is no
    // control to name.
    push(Event::What::Skip, m_document.group_mark(), std::string(), skipped);
    m_said = format_text(translate("Skipped %s"), {skipped});
    m_next = next_in_series(skipped);
    // The control touched before may take the next action after a skip.
    m_last = nullptr;
    if ( m_next.empty() )
        finish(format_text(translate("The series ends at %s"), {skipped}));
}

bool SequencePass::take_back()
{
    if ( !running() )
        return false;
    if ( m_events.empty() )
    {
        m_said = translate("Nothing to take back");
        return false;
    }
    // A copy, because pop_back() destroys the element while its fields are still needed below.
    const Event event = m_events.back();
    // Named before the change is told, so that the Edit menu shows the name.
    m_events.pop_back();
    const int assigned = m_assigned;
    // The comparison counts as 1 for an assignment and 0 for a skip or a learned control, which
    // never raised m_assigned.
    m_assigned -= event.what == Event::What::Assign;
    name_step();
    // When the document refuses, the event, the count and the group's name are put back. m_next
    // and m_last have not been touched yet, so the pass continues as if nothing had been asked.
    if ( !m_document.take_back_to(event.mark) )
    {
        m_events.push_back(event);
        m_assigned = assigned;
        name_step();
        // A skip has no control, so its message names the action instead.
        m_said = format_text(translate("The map was saved since %s; Undo takes it back"),
                             {event.what == Event::What::Skip ? event.action : event.key});
        return false;
    }
    // The saved action is restored rather than worked out backwards. If the first action was given
    // and the second skipped, one call makes the second next again and another call the first.
    // Clearing m_last lets the same control be touched again at once without counting as repeated.
    m_next = event.next_before;
    m_last = nullptr;
    switch ( event.what )
    {
        case Event::What::Assign:
            m_said = format_text(translate("Took back %1$s from %2$s"), {event.action, event.key});
            break;
        case Event::What::Skip:
            m_said = format_text(translate("Took back skipping %s"), {event.action});
            break;
        case Event::What::Learn:
            m_said = format_text(translate("Took back %s"), {event.key});
            break;
    }
    return true;
}

void SequencePass::end()
{
    // With an empty reason, status() adds no sentence on why the pass ended.
    if ( running() )
        finish(std::string());
}

void SequencePass::finish(const std::string& reason)
{
    // The events and the count are kept, as status() still reports the range after the end.
    m_document.end_group();
    m_over = true;
    m_ending = reason;
}

void SequencePass::push(Event::What what, int mark, const std::string& key,
                        const std::string& action)
{
    // Stores the current m_next as the event's next_before, so callers must push before they
    // advance it.
    m_events.push_back(Event{what, mark, m_next, key, action});
}

std::string SequencePass::assigned_range() const
{
    std::string first;
    std::string last;
    // Only the outermost assignments count: giving the first action, skipping the second and
    // giving the third yields a range from first to third. Events taken back are gone from
    // m_events and so drop out.
    for ( const Event& event : m_events )
    {
        if ( event.what != Event::What::Assign )
            continue;
        if ( first.empty() )
            first = event.action;
        last = event.action;
    }
    return first.empty() ? std::string() : action_range(first, last);
}

void SequencePass::name_step()
{
    const std::string range = assigned_range();
    // The plain name also returns when the only assignment is taken back.
    m_document.rename_group(range.empty() ? "Assign in Sequence" : "Assign " + range);
}

std::string SequencePass::status() const
{
    std::string text = m_said.empty() ? std::string() : m_said + ". ";
    if ( running() )
    {
        return text + format_text(translate("Next: %1$s. Touch a control; Space skips %2$s, "
                                            "Backspace takes back the last, Escape ends"),
                                  {m_next, short_action_name(m_next)});
    }
    // Empty when the user ended the pass or the map's history moved past it; only the end of the
    // series sets a reason.
    if ( !m_ending.empty() )
        text += m_ending + ". ";
    if ( m_assigned == 0 )
        return text + translate("Assign in Sequence ended: no action given");
    // The number goes in twice: as a count to choose the plural form, and as text to fill the
    // placeholder.
    return text + format_text(translate_plural("Assign in Sequence ended: %1$s given to %2$d control",
                                               "Assign in Sequence ended: %1$s given to %2$d controls",
                                               static_cast<unsigned long>(m_assigned)),
                              {assigned_range(), std::to_string(m_assigned)});
}

namespace
{

std::string count_text(int count)
{
    // format_text() takes strings only, even for "%d".
    return std::to_string(count);
}

std::string other_kind_text(int count)
{
    // Empty at zero, and otherwise starting with its own "; ", so callers can append it without a
    // test.
    if ( count == 0 )
        return std::string();
    return format_text(translate_plural("; %d row of another kind left as it was",
                                        "; %d rows of another kind left as they were",
                                        static_cast<unsigned long>(count)),
                       {count_text(count)});
}

} // namespace

std::string deleted_rows_text(const RowsResult& result, int rows)
{
    std::string text = format_text(translate_plural("Deleted %d entry", "Deleted %d entries",
                                                    static_cast<unsigned long>(result.done)),
                                   {count_text(result.done)});
    // With 5 rows asked for and 4 deleted, the text becomes "Deleted 4 entries; one is kept, as a
    // map always has an entry".
    if ( result.done < rows )
        text += translate("; one is kept, as a map always has an entry");
    return text;
}

std::string set_rows_text(const RowsResult& result, const std::string& action)
{
    if ( result.done == 0 )
    {
        return format_text(translate("No selected row can take %s"), {action})
               + other_kind_text(result.other_kind);
    }
    return format_text(translate_plural("%1$s given to %2$d row", "%1$s given to %2$d rows",
                                        static_cast<unsigned long>(result.done)),
                       {action, count_text(result.done)})
           + other_kind_text(result.other_kind);
}

std::string fill_text(const FillResult& result, const MapDocument& document,
                      const std::string& first)
{
    const int kind = catalogue_kind(first);
    if ( result.filled == 0 )
    {
        // Any kind but a fader gets the button wording.
        const char* const pattern = kind == MIDI_FADER
                                        ? TRANSLATABLE("No selected row is a fader to fill")
                                        : TRANSLATABLE("No selected row is a button to fill");
        return translate(pattern);
    }
    std::string text =
        format_text(translate_plural("Filled %1$d row with %2$s", "Filled %1$d rows with %2$s",
                                     static_cast<unsigned long>(result.filled)),
                    {count_text(result.filled), action_range(result.first, result.last)});
    text += other_kind_text(result.other_kind);
    // stopped_row is looked up only when rows were left over. The document must still have the
    // rows the result was made from, or the wrong control is named.
    if ( result.left > 0 )
    {
        // TRANSLATORS: the series' last action, how many rows it did not
        // reach, and the control of the first of them.
        text += format_text(
            translate_plural("; the series ends at %1$s: %2$d row from %3$s on keeps its action",
                             "; the series ends at %1$s: %2$d rows from %3$s on keep their actions",
                             static_cast<unsigned long>(result.left)),
            {result.last, count_text(result.left), key_text(document.entry(result.stopped_row))});
    }
    return text;
}

/*
 * Runs the main window against a scripted MIDI library and checks which inputs it lists, opens,
 * reads, loses and opens again. A test sets up devices on the shared `midi`, calls `activate()`,
 * then acts on `frame` through `tick()`, `menu()` or `choose_device()`, and compares the list, the
 * open input, the activity line and what was learned. Where a test checks library calls, it
 * usually clears `midi.log` just before the step in question, so that the comparison covers that
 * step alone. Devices added after `activate()` show up only after a refresh or a device check, so
 * the tests must trigger one before looking.
 */
#include "gui_test.h"

#include "gui/port/accessibility.h"

#include <wx/app.h>

#include <functional>
#include <map>
#include <utility>

namespace
{

// The helpers that look at the window go through `frame`, so they may be called only while it is
// alive.
class MidiInputTest : public MainFrameTest
{
protected:
    // `frame` decides the branch, so a test that closes the window must set it to null once the
    // window is deleted; otherwise the base class would work on a dangling pointer. ProcessIdle()
    // lets wxWidgets delete whatever is still pending before the next test starts.
    void TearDown() override
    {
        // A test that closed the window has already had it destroyed.
        if ( frame )
            MainFrameTest::TearDown();
        else
            wxTheApp->ProcessIdle();
    }

    // The device id of the input the window holds open, or -1.
    int open_device() const
    {
        // dynamic_cast of a null pointer gives null, so having no input and having an input of
        // some other type both end as -1. The pointer is only borrowed from the window.
        const auto* input =
            dynamic_cast<const ScriptedMidiDevice::ScriptedInput*>(frame->midi_input.get());
        return input ? input->device_id() : -1;
    }

    // Labels in the order shown, so an index into the result is also the position that
    // `choose_device()` takes and `GetSelection()` returns.
    std::vector<wxString> choices() const
    {
        std::vector<wxString> names;
        for ( unsigned i = 0; i < frame->midi_choices->GetCount(); ++i )
            names.push_back(frame->midi_choices->GetString(i));
        return names;
    }

    // Presses and releases a pad: the shortest pair that is learned.
    static std::vector<MidiEvent> press(int note)
    {
        // Channels count from 0 here and from 1 on the activity line: a press of note 36 is
        // reported there as "Note Off ch 1, note 36, velocity 0", the release being the last
        // message.
        return {note_on(0, note, 127), note_off(0, note, 0)};
    }

    // GetLabelText() rather than GetLabel(), which would give back mnemonic markup: a device
    // called "Pads & Keys" must read here as it is spelled.
    std::string activity() const { return frame->activity_text->GetLabelText().utf8_string(); }

    // Ticks until the window looks for devices, as every 20th tick does.
    void tick_to_device_check()
    {
        // The count of system queries reveals the check, so the loop stops on the very tick that
        // made it, wherever in the cycle it began. These are ordinary ticks: events waiting on an
        // open input may be read during them.
        const int queries = midi.system_queries();
        for ( int tick = 0; tick < 20 && midi.system_queries() == queries; ++tick )
            frame->tick();
        // A fatal assertion leaves only this helper; the calling test carries on, with the failure
        // recorded.
        ASSERT_GT(midi.system_queries(), queries) << "no device check in 20 ticks";
    }
};

// Compared with the whole activity line, so it has to match the window's wording exactly.
const char* const NO_INPUT = "No MIDI input: plug in a controller (or choose Refresh Midi)";

using DeviceList = std::vector<std::pair<int, wxString>>;

} // namespace

TEST_F(MidiInputTest, WithoutInputsTheChoiceIsGreyedOut)
{
    frame->activate();
    // Both passes use the same window: the second adds a device without inputs and refreshes, and
    // must end in the same state as the first.
    for ( const bool output_only_plugged : {false, true} )
    {
        SCOPED_TRACE(output_only_plugged ? "an output-only device" : "no device");
        if ( output_only_plugged )
        {
            midi.add_device("Synth out", false, true);
            frame->menu(frame->menu_item_refresh_midi);
        }

        // "No midi" is a placeholder with no device behind it: it is selected at position 0 while
        // `midi_info` is empty, so the selection alone does not prove that a device exists.
        EXPECT_EQ(choices(), std::vector<wxString>({"No midi"}));
        EXPECT_EQ(frame->midi_choices->GetSelection(), 0);
        EXPECT_FALSE(frame->midi_choices->IsEnabled());
        EXPECT_TRUE(frame->midi_info.empty());
        EXPECT_FALSE(frame->midi_input);
        EXPECT_TRUE(midi.calls({"open"}).empty());
        EXPECT_EQ(activity(), NO_INPUT);

        // The whole log is compared, not a selection of calls: with nothing open, these ticks must
        // not even attempt a read.
        const std::vector<std::string> before = midi.log;
        frame->tick();
        frame->tick();
        EXPECT_EQ(midi.log, before);
        // A map with nothing learned already holds this one entry. Learned controls come after it,
        // which is why sizes elsewhere are one more than the number of presses.
        EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
    }
}

TEST_F(MidiInputTest, InputsKeepTheirOwnDeviceIds)
{
    midi.add_device("Pads", true);
    midi.add_device("Synth out", false, true);
    // The output-only device takes id 1, so this input has id 2 but list position 1. Code that
    // confused position with id would open the wrong device below.
    const int keys = midi.add_device("Keys", true, true);
    frame->activate();

    EXPECT_EQ(choices(), std::vector<wxString>({"Pads", "Keys"}));
    EXPECT_TRUE(frame->midi_choices->IsEnabled());
    EXPECT_EQ(frame->midi_choices->GetSelection(), 0);
    EXPECT_EQ(frame->midi_info, DeviceList({{0, "Pads"}, {keys, "Keys"}}));
    EXPECT_EQ(open_device(), 0);

    // The pad is pressed on the first input; the release arrives on the
    // second one, and still completes the pair.
    midi.queue(0, {note_on(0, 50, 127)});
    frame->tick();
    midi.log.clear();
    frame->choose_device(1);

    // The old input is closed before the new one is opened; a peak of one shows that the two were
    // never open together, not even for a moment.
    EXPECT_EQ(midi.calls({"open", "close"}), std::vector<std::string>({"close 0", "open 2"}));
    EXPECT_EQ(open_device(), keys);
    EXPECT_EQ(midi.open_count(), 1);
    EXPECT_EQ(midi.peak_open_count(), 1);

    // This press goes to the input just closed. Its two events must stay queued and note 60 must
    // not be learned, while the release on the open input completes note 50.
    midi.queue(0, press(60));
    midi.queue(keys, {note_off(0, 50, 0)});
    frame->tick();
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "0/50/0"}));
    EXPECT_EQ(midi.queued(0), 2u);
}

TEST_F(MidiInputTest, RefreshReinitialisesAndOpensTheFirstInput)
{
    midi.add_device("Pads", true);
    midi.add_device("Keys", true);
    frame->activate();
    frame->choose_device(1);
    ASSERT_EQ(open_device(), 1);

    midi.add_device("Plugged later", true);
    midi.log.clear();
    frame->menu(frame->menu_item_refresh_midi);

    // The open input has to be closed before the library is terminated, and devices are counted
    // only after it is initialised again. The earlier choice of position 1 is not kept: a refresh
    // goes back to the first input.
    EXPECT_EQ(midi.calls({"close", "terminate", "initialize", "count", "open"}),
              std::vector<std::string>({"close 1", "terminate", "initialize", "count", "open 0"}));
    EXPECT_EQ(choices(), std::vector<wxString>({"Pads", "Keys", "Plugged later"}));
    EXPECT_EQ(frame->midi_choices->GetSelection(), 0);
    EXPECT_EQ(open_device(), 0);
    EXPECT_EQ(midi.peak_open_count(), 1);

    // Unplugging everything leaves nothing open; plugging in again brings
    // the choice back.
    midi.remove_devices();
    frame->menu(frame->menu_item_refresh_midi);
    EXPECT_EQ(choices(), std::vector<wxString>({"No midi"}));
    EXPECT_FALSE(frame->midi_input);
    EXPECT_EQ(midi.open_count(), 0);

    midi.add_device("Pads again", true);
    frame->menu(frame->menu_item_refresh_midi);
    EXPECT_EQ(choices(), std::vector<wxString>({"Pads again"}));
    EXPECT_TRUE(frame->midi_choices->IsEnabled());
    EXPECT_EQ(open_device(), 0);
}

TEST_F(MidiInputTest, RefreshSkipsLoopBackPortsWhenAControllerIsListed)
{
    const struct
    {
        const char* name;
        std::vector<std::string> inputs;
        // Position in `inputs`, not a device id, of the input to be opened: the first that is not
        // a loop-back port, or 0 when there is no other kind. Two loop-backs followed by "Pads"
        // give 2.
        int opened;
    } cases[] = {
        {"loop-back first", {"Midi Through Port-0", "Pads MIDI 1"}, 1},
        {"two loop-backs first", {"Midi Through Port-0", "Midi Through Port-1", "Pads"}, 2},
        {"loop-back after the controller", {"Pads", "Midi Through Port-0"}, 0},
        {"only loop-backs", {"Midi Through Port-0", "Midi Through Port-1"}, 0},
        // Only the start of the name marks a loop-back port, case and all.
        {"name merely containing it", {"Midi Through Port-0", "USB Midi Through Box"}, 1},
        {"other case", {"MIDI THROUGH Port-0", "Pads"}, 0},
    };
    // The first case goes through `activate()` and the later ones through the refresh menu, so
    // both ways of opening an input have to apply the same rule.
    bool activated = false;
    // Raised before each press, so every case learns a note of its own, from 71 on, and cannot
    // pass on what an earlier case left selected.
    int note = 70;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        midi.remove_devices();
        // Added ahead of the inputs to keep ids and positions apart: the input at position 1 has
        // id 2.
        midi.add_device("Synth out", false, true);
        std::vector<wxString> names;
        DeviceList info;
        for ( const std::string& name : c.inputs )
        {
            info.emplace_back(midi.add_device(name, true), name);
            names.push_back(name);
        }
        midi.log.clear();
        if ( activated )
            frame->menu(frame->menu_item_refresh_midi);
        else
            frame->activate();
        activated = true;

        // The list and its positions stay as enumerated; only what is
        // opened, and shown as chosen, moves past the loop-back ports.
        EXPECT_EQ(choices(), names);
        EXPECT_EQ(frame->midi_info, info);
        EXPECT_EQ(frame->midi_choices->GetSelection(), c.opened);
        EXPECT_EQ(open_device(), info[c.opened].first);
        EXPECT_EQ(midi.calls({"open"}),
                  std::vector<std::string>({"open " + std::to_string(info[c.opened].first)}));
        EXPECT_EQ(midi.open_count(), 1);

        // Events arrive from the input shown as chosen.
        midi.queue(info[c.opened].first, press(++note));
        frame->tick();
        EXPECT_EQ(frame->document().midi_keys()[frame->document().selected_mkey()]->note, note);

        // The first input, loop-back or not, can still be chosen by hand.
        frame->choose_device(0);
        EXPECT_EQ(open_device(), info[0].first);
        EXPECT_EQ(midi.open_count(), 1);
    }
}

TEST_F(MidiInputTest, EveryWaitingEventIsReadInOneTick)
{
    midi.add_device("Pads", true);
    frame->activate();
    // Time enough for any machine: the budget is not what is tested here.
    frame->input_pace.budget = std::chrono::hours(1);

    std::vector<MidiEvent> events;
    // Twelve presses make 24 events, which are read as 10, 10 and 4. The third read is short and
    // ends the loop, so no fourth is made.
    for ( int note = 41; note <= 52; ++note )
    {
        const std::vector<MidiEvent> pair = press(note);
        events.insert(events.end(), pair.begin(), pair.end());
    }
    midi.queue(0, events);
    midi.log.clear();
    frame->tick();

    // Reads of ten until one comes back short.
    EXPECT_EQ(midi.calls({"read"}),
              std::vector<std::string>({"read 0 10", "read 0 10", "read 0 10"}));
    EXPECT_EQ(midi.queued(0), 0u);
    // Twelve learned notes and the entry that a new map starts with.
    EXPECT_EQ(frame->document().size(), 13);
    EXPECT_EQ(frame->document().entry(frame->document().selected_mkey()).note, 52);

    // With nothing waiting, a tick costs exactly one read, which comes back short at once.
    midi.log.clear();
    frame->tick();
    EXPECT_EQ(midi.log, std::vector<std::string>({"read 0 10"}));
}

TEST_F(MidiInputTest, ATickStopsAtItsLimitAndTheNextGoesOnInOrder)
{
    midi.add_device("Pads", true);
    frame->activate();
    // One read takes at most ten events, so this makes ten the limit for a tick.
    frame->input_pace.reads_per_tick = 1;

    // A lone event first, so that the fifth press is split between two
    // ticks and is learned only if the previous event survives the tick.
    std::vector<MidiEvent> events = {control_change(3, 1, 64)};
    for ( int note = 41; note <= 52; ++note )
    {
        const std::vector<MidiEvent> pair = press(note);
        events.insert(events.end(), pair.begin(), pair.end());
    }
    ASSERT_EQ(events.size(), 25u);
    midi.queue(0, events);

    // The 25 events are taken as 10, 10 and 5. The first tick gets the control change, the pairs
    // for 41 to 44 and the press of 45, leaving 15. The second gets the release of 45, the pairs
    // for 46 to 49 and the press of 50, leaving 5. The third gets the release of 50 and the pairs
    // for 51 and 52.
    const struct
    {
        std::size_t left;
        int last_learned;
        // Message type, channel, note and velocity of the last event read; 9 is a Note On and 8 a
        // Note Off. After the first two ticks it is a press still waiting for its release.
        PreviousMidiKey previous;
    } ticks[] = {
        {15, 44, {9, 0, 45, 127}},
        {5, 49, {9, 0, 50, 127}},
        {0, 52, {8, 0, 52, 0}},
    };
    std::size_t learned = 0;
    for ( const auto& t : ticks )
    {
        SCOPED_TRACE(t.left);
        midi.log.clear();
        frame->tick();

        EXPECT_EQ(midi.calls({"read"}), std::vector<std::string>({"read 0 10"}));
        EXPECT_EQ(midi.queued(0), t.left);
        EXPECT_EQ(frame->previo_midi_key, t.previous);
        // Notes start at 41, so a last note of 44 means four were learned and five entries exist.
        // The size is asserted because the entries are indexed right after.
        learned = t.last_learned - 40;
        ASSERT_EQ(frame->document().midi_keys().size(), learned + 1);
        EXPECT_EQ(frame->document().midi_keys()[frame->document().selected_mkey()]->note, t.last_learned);
    }
    // Entry 1 must hold note 41 and entry 12 note 52: nothing was dropped, repeated or reordered
    // where one tick stopped and the next went on.
    for ( std::size_t i = 1; i <= learned; ++i )
        EXPECT_EQ(frame->document().midi_keys()[i]->note, static_cast<int>(40 + i));
}

TEST_F(MidiInputTest, FailedReadReleasesTheInputUntilItWorksAgain)
{
    midi.add_device("Pads", true);
    frame->activate();
    // Opening the input again must work in both ways of looking for devices: when the system can
    // list the inputs and when it cannot.
    for ( const bool system_can_tell : {true, false} )
    {
        SCOPED_TRACE(system_can_tell ? "the system lists inputs" : "the system cannot tell");
        midi.set_cannot_tell(!system_can_tell);
        // Queued before the failure is set, to show that the failed read does not use these events
        // up: they are still there once the input is open again.
        midi.queue(0, press(60));
        midi.fail_read(-10000);

        midi.log.clear();
        frame->tick();
        // One failed read is enough: the input is closed in the same tick, with no second read and
        // no attempt to open it again yet.
        EXPECT_EQ(midi.log, std::vector<std::string>({"read 0 10", "close 0"}));
        EXPECT_FALSE(frame->midi_input);
        EXPECT_EQ(frame->midi_problem(), "scripted error -10000");
        EXPECT_EQ(activity(), "Pads stopped: scripted error -10000; it is opened again when it "
                              "comes back");
        // Still listed and chosen.
        EXPECT_EQ(choices(), std::vector<wxString>({"Pads"}));
        EXPECT_EQ(frame->midi_choices->GetSelection(), 0);

        // Opened again at the next device check; the waiting events are read.
        midi.clear_failures();
        tick_to_device_check();
        EXPECT_EQ(frame->open_input_name(), "Pads");
        EXPECT_EQ(frame->midi_problem(), "");
        frame->tick();
        EXPECT_EQ(midi.queued(0), 0u);
        EXPECT_EQ(frame->document().entry(frame->document().selected_mkey()).note, 60);
        // Starts the second pass with nothing learned; otherwise note 60 from the first pass could
        // satisfy its check.
        frame->document().new_map();
    }
}

TEST_F(MidiInputTest, OverflowsAreCountedAndReadingGoesOn)
{
    const int pads = midi.add_device("Pads", true);
    // Set before `activate()`, because that is where the input is opened.
    frame->input_pace.buffer_size = 4;
    frame->activate();
    ASSERT_EQ(frame->open_input_name(), "Pads");

    // Eight events into a buffer of four, twice: the last press of each
    // burst comes after the overflow was read, and is learned.
    for ( const int overflows : {1, 2} )
    {
        std::vector<MidiEvent> events;
        for ( int i = 0; i < 8; ++i )
            events.push_back(control_change(0, 1, 10 + i));
        midi.burst(pads, events, 1000);
        midi.advance(10);
        // This tick reads the overflow before the press below is sent, so the press finds room in
        // the buffer.
        frame->tick();
        midi.burst(pads, press(60 + overflows), 1000);
        midi.advance(10);
        frame->tick();

        EXPECT_EQ(frame->document().entry(frame->document().selected_mkey()).note, 60 + overflows);
        // The count adds up over the life of the input: 1 time after the first burst, 2 times
        // after the second. Eight events into a buffer of four count as one overflow, not as one
        // for each event lost. The loss is shown ahead of the latest message instead of replacing
        // it.
        EXPECT_EQ(activity(), "Pads, messages lost: buffer full " + std::to_string(overflows)
                                  + (overflows == 1 ? " time" : " times")
                                  + ": Note Off ch 1, note " + std::to_string(60 + overflows)
                                  + ", velocity 0 \xe2\x86\x92 new Button 0/"
                                  + std::to_string(60 + overflows) + " DBO");
    }
    // An overflow is not treated like a failed read: the input stays open and no problem is
    // recorded.
    EXPECT_TRUE(frame->midi_input);
    EXPECT_EQ(frame->midi_problem(), "");
}

TEST_F(MidiInputTest, InputThatCannotBeOpenedStaysListedAndIsTriedAgain)
{
    midi.add_device("Pads", true);
    const int busy = midi.add_device("Busy", true);
    midi.refuse_open(busy, "Host error: device in use");
    frame->activate();
    ASSERT_EQ(open_device(), 0);
    EXPECT_EQ(frame->midi_problem(), "");

    midi.log.clear();
    frame->choose_device(1);
    // The working input is closed before the other one is tried, so a refusal leaves nothing open.
    // The window does not go back to "Pads" by itself.
    EXPECT_EQ(midi.log, std::vector<std::string>({"close 0", "open 1"}));
    EXPECT_FALSE(frame->midi_input);
    EXPECT_EQ(frame->midi_problem(), "Host error: device in use");
    EXPECT_EQ(activity(), "Cannot open Busy: Host error: device in use");
    EXPECT_EQ(midi.open_count(), 0);
    EXPECT_TRUE(frame->midi_choices->IsEnabled());
    EXPECT_EQ(choices(), std::vector<wxString>({"Pads", "Busy"}));
    EXPECT_EQ(frame->midi_choices->GetSelection(), 1);

    midi.queue(busy, press(60));
    midi.log.clear();
    frame->tick();
    // An ordinary tick makes no library call at all here: opening is tried again only at a device
    // check, and the waiting press stays unread.
    EXPECT_TRUE(midi.log.empty());
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));

    // Tried again at each device check, not another input instead, until
    // the program holding it lets it go.
    tick_to_device_check();
    EXPECT_EQ(midi.calls({"open"}), std::vector<std::string>({"open 1"}));
    EXPECT_FALSE(frame->midi_input);
    EXPECT_EQ(activity(), "Cannot open Busy: Host error: device in use");
    midi.allow_open(busy);
    tick_to_device_check();
    EXPECT_EQ(frame->open_input_name(), "Busy");
    EXPECT_EQ(activity(), "Nothing received yet from Busy");
    frame->tick();
    // The press queued while the input was refused has waited in the device and is learned now.
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0", "0/60/0"}));

    // A problem belongs to the input it came from.
    midi.refuse_open(busy, "Host error: device in use");
    frame->choose_device(1);
    // Once "Pads" is open, the refusal of "Busy" must no longer be reported.
    frame->choose_device(0);
    EXPECT_TRUE(frame->midi_input);
    EXPECT_EQ(frame->midi_problem(), "");
}

TEST_F(MidiInputTest, InputsPluggedInAndOutAreFollowed)
{
    frame->activate();
    // What `add_device()` returned for each name, renewed at each plugging in. It serves to name a
    // device to `midi`, even after the library's list has moved up: "Keys" is unplugged by the
    // value it got while "Pads" was still listed.
    std::map<std::string, int> plugs;
    const auto plug = [&](const std::string& name) { plugs[name] = midi.add_device(name, true); };
    const auto unplug = [&](const std::string& name) { midi.unplug(plugs.at(name)); };
    // The steps build on each other: each starts from the devices and the choice that the one
    // before left, so they cannot be reordered or run alone.
    const struct
    {
        const char* step;
        std::function<void()> act;
        std::vector<wxString> listed;
        // Name of the input that should be open, empty for none. An input that was unplugged is
        // waited for only until another is opened: when "Keys" comes back after "Drums" was
        // opened, "Drums" stays.
        std::string open;
        std::string activity;
    } steps[] = {
        {"a controller plugged in while none is", [&] { plug("Pads"); }, {"Pads"}, "Pads",
         "Nothing received yet from Pads"},
        {"another plugged in", [&] { plug("Keys"); }, {"Pads", "Keys"}, "Pads",
         "Nothing received yet from Pads"},
        {"the other one chosen", [&] { frame->choose_device(1); }, {"Pads", "Keys"}, "Keys",
         "Nothing received yet from Keys"},
        // Keys moves up the library's list: it is found again by its name.
        {"the first unplugged", [&] { unplug("Pads"); }, {"Keys"}, "Keys",
         "Nothing received yet from Keys"},
        {"the open one unplugged", [&] { unplug("Keys"); }, {"No midi"}, "",
         "Keys was unplugged; it is opened again when it comes back"},
        {"and plugged in again", [&] { plug("Keys"); }, {"Keys"}, "Keys",
         "Nothing received yet from Keys"},
        {"unplugged again", [&] { unplug("Keys"); }, {"No midi"}, "",
         "Keys was unplugged; it is opened again when it comes back"},
        {"another controller while none is open", [&] { plug("Drums"); }, {"Drums"}, "Drums",
         "Nothing received yet from Drums"},
        {"the first one back", [&] { plug("Keys"); }, {"Drums", "Keys"}, "Drums",
         "Nothing received yet from Drums"},
    };
    for ( const auto& s : steps )
    {
        SCOPED_TRACE(s.step);
        s.act();
        tick_to_device_check();
        EXPECT_EQ(choices(), s.listed);
        EXPECT_EQ(frame->midi_choices->IsEnabled(), s.listed != std::vector<wxString>{"No midi"});
        EXPECT_EQ(frame->open_input_name(), s.open);
        // With nothing open, the selection stands on the placeholder and there is no name to
        // compare it with.
        if ( !s.open.empty() )
        {
            EXPECT_EQ(choices()[frame->midi_choices->GetSelection()], s.open);
        }
        EXPECT_EQ(activity(), s.activity);
        EXPECT_LE(midi.open_count(), 1);

        // With nothing plugged in or out, the open input is left alone.
        midi.log.clear();
        // A second check without any change must not reinitialise the library or reopen the input,
        // as either would interrupt playing every 20 ticks.
        tick_to_device_check();
        EXPECT_TRUE(midi.calls({"close", "terminate", "initialize", "open"}).empty());
    }

    // Messages go on being learned from the input found again.
    midi.queue(plugs.at("Drums"), press(70));
    frame->tick();
    EXPECT_EQ(frame->document().entry(frame->document().selected_mkey()).note, 70);
}

TEST_F(MidiInputTest, WhenTheSystemCannotTellOnlyAnInputNotOpenIsLookedFor)
{
    // Set before `activate()`, so the window never gets an answer from the system about which
    // inputs exist.
    midi.set_cannot_tell(true);
    frame->activate();
    ASSERT_EQ(activity(), NO_INPUT);

    // With none open, a rescan costs nothing: each check makes one.
    midi.log.clear();
    tick_to_device_check();
    // Without the system's help, the only way to see new devices is to restart the library, which
    // would close an open input. That is why it is done only while none is open.
    EXPECT_EQ(midi.calls({"terminate", "initialize"}),
              std::vector<std::string>({"terminate", "initialize"}));
    EXPECT_EQ(activity(), NO_INPUT);

    const int pads = midi.add_device("Pads", true);
    tick_to_device_check();
    EXPECT_EQ(frame->open_input_name(), "Pads");

    // Open, it is never interrupted to look.
    midi.add_device("Keys", true);
    midi.log.clear();
    // Several checks, to show that the open input is left alone for good and not just at the first
    // one. "Keys" therefore stays out of the list.
    for ( int check = 0; check < 3; ++check )
        tick_to_device_check();
    EXPECT_TRUE(midi.calls({"close", "terminate", "initialize", "open"}).empty());
    EXPECT_EQ(choices(), std::vector<wxString>({"Pads"}));

    // Unplugged, it goes silent; the list catches up at "Refresh Midi".
    midi.unplug(pads);
    tick_to_device_check();
    EXPECT_EQ(frame->open_input_name(), "Pads");
    frame->menu(frame->menu_item_refresh_midi);
    EXPECT_EQ(choices(), std::vector<wxString>({"Keys"}));
    EXPECT_EQ(frame->open_input_name(), "Keys");
}

TEST_F(MidiInputTest, ALoopBackPortOpenedForWantOfAControllerGivesWay)
{
    frame->activate();
    for ( const bool chosen : {false, true} )
    {
        SCOPED_TRACE(chosen ? "chosen in the list" : "opened by itself");
        // Both passes share the window, so the refresh is needed to clear the devices and the
        // choice left by the pass before.
        midi.remove_devices();
        midi.add_device("Midi Through Port-0", true);
        frame->menu(frame->menu_item_refresh_midi);
        // The port is already open, so this changes nothing visible; it only turns an automatic
        // pick into a choice by hand, which a controller plugged in later must not override.
        if ( chosen )
            frame->choose_device(0);
        ASSERT_EQ(frame->open_input_name(), "Midi Through Port-0");

        midi.add_device("Pads", true);
        tick_to_device_check();
        EXPECT_EQ(choices(), std::vector<wxString>({"Midi Through Port-0", "Pads"}));
        EXPECT_EQ(frame->open_input_name(), chosen ? "Midi Through Port-0" : "Pads");
        EXPECT_EQ(frame->midi_choices->GetSelection(), chosen ? 0 : 1);
    }
}

TEST_F(MidiInputTest, TheActivityLineSaysWhatCameAndWhatItDid)
{
    // The ampersand is deliberate: put into a label unescaped, it would be taken as a mnemonic
    // marker and vanish from the text.
    const int pads = midi.add_device("Pads & Keys", true);
    frame->activate();
    // The order matters, because the window remembers what came before. Note 36 is "new" only in
    // the second case; the later press of the same note is reported without that word. An empty
    // list of events leaves the previous text standing.
    const struct
    {
        const char* name;
        std::vector<MidiEvent> events;
        std::string activity;
    } cases[] = {
        {"nothing yet", {}, "Nothing received yet from Pads & Keys"},
        {"a learned button", press(36),
         "Pads & Keys: Note Off ch 1, note 36, velocity 0 \xe2\x86\x92 new Button 0/36 DBO"},
        // Only the tick's last message is shown.
        {"a clock after a press", {note_on(0, 36, 127), note_off(0, 36, 0), midi_event(0xF8, 0, 0)},
         "Pads & Keys: Clock: not used for learning"},
        {"a program change", {midi_event(0xC4, 5, 0)},
         "Pads & Keys: Program Change ch 5, program 5: not learnable"},
        {"the first of a pair", {control_change(2, 7, 10)},
         "Pads & Keys: Control Change ch 3, controller 7 = 10: first of a pair: use the control "
         "again"},
        {"a known control", press(36),
         "Pads & Keys: Note Off ch 1, note 36, velocity 0 \xe2\x86\x92 Button 0/36 DBO"},
        {"nothing in this tick", {},
         "Pads & Keys: Note Off ch 1, note 36, velocity 0 \xe2\x86\x92 Button 0/36 DBO"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // A tick must report on the activity line only and print nothing. Each capture has to be
        // ended by GetCapturedStdout() before the next one starts.
        testing::internal::CaptureStdout();
        midi.queue(pads, c.events);
        frame->tick();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(activity(), c.activity);
        // The whole text, however the line cuts it short, for the mouse and
        // for screen readers.
        EXPECT_EQ(frame->activity_text->GetToolTipText().utf8_string(), c.activity);
        if ( accessibility::supported() )
        {
            EXPECT_EQ(accessibility::name(*frame->activity_text).utf8_string(), c.activity);
        }
    }

    // The line's text does not move the window's layout.
    const wxSize size = frame->activity_text->GetSize();
    midi.queue(pads, {midi_event(0xF0, 1, 2)});
    frame->tick();
    EXPECT_EQ(frame->activity_text->GetSize(), size);
}

TEST_F(MidiInputTest, NamesThatAreNotUtf8AreReadAsLatin1)
{
    midi.add_device("Caf\xc3\xa9 UTF-8", true);
    // A lone 0xE9 followed by a space is not valid UTF-8, so this name is read as Latin-1, where
    // that byte is the same accented letter as the two bytes C3 A9 in the name above.
    midi.add_device("Caf\xe9 Latin-1", true);
    midi.add_device("", true);
    frame->activate();

    // The device without a name keeps its own, empty line, so positions in the list still match
    // those in `midi_info`.
    EXPECT_EQ(choices(), std::vector<wxString>({wxString::FromUTF8("Caf\xc3\xa9 UTF-8"),
                                                wxString::FromUTF8("Caf\xc3\xa9 Latin-1"), ""}));
    ASSERT_EQ(frame->midi_info.size(), 3u);
    EXPECT_EQ(frame->midi_info[1].second, wxString::FromUTF8("Caf\xc3\xa9 Latin-1"));
}

TEST_F(MidiInputTest, ClosingTheWindowReleasesTheInput)
{
    midi.add_device("Pads", true);
    frame->activate();
    ASSERT_EQ(midi.open_count(), 1);

    midi.log.clear();
    // The event is sent through the window's handlers directly, so everything they do has happened
    // by the next line. It can be vetoed, as when a user closes the window.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame);
    close.SetCanVeto(true);
    frame->ProcessWindowEvent(close);

    // Closing the window closes the input exactly once. The window object can still be examined
    // here, because wxWidgets only marks it for deletion and deletes it when idle.
    EXPECT_EQ(midi.log, std::vector<std::string>({"close 0"}));
    EXPECT_EQ(midi.open_count(), 0);
    EXPECT_FALSE(frame->midi_input);
    // The default processing went on to destroy the window.
    EXPECT_TRUE(wxPendingDelete.Member(frame));

    // Deletes the window, so `frame` would dangle from here on; setting it to null also sends
    // `TearDown()` down its other branch. The log is compared again to show that the destructor
    // does not close the input a second time.
    wxTheApp->ProcessIdle();
    frame = nullptr;
    EXPECT_EQ(midi.log, std::vector<std::string>({"close 0"}));
}

// With the open input unplugged while others remain, the list shows them,
// and the input waited for after them, chosen and marked unplugged: a choice
// with nothing chosen would show nothing at all.
TEST_F(MidiInputTest, AnUnpluggedInputIsShownAfterTheInputsThatRemain)
{
    frame->activate();
    std::map<std::string, int> plugs;
    const auto plug = [&](const std::string& name) { plugs[name] = midi.add_device(name, true); };
    const auto unplug = [&](const std::string& name) { midi.unplug(plugs.at(name)); };
    plug("Pads");
    plug("Keys");
    tick_to_device_check();
    frame->choose_device(1);
    ASSERT_EQ(frame->open_input_name(), "Keys");

    // Each step continues from the one before. The ones without a device check come straight after
    // a step that ended on one, so their single tick is far from the next check, and the list must
    // already be right without it.
    const struct
    {
        const char* step;
        std::function<void()> act;
        bool device_check;  // the act waits for the window to look for devices
        std::vector<wxString> listed;
        // The selected label and the open input are checked separately, because they differ while
        // an input is waited for: "Keys (unplugged)" is selected although nothing is open.
        wxString shown;
        std::string open;
        std::string activity;
    } steps[] = {
        {"the open one unplugged", [&] { unplug("Keys"); }, true, {"Pads", "Keys (unplugged)"},
         "Keys (unplugged)", "", "Keys was unplugged; it is opened again when it comes back"},
        {"the unplugged one chosen again", [&] { frame->choose_device(1); }, false,
         {"Pads", "Keys (unplugged)"}, "Keys (unplugged)", "",
         "Keys was unplugged; it is opened again when it comes back"},
        {"and plugged in again", [&] { plug("Keys"); }, true, {"Pads", "Keys"}, "Keys", "Keys",
         "Nothing received yet from Keys"},
        {"unplugged again", [&] { unplug("Keys"); }, true, {"Pads", "Keys (unplugged)"},
         "Keys (unplugged)", "", "Keys was unplugged; it is opened again when it comes back"},
        // The one remaining is chosen instead: Keys is no longer waited for.
        {"the remaining one chosen", [&] { frame->choose_device(0); }, false, {"Pads"}, "Pads",
         "Pads", "Nothing received yet from Pads"},
        {"Keys back", [&] { plug("Keys"); }, true, {"Pads", "Keys"}, "Pads", "Pads",
         "Nothing received yet from Pads"},
    };
    for ( const auto& s : steps )
    {
        SCOPED_TRACE(s.step);
        s.act();
        if ( s.device_check )
            tick_to_device_check();
        else
            frame->tick();
        EXPECT_EQ(choices(), s.listed);
        // Unlike the "No midi" placeholder, the unplugged entry never disables the list: "Pads"
        // must remain available to choose.
        EXPECT_TRUE(frame->midi_choices->IsEnabled());
        EXPECT_EQ(frame->midi_choices->GetStringSelection(), s.shown);
        EXPECT_EQ(frame->open_input_name(), s.open);
        EXPECT_EQ(activity(), s.activity);
        EXPECT_LE(midi.open_count(), 1);
    }
}

// Without the system's MIDI layer (Linux without an ALSA sequencer), the
// activity line says why in the system's words, rather than asking for a
// controller that could not be heard.
TEST_F(MidiInputTest, TheActivityLineSaysWhyTheSystemHasNoMidi)
{
    const std::string problem = "open /dev/snd/seq failed: No such file or directory";
    midi.set_system_problem(problem);
    frame->activate();
    EXPECT_EQ(activity(), "No MIDI input: " + problem);

    midi.set_system_problem("");
    midi.add_device("Pads", true);
    frame->menu(frame->menu_item_refresh_midi);
    EXPECT_EQ(activity(), "Nothing received yet from Pads");
    // With the system's problem gone, an empty list must bring back the usual advice, not the
    // earlier error text.
    midi.remove_devices();
    frame->menu(frame->menu_item_refresh_midi);
    EXPECT_EQ(activity(), NO_INPUT);
}

#include "gui_test.h"

#include <wx/app.h>

#include <utility>

namespace
{

class MidiInputTest : public MainFrameTest
{
protected:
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
        const auto* input =
            dynamic_cast<const ScriptedMidiDevice::ScriptedInput*>(frame->midi_input.get());
        return input ? input->device_id() : -1;
    }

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
        return {note_on(0, note, 127), note_off(0, note, 0)};
    }
};

using DeviceList = std::vector<std::pair<int, wxString>>;

} // namespace

TEST_F(MidiInputTest, WithoutInputsTheChoiceIsGreyedOut)
{
    frame->activate();
    for ( const bool output_only_plugged : {false, true} )
    {
        SCOPED_TRACE(output_only_plugged ? "an output-only device" : "no device");
        if ( output_only_plugged )
        {
            midi.add_device("Synth out", false, true);
            frame->menu(frame->menu_item_refresh_midi);
        }

        EXPECT_EQ(choices(), std::vector<wxString>({"No midi"}));
        EXPECT_EQ(frame->midi_choices->GetSelection(), 0);
        EXPECT_FALSE(frame->midi_choices->IsEnabled());
        EXPECT_TRUE(frame->midi_info.empty());
        EXPECT_FALSE(frame->midi_input);
        EXPECT_TRUE(midi.calls({"open"}).empty());

        const std::vector<std::string> before = midi.log;
        frame->tick();
        frame->tick();
        EXPECT_EQ(midi.log, before);
        EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));
    }
}

TEST_F(MidiInputTest, InputsKeepTheirOwnDeviceIds)
{
    midi.add_device("Pads", true);
    midi.add_device("Synth out", false, true);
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

    EXPECT_EQ(midi.calls({"open", "close"}), std::vector<std::string>({"close 0", "open 2"}));
    EXPECT_EQ(open_device(), keys);
    EXPECT_EQ(midi.open_count(), 1);
    EXPECT_EQ(midi.peak_open_count(), 1);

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
    bool activated = false;
    int note = 70;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        midi.remove_devices();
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

TEST_F(MidiInputTest, BacklogIsReadTenEventsATickInOrder)
{
    midi.add_device("Pads", true);
    frame->activate();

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

    const struct
    {
        std::size_t left;
        int last_learned;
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
        learned = t.last_learned - 40;
        ASSERT_EQ(frame->document().midi_keys().size(), learned + 1);
        EXPECT_EQ(frame->document().midi_keys()[frame->document().selected_mkey()]->note, t.last_learned);
    }
    for ( std::size_t i = 1; i <= learned; ++i )
        EXPECT_EQ(frame->document().midi_keys()[i]->note, static_cast<int>(40 + i));

    midi.log.clear();
    frame->tick();
    EXPECT_EQ(midi.log, std::vector<std::string>({"poll 0"}));
}

TEST_F(MidiInputTest, FailedPollOrReadEndsTheTick)
{
    midi.add_device("Pads", true);
    frame->activate();

    const struct
    {
        const char* name;
        bool poll_fails;
        int error;
        std::vector<std::string> calls;
    } cases[] = {
        {"poll fails", true, -10000, {"poll 0"}},
        {"read fails", false, -1, {"poll 0", "read 0 10"}},
        {"read overflows", false, -9996, {"poll 0", "read 0 10"}},
    };
    int note = 60;
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = frame->entries();
        midi.queue(0, press(++note));
        if ( c.poll_fails )
            midi.fail_poll(c.error);
        else
            midi.fail_read(c.error);

        midi.log.clear();
        frame->tick();
        EXPECT_EQ(midi.log, c.calls);
        EXPECT_EQ(frame->entries(), before);
        EXPECT_EQ(midi.queued(0), 2u);
        // The library's reason reaches the window.
        EXPECT_EQ(frame->midi_problem(), "scripted error " + std::to_string(c.error));

        // The input stays open and the waiting events are read once the
        // device answers again.
        midi.clear_failures();
        frame->tick();
        EXPECT_EQ(frame->entries().size(), before.size() + 1);
        EXPECT_EQ(frame->document().midi_keys()[frame->document().selected_mkey()]->note, note);
    }
}

TEST_F(MidiInputTest, InputThatCannotBeOpenedLeavesNoneOpen)
{
    midi.add_device("Pads", true);
    const int busy = midi.add_device("Busy", true);
    midi.refuse_open(busy, "Host error: device in use");
    frame->activate();
    ASSERT_EQ(open_device(), 0);
    EXPECT_EQ(frame->midi_problem(), "");

    midi.log.clear();
    frame->choose_device(1);
    EXPECT_EQ(midi.log, std::vector<std::string>({"close 0", "open 1"}));
    EXPECT_FALSE(frame->midi_input);
    EXPECT_EQ(frame->midi_problem(), "Host error: device in use");
    EXPECT_EQ(midi.open_count(), 0);
    EXPECT_TRUE(frame->midi_choices->IsEnabled());

    midi.queue(busy, press(60));
    midi.log.clear();
    frame->tick();
    EXPECT_TRUE(midi.log.empty());
    EXPECT_EQ(frame->entries(), std::vector<std::string>({"0/0/0"}));

    // A problem belongs to the input it came from.
    frame->choose_device(0);
    EXPECT_TRUE(frame->midi_input);
    EXPECT_EQ(frame->midi_problem(), "");
}

TEST_F(MidiInputTest, NamesThatAreNotUtf8AreReadAsLatin1)
{
    midi.add_device("Caf\xc3\xa9 UTF-8", true);
    midi.add_device("Caf\xe9 Latin-1", true);
    midi.add_device("", true);
    frame->activate();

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
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame);
    close.SetCanVeto(true);
    frame->ProcessWindowEvent(close);

    EXPECT_EQ(midi.log, std::vector<std::string>({"close 0"}));
    EXPECT_EQ(midi.open_count(), 0);
    EXPECT_FALSE(frame->midi_input);
    // The default processing went on to destroy the window.
    EXPECT_TRUE(wxPendingDelete.Member(frame));

    wxTheApp->ProcessIdle();
    frame = nullptr;
    EXPECT_EQ(midi.log, std::vector<std::string>({"close 0"}));
}

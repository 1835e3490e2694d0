// What a Windows screen reader gets through MSAA beyond the names and
// descriptions that the tests of all systems read: the values of the key
// panel, and the WinEvents on which it reads a changed name aloud.

#include "gui_test.h"

#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

namespace
{

HWND hwnd_of(wxWindow& window)
{
    return static_cast<HWND>(window.GetHWND());
}

// The window's MSAA name and value, as a screen reader asks for them.
struct Read
{
    std::string name;
    std::string value;
};

std::string utf8(BSTR text)
{
    const std::string converted =
        text ? wxString(text, SysStringLen(text)).utf8_string() : std::string("(none)");
    SysFreeString(text);
    return converted;
}

Read read(wxWindow& window)
{
    IAccessible* object = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(
        hwnd_of(window), OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if ( FAILED(found) || !object )
        return {"(no object)", "(no object)"};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR value = nullptr;
    object->get_accName(self, &name);
    object->get_accValue(self, &value);
    object->Release();
    return {utf8(name), utf8(value)};
}

// The name and description changes Windows reports for this process, as a
// screen reader's hook receives them.
class WinEvents
{
public:
    WinEvents()
    {
        s_events = &m_events;
        m_hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                                 &WinEvents::received, GetCurrentProcessId(), 0,
                                 WINEVENT_OUTOFCONTEXT);
    }

    ~WinEvents()
    {
        if ( m_hook )
            UnhookWinEvent(m_hook);
        s_events = nullptr;
    }

    bool hooked() const { return m_hook != nullptr; }

    // The events since the last call for the windows' own objects, as
    // "<window>: name" and "<window>: description", once the program has
    // sent those it delays to idle time.
    std::vector<std::string> take(const std::vector<std::pair<const char*, wxWindow*>>& windows)
    {
        process_pending_events();
        std::vector<std::string> seen;
        for ( const Event& event : m_events )
        {
            for ( const auto& [label, window] : windows )
            {
                if ( event.hwnd != hwnd_of(*window) )
                    continue;
                std::string text = label;
                if ( event.object != OBJID_CLIENT || event.child != CHILDID_SELF )
                    text += ": another object";
                else
                    text += event.kind == EVENT_OBJECT_NAMECHANGE ? ": name" : ": description";
                seen.push_back(text);
            }
        }
        m_events.clear();
        return seen;
    }

private:
    struct Event
    {
        DWORD kind;
        HWND hwnd;
        LONG object;
        LONG child;
    };

    static void CALLBACK received(HWINEVENTHOOK, DWORD kind, HWND hwnd, LONG object, LONG child,
                                  DWORD, DWORD)
    {
        if ( s_events )
            s_events->push_back({kind, hwnd, object, child});
    }

    static inline std::vector<Event>* s_events = nullptr;
    std::vector<Event> m_events;
    HWINEVENTHOOK m_hook = nullptr;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(MainFrameTest, KeyPanelValuesAreNamedAfterTheirLabelsAndReadAsValues)
{
    frame->activate();
    set_document({{0, 5, 0}, {2, 7, MESSAGE_FADER}});
    frame->select_grid_row(1);

    const struct
    {
        wxWindow* window;
        const char* name;
        const char* value;
    } cases[] = {
        {frame->midi_octave_text, "Midi Channel", "2"},
        {frame->note_text, "Note", "7"},
        {frame->action_text, "Action", "FADER_MASTER"},
    };
    for ( const auto& c : cases )
    {
        const Read seen = read(*c.window);
        EXPECT_EQ(seen.name, c.name) << c.value;
        EXPECT_EQ(seen.value, c.value) << c.name;
    }
    // A label itself keeps Windows' own object, which names it by its text.
    const Read label = read(*frame->midi_channel_label);
    EXPECT_EQ(label.name, "Midi Channel");
    EXPECT_EQ(label.value, "(none)");
    // The value follows the selection.
    frame->select_grid_row(0);
    EXPECT_EQ(read(*frame->midi_octave_text).value, "0");
}

TEST_F(MainFrameTest, GridChangesAreAnnouncedWhenTheyChangeWhatIsRead)
{
    frame->activate();
    set_document({{0, 5, 0}, {0, 7, 0}, {0, 9, 0}});
    // The inner window takes the focus; the grid as a whole says the same.
    const std::vector<std::pair<const char*, wxWindow*>> windows = {
        {"grid", frame->grid}, {"cells", frame->grid->GetGridWindow()}};
    WinEvents events;
    ASSERT_TRUE(events.hooked());
    events.take(windows);

    const Events both = {"grid: name", "grid: description", "cells: name", "cells: description"};
    const Events names = {"grid: name", "cells: name"};
    const struct
    {
        const char* step;
        std::function<void()> act;
        Events events;
    } cases[] = {
        {"another row", [this] { frame->select_grid_row(1); }, both},
        {"the same row again", [this] { frame->select_grid_row(1); }, {}},
        // Still row 2 of 3.
        {"its action",
         [this] { frame->document().set_action(&frame->document().entry(1), "BUTTON_GO7"); },
         names},
        {"undone", [this] { frame->document().undo(); }, names},
        {"a new control", [this] { frame->new_midi_key_used(0, 6, MESSAGE_PRESS); }, both},
    };
    for ( const auto& c : cases )
    {
        c.act();
        EXPECT_EQ(events.take(windows), c.events) << c.step;
    }
}

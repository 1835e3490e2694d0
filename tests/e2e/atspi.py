"""Reads the program's accessible tree over AT-SPI, as a screen reader does.

Usage: atspi.py focus | grid | activity | tree | fits | names | bar | window
  names  for 5 seconds, the accessible names the program announces as they
         change, one a line, as a screen reader hears of them
  focus  the object that has the keyboard focus, as "role: name"
  grid   the grid's accessible name and description, as "name | description"
  activity  the name of the activity line, the text beside the input list
  tree   the main window's tree, one object a line, indented
  fits   "fits" when the radio box and its choices lie whole inside the
         window's contents (between the menu bar and the status bar),
         otherwise what sticks out; then the sizes seen
  bar    the recovery bar's text and its shown buttons, as
         "text [Button] [Button]", or "no bar" while it is hidden
  window the program's active window, as "role: name", then every object
         in it that has a name, shown or not (a closed menu's items), one a
         line; line breaks in a name are written as "\\n". A list's cells
         are left out: they are the map's words, never translated.
With $TONVIK_PID set, the program of that process id is read, for when two
run at once.
"""
import os
import sys

import pyatspi

APPLICATION = "tonvik"


def application():
    pid = os.environ.get("TONVIK_PID")
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APPLICATION and (
                pid is None or app.get_process_id() == int(pid)):
            return app
    sys.exit("no accessible application named " + APPLICATION)


def walk(accessible):
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def line(accessible):
    text = "%s: %s" % (accessible.getRoleName(), accessible.name)
    if accessible.getState().contains(pyatspi.STATE_CHECKED):
        text += " (checked)"
    return text


def focus():
    focused = [a for a in walk(application())
               if a.getState().contains(pyatspi.STATE_FOCUSED)]
    # The object itself, not a container that reports focus with it.
    return line(focused[-1]) if focused else "nothing"


def grid():
    # The grid is the one scrolled pane of the main window; its first child
    # is the part that takes the focus.
    for accessible in walk(application()):
        if accessible.getRole() == pyatspi.ROLE_SCROLL_PANE:
            cells = accessible.getChildAtIndex(0)
            return "%s | %s" % (cells.name, cells.description)
    return "no grid"


def activity():
    # The line is the one text of the panel that follows the input list.
    for accessible in walk(application()):
        if accessible.getRole() == pyatspi.ROLE_COMBO_BOX:
            beside = accessible.parent.getChildAtIndex(accessible.getIndexInParent() + 1)
            return beside.getChildAtIndex(0).name
    return "no input list"


def relations(accessible):
    words = []
    for relation in accessible.getRelationSet():
        kind = relation.getRelationType().value_nick
        if kind in ("label-for", "labelled-by"):
            targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
            words.append("%s %r" % (kind, targets))
    return words


def tree():
    lines = []

    def dump(accessible, depth):
        states = accessible.getState()
        marks = [word for state, word in ((pyatspi.STATE_FOCUSED, "focused"),
                                          (pyatspi.STATE_CHECKED, "checked"))
                 if states.contains(state)]
        text = "  " * depth + "[%s] %r" % (accessible.getRoleName(), accessible.name)
        if accessible.description:
            text += " description=%r" % accessible.description
        lines.append(" ".join([text] + marks + relations(accessible)))
        for index in range(accessible.childCount):
            child = accessible.getChildAtIndex(index)
            if child is not None:
                dump(child, depth + 1)

    for window in application():
        if window is not None and window.name == "Tonvik":
            dump(window, 0)
    return "\n".join(lines)


def box(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x, extents.y, extents.x + extents.width, extents.y + extents.height


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1]
            and inner[2] <= outer[2] and inner[3] <= outer[3])


def fits():
    window = [w for w in application() if w is not None and w.name == "Tonvik"][0]
    # The frame holds a filler with the menu bar, the panel of the contents
    # and the status bar, in that order.
    contents = box(window.getChildAtIndex(0).getChildAtIndex(1))
    radio = [a for a in walk(window)
             if a.getRole() == pyatspi.ROLE_RADIO_BUTTON
             or (a.getRole() == pyatspi.ROLE_PANEL and a.name == "Midi message type")]
    if len(radio) != 4:
        return "expected the radio box and 3 choices, found %d objects" % len(radio)
    out = ["%s %s" % (a.name, box(a)) for a in radio if not inside(box(a), contents)]
    frame = box(window)
    sizes = "window %dx%d, contents %s" % (frame[2] - frame[0], frame[3] - frame[1], contents)
    return ("fits" if not out else "outside the contents: " + "; ".join(out)) + "\n" + sizes


def names():
    from gi.repository import GLib

    heard = []

    def changed(event):
        if event.host_application and event.host_application.name == APPLICATION:
            heard.append(event.source.name)
            print(event.source.name, flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    # Tells the caller that the listener is in place.
    print("listening", flush=True)
    GLib.timeout_add_seconds(5, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    return "heard %d" % len(heard)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def bar():
    # The panel that holds the Restore button, shown or not.
    for accessible in walk(application()):
        if accessible.getRole() == pyatspi.ROLE_PUSH_BUTTON and accessible.name == "Restore":
            panel = accessible.parent
            if not showing(panel):
                return "no bar"
            words = []
            for index in range(panel.childCount):
                child = panel.getChildAtIndex(index)
                if child is None or not showing(child):
                    continue
                if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                    words.append("[%s]" % child.name)
                else:
                    words.insert(0, child.name.replace("\n", " / "))
            return " ".join(words)
    return "no recovery bar in the window"


def window():
    active = [w for w in application()
              if w is not None and w.getState().contains(pyatspi.STATE_ACTIVE)]
    if not active:
        return "no active window"
    lines = []
    for accessible in walk(active[0]):
        if accessible.name and accessible.getRole() != pyatspi.ROLE_TABLE_CELL:
            lines.append("%s: %s" % (accessible.getRoleName(), accessible.name.replace("\n", "\\n")))
    return "\n".join(lines)


COMMANDS = {"focus": focus, "grid": grid, "activity": activity, "tree": tree, "fits": fits,
            "names": names, "bar": bar, "window": window}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in COMMANDS:
        sys.exit(__doc__)
    print(COMMANDS[sys.argv[1]]())

#!/bin/sh
# The real program in German, started as a German desktop starts it
# (LANGUAGE=de and a German locale), with the PortMidi stand-in preloaded,
# under a window manager on the X display given by xvfb-run and on a private
# D-Bus session, read over AT-SPI as a screen reader reads it:
#   1. the main window, a map opened and a pad learned: its menus, buttons,
#      labels, choices, the grid's columns and selected row, the activity;
#   2. the action chooser, from Enter on the grid;
#   3. the unsaved-changes question, from New, with GTK's stock buttons;
#   4. the box of a save that fails, the map's folder gone meanwhile, with
#      the C library's reason;
# then Ctrl+Q and "Don't Save" end the program. Every text expected is read
# from the catalogue its words come from (the program's, GTK's, the C
# library's) and must differ from the English one, so that a catalogue not
# loaded or a text left untranslated fails the test.
# Usage: german_start_to_finish.sh tonvik libfake_portmidi.so python3 LOCALE_FOLDER
# LOCALE_FOLDER holds the program's catalogues, de/LC_MESSAGES/tonvik.mo.
set -u

program=$1
fake=$2
python=$3
program_mo=$4/de/LC_MESSAGES/tonvik.mo
gtk_mo=/usr/share/locale/de/LC_MESSAGES/gtk30.mo
libc_mo=/usr/share/locale/de/LC_MESSAGES/libc.mo
atspi="$(dirname "$0")/atspi.py"
catalogue="$(dirname "$0")/catalogue.py"

. "$(dirname "$0")/driver.sh"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

for mo in "$program_mo" "$gtk_mo" "$libc_mo"; do
    [ -f "$mo" ] || fail "no catalogue $mo"
done

# GTK and the C library speak German only under a German locale, which a
# German desktop has; where the machine has none, one is made for the test.
locales=""
if locale -a | grep -qix 'de_DE\.utf-\{0,1\}8'; then
    :
else
    locales=$work/locales
    mkdir -p "$locales"
    localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >"$work/localedef.txt" 2>&1 ||
        fail "no German locale could be made: $(cat "$work/localedef.txt")"
fi

# german [OPTIONS] MSGID [VALUE...]: MSGID as the program's German catalogue
# says it; catalogue.py's options. gtk and libc: the same from GTK's and the
# C library's catalogues.
german()
{
    "$python" "$catalogue" "$program_mo" "$@"
}

gtk()
{
    "$python" "$catalogue" "$gtk_mo" --mark _ "$@"
}

libc()
{
    "$python" "$catalogue" "$libc_mo" "$@"
}

# wants ROLE FROM [OPTIONS] MSGID [VALUE...]: the active window must have an
# object of ROLE named as FROM (german, gtk or libc) says MSGID; expect_window
# waits for all that are wanted.
wants()
{
    role=$1
    from=$2
    shift 2
    name=$("$from" "$@") || fail "no German text for the $role '$*'"
    printf '%s: %s\n' "$role" "$name" >>"$work/expected"
}

# wants_text ROLE NAME: the same for a name put together here.
wants_text()
{
    printf '%s: %s\n' "$1" "$2" >>"$work/expected"
}

expect_window()
{
    tries=0
    while :; do
        "$python" "$atspi" window >"$work/window" 2>&1
        missing=$(grep -Fxv -f "$work/window" "$work/expected")
        [ -n "$missing" ] || break
        tries=$((tries + 1))
        if [ "$tries" -ge 25 ]; then
            echo "The active window read:" >&2
            cat "$work/window" >&2
            fail "the active window has none of: $missing"
        fi
        sleep 0.2
    done
    : >"$work/expected"
}

mkdir -p "$work/cwd/Karten"
printf '<MIDIMAP><BUTTONS><BUTTON octave="0" note="9"/></BUTTONS></MIDIMAP>\n' \
    >"$work/cwd/Karten/show.cvmidi"
# The path the program names, links resolved as its working folder has them.
folder=$(cd "$work/cwd" && pwd -P)/Karten

plug_in_pads
start_window_manager
(
    cd "$work/cwd" &&
    env -u LC_ALL -u LC_MESSAGES LANGUAGE=de LANG=de_DE.UTF-8 ${locales:+LOCPATH="$locales"} \
        XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" \
        TONVIK_FAKE_MIDI_DEVICES="$work/devices" TONVIK_FAKE_MIDI_PLAY="$work/play" \
        TONVIK_FAKE_MIDI_LOG="$work/log" LD_PRELOAD="$fake" \
        "$program" Karten/show.cvmidi >"$work/stdout.txt" 2>"$work/stderr.txt"
) &
pid=$!
wait_for "the map's window" active_window_named "show.cvmidi – Tonvik"
window=$(xdotool getactivewindow)
wait_for "an input to be opened" grep -q '^open ' "$work/log"

# 1. A pad on note 36, learned beside the map's 0/9.
play $pads 90 24 7f 80 24 00
button=$(german --context "control kind" Button) || fail "no German name for a button"
also=$(german "also on %s" 0/9) || fail "no German 'also on'"
row=$(german "Row %1\$d of %2\$d" 2 2) || fail "no German row number"
expect grid "$button, 0/36, BUTTON_DBO, $also | $row"
message=$(german "Note Off ch %d, note %d, velocity %d" 1 36 0) || fail "no German message"
learned=$(german "%1\$s → new %2\$s %3\$s" "$message" "$button" "0/36 DBO") ||
    fail "no German activity"
activity=$(german --may-match "%s: %s" "Pads MIDI 1" "$learned") || fail "no activity pattern"
columns=$(german "Columns:") || fail "no German 'Columns:'"
for column in Type Note "Action to execute" Shared; do
    same=""
    [ "$column" = Note ] && same=--may-match
    name=$(german $same "$column") || fail "no German column '$column'"
    columns="$columns $name,"
done
: >"$work/expected"
wants menu german "&Main"
wants menu german "&Edit"
wants "menu item" german "&New"
wants "menu item" german "&Load"
wants "menu item" german "Save &as"
wants "menu item" german "&Save"
wants "menu item" german "Simulate &Key"
wants "menu item" german "&Redo"
wants "menu item" german "Select &All"
wants "push button" german "&Delete"
wants "push button" german "Set&Action"
wants label german "Midi Channel"
wants label german "Action"
wants panel german "Midi message type"
wants "radio button" german "Detect button change by key press/release"
wants "radio button" german "Detect buton change by note value"
wants "radio button" german "Detect button change by change note"
wants_text panel "${columns%,}"
wants_text label "$activity"
expect_window

# 2. The chooser of the selected row's action.
xdotool key Return
wait_for "the action chooser" active_window_is_not "$window"
wants frame german "Action for %1\$s %2\$s" "$button" 0/36
wants "push button" german "Ok"
wants "push button" german "Cancel"
expect_window
xdotool key Escape
wait_for "the action chooser to close" active_window_is "$window"

# 3. New asks about the unsaved pad; Cancel keeps it.
xdotool key ctrl+n
wait_for "the unsaved-changes question" active_window_is_not "$window"
wants alert gtk Warning
wants label german "Save changes to %s?" show.cvmidi
wants label german "If you don't save, your changes will be lost."
wants "push button" german "Do&n't Save"
wants "push button" gtk --context "Stock label" _Save
wants "push button" gtk --context "Stock label" _Cancel
expect_window
# The question is active a moment before its buttons take keys.
sleep 0.5
xdotool key Escape
wait_for "the question to close" active_window_is "$window"

# 4. The map's folder is gone: Save fails, and its box says why.
mv "$work/cwd/Karten" "$work/cwd/Alt"
problems=$(german Problems) || fail "no German 'Problems'"
xdotool key ctrl+s
wait_for "the failed save's box" active_window_named "$problems"
reason=$(libc "No such file or directory") || fail "no German reason"
gone=$(german "The folder %s does not exist." "$folder") || fail "no German 'does not exist'"
nothing=$(german "Nothing was written.") || fail "no German 'Nothing was written.'"
wants alert gtk Error
wants label german "Problem saving the file"
wants_text label "$folder/show.cvmidi\\n$reason\\n\\n$gone\\n$nothing"
wants "push button" gtk --context "Stock label" --may-match _OK
expect_window
sleep 0.5
xdotool key Return
wait_for "the failed save's box to close" active_window_is "$window"
[ ! -e "$work/cwd/Karten" ] || fail "the failed save made the map's folder"

# The pad is still unsaved: Ctrl+Q asks, and "Don't Save", by its German
# access key, ends the program.
dont_save=$(german --access-key "Do&n't Save") || fail "no access key for 'Don't Save'"
xdotool key ctrl+q
wait_for "Ctrl+Q to ask about the unsaved pad" active_window_is_not "$window"
sleep 0.5
xdotool key "alt+$dont_save"
wait_for "Ctrl+Q to close the program" program_exited
wait "$pid" || fail "the program exited with status $?"
tail -n 2 "$work/log" | tr '\n' ' ' | grep -qx "close $pads terminate " ||
    fail "closing did not release MIDI: $(tail -n 2 "$work/log")"
[ ! -s "$work/stdout.txt" ] || fail "the program wrote to standard output: $(cat "$work/stdout.txt")"

echo "german start to finish: the main window, the chooser, the unsaved-changes question" \
     "and a failed save's box read in German over AT-SPI, GTK's buttons included"

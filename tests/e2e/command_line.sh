#!/bin/sh
# The real program's command line: --help, --version and a wrong option
# answer without a display, and a start without one says so in a line;
# "tonvik MAP" opens MAP once the window is set up, read over AT-SPI as a
# screen reader reads the grid, and lists it in "Open Recent" for the next
# start; a map that cannot be read is told in the load's box, leaves the new
# map and is not listed; a map named from a sub-folder is saved where it came
# from. Runs under a window manager on the X display given by xvfb-run and on
# a private D-Bus session, with the PortMidi stand-in preloaded.
# Usage: command_line.sh tonvik libfake_portmidi.so python3
set -u

program=$1
fake=$2
python=$3
atspi="$(dirname "$0")/atspi.py"

. "$(dirname "$0")/driver.sh"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

# Without a display, as in a terminal over ssh or a packaging script.
env -u DISPLAY "$program" --help >"$work/help" 2>&1 || fail "--help did not exit with 0"
head -n 1 "$work/help" | grep -qx 'Usage: tonvik \[--help\] \[--version\] \[MAP\]' ||
    fail "--help printed: $(cat "$work/help")"
# In the user's language, from the catalogues built beside the program.
LANGUAGE=de env -u DISPLAY "$program" --help >"$work/help" 2>&1 || fail "--help in German did not exit with 0"
head -n 1 "$work/help" | grep -qx 'Aufruf: tonvik \[--help\] \[--version\] \[MAP\]' ||
    fail "--help under LANGUAGE=de printed: $(cat "$work/help")"
grep -q '^  -h, --help     diese Hilfe anzeigen und beenden$' "$work/help" ||
    fail "--help under LANGUAGE=de printed: $(cat "$work/help")"
version=$(env -u DISPLAY "$program" --version) || fail "--version did not exit with 0"
[ "$version" = "tonvik $(sed -n '1s/^tonvik (\([^)]*\)).*/\1/p' "$(dirname "$0")/../../data/changelog")" ] ||
    fail "--version printed '$version'"
env -u DISPLAY "$program" --bogus >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited with $status"
[ ! -s "$work/out" ] || fail "an unknown option printed to standard output: $(cat "$work/out")"
grep -qx 'Usage: tonvik \[--help\] \[--version\] \[MAP\]' "$work/err" ||
    fail "an unknown option printed: $(cat "$work/err")"

# Without a display, as over ssh without X forwarding: one line saying what
# was tried, and status 1, rather than the toolkit's errors and a trap.
for display in "" :7777; do
    if [ -z "$display" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$work/out" 2>"$work/err"
        status=$?
        said="tonvik: cannot open display: DISPLAY and WAYLAND_DISPLAY are not set"
    else
        env -u WAYLAND_DISPLAY DISPLAY="$display" "$program" >"$work/out" 2>"$work/err"
        status=$?
        said="tonvik: cannot open display: DISPLAY=$display"
    fi
    [ "$status" -eq 1 ] || fail "without a display ('$display') the program exited with $status"
    [ "$(cat "$work/err")" = "$said" ] ||
        fail "without a display ('$display') the program printed: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "without a display it printed to standard output: $(cat "$work/out")"
done

# open [MAP]: starts the program, on MAP if given, named from the working
# folder, $from or by default $work/cwd. Its settings are kept in
# $work/config, never in the home of whoever runs the tests.
open()
{
    mkdir -p "$work/cwd"
    (
        cd "${from:-$work/cwd}" &&
        XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
        TONVIK_FAKE_MIDI_DEVICES="$work/devices" TONVIK_FAKE_MIDI_PLAY="$work/play" \
        TONVIK_FAKE_MIDI_LOG="$work/log" LD_PRELOAD="$fake" \
        exec "$program" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt"
    ) &
    pid=$!
}

settings="$work/config/tonvik/tonvik.conf"

quit()
{
    xdotool key ctrl+q
    wait_for "Ctrl+Q to close the program" program_exited
    wait "$pid" || fail "the program exited with status $?"
}

: >"$work/devices"
start_window_manager
mkdir -p "$work/cwd/My maps"
cat >"$work/cwd/My maps/Show é.cvmidi" <<'EOF_MAP'
<MIDIMAP><BUTTONS>
<BUTTON octave="2" note="5" action="BUTTON_GO1"/><BUTTON octave="0" note="9"/>
</BUTTONS><FADERS><FADER octave="1" note="7" playback_number="4"/></FADERS></MIDIMAP>
EOF_MAP

open "My maps/Show é.cvmidi"
wait_for "the map's window" active_window_named "Show é.cvmidi – Tonvik"
expect grid "Button, 0/9, BUTTON_DBO | Row 1 of 3"
quit
recent="[RecentMaps]
1=$work/cwd/My maps/Show é.cvmidi"
[ "$(cat "$settings")" = "$recent" ] || fail "the settings read: $(cat "$settings")"

# The next start lists it first in "Open Recent" (Alt+M, O), as "1".
open
wait_for "the window" active_window_named "Tonvik"
sleep 0.5
xdotool key alt+m o 1
wait_for "the map from Open Recent" active_window_named "Show é.cvmidi – Tonvik"
expect grid "Button, 0/9, BUTTON_DBO | Row 1 of 3"
quit

printf '<MIDIMAP><BUTTONS>' >"$work/cwd/torn.cvmidi"
mkdir "$work/cwd/folder.cvmidi"
for map in missing.cvmidi torn.cvmidi folder.cvmidi; do
    open "$map"
    wait_for "the load's box about $map" active_window_named "Problems"
    sleep 0.5
    xdotool key Return
    wait_for "the new map after $map" active_window_named "Tonvik"
    expect grid "Button, 0/0, BUTTON_DBO | Row 1 of 1"
    quit
done
# Maps that could not be loaded are not listed.
[ "$(cat "$settings")" = "$recent" ] || fail "the settings read: $(cat "$settings")"

# "tonvik ../map.cvmidi" from a sub-folder, a row deleted, Save, Yes: the map
# opened is written, and another map, one folder further up (where the same
# words lead from the map's own folder), stays as it was.
mkdir -p "$work/top/sub"
cp "$work/cwd/My maps/Show é.cvmidi" "$work/top/map.cvmidi"
printf '<MIDIMAP><BUTTONS><BUTTON octave="9" note="9"/></BUTTONS></MIDIMAP>\n' >"$work/map.cvmidi"
cp "$work/map.cvmidi" "$work/other-map.before"
from="$work/top/sub"
open ../map.cvmidi
unset from
wait_for "the map's window" active_window_named "map.cvmidi – Tonvik"
expect grid "Button, 0/9, BUTTON_DBO | Row 1 of 3"
xdotool key Delete
expect grid "Fader, 1/7, FADER_PLAYBACK_4 | Row 1 of 2"
xdotool key ctrl+s
wait_for "the question before the map is replaced" active_window_named "File already exists"
sleep 0.5
xdotool key Return
wait_for "the map saved" active_window_named "map.cvmidi – Tonvik"
cmp -s "$work/map.cvmidi" "$work/other-map.before" ||
    fail "Save wrote over the map one folder up: $(cat "$work/map.cvmidi")"
[ "$(grep -c -e '<BUTTON ' -e '<FADER ' "$work/top/map.cvmidi")" -eq 2 ] ||
    fail "the map opened was not saved: $(cat "$work/top/map.cvmidi")"
quit

echo "command line: --help, --version and a wrong option without a display, and a start" \
     "without one told in a line; a map named with a space and a non-ASCII letter opened," \
     "kept in the settings and opened again from Open Recent; missing, torn and folder maps" \
     "told and not kept; a map named from a sub-folder saved where it came from"

#!/bin/sh
# Maps a 16-pad controller from the keyboard alone, both ways, in the real
# program with the PortMidi stand-in preloaded, and reads the activity line
# over AT-SPI as a screen reader does. Assign in Sequence: Ctrl+L, "go1",
# Enter, the pads touched top row first (not in the grid's order), Escape;
# the saved map is compared byte for byte, and one Ctrl+Z gives back the map
# as it was. Fill Series: Ctrl+A, Ctrl+D, "go1", Enter over the same pads
# learned anew; then five rows selected with Shift+Down go with one Delete
# and come back with one Ctrl+Z.
# Usage: sequence_start_to_finish.sh tonvik libfake_portmidi.so python3 in_sequence.cvmidi filled.cvmidi
set -u

program=$1
fake=$2
python=$3
in_sequence=$4
filled=$5
atspi="$(dirname "$0")/atspi.py"
started=$(date +%s.%N)

. "$(dirname "$0")/driver.sh"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

# keys CHORDS...: presses each chord (a chord counts once) and counts them.
pressed=0
keys()
{
    for chord in "$@"; do
        xdotool key "$chord"
        pressed=$((pressed + 1))
        sleep 0.1
    done
}

# type_keys TEXT: types TEXT, a key a character, and counts them.
type_keys()
{
    xdotool type --delay 20 "$1"
    pressed=$((pressed + ${#1}))
}

# choose_first TITLE TEXT: the chooser the last keys opened, titled TITLE,
# takes the action found by TEXT and Enter.
choose_first()
{
    wait_for "the chooser '$1'" active_window_named "$1"
    type_keys "$2"
    keys Return
    wait_for "the chooser '$1' to close" active_window_is "$window"
}

# The pads of a 4 by 4 controller, top row first: notes 48 to 51, 44 to 47,
# 40 to 43 and 36 to 39.
touch_pads_top_row_first()
{
    for row in 48 44 40 36; do
        for note in $row $((row + 1)) $((row + 2)) $((row + 3)); do
            hex=$(printf '%02x' "$note")
            play $pads 90 "$hex" 7f 80 "$hex" 00
        done
    done
}

hint="Touch a control; Space skips"

plug_in_pads
start_window_manager
start_program "$program" "$fake"
save_as empty

# Assign in Sequence.
keys ctrl+l
choose_first "Assign in Sequence" go1
expect activity "Next: BUTTON_GO1. $hint GO1, Backspace takes back the last, Escape ends"
touch_pads_top_row_first
expect activity "Button 0/39 ← BUTTON_GO16, was BUTTON_DBO. Next: BUTTON_GO17. $hint GO17, Backspace takes back the last, Escape ends"
keys Escape
expect activity "Button 0/39 ← BUTTON_GO16, was BUTTON_DBO. Assign in Sequence ended: BUTTON_GO1–BUTTON_GO16 given to 16 controls"
[ "$pressed" -le 8 ] || fail "16 pads took $pressed keys, more than 8"
save_as pads
diff -u "$in_sequence" "$work/cwd/pads.cvmidi" >&2 || fail "the map of the pass differs from $in_sequence"

# One undo takes the whole pass back.
xdotool key ctrl+z
expect grid "Button, 0/0, BUTTON_DBO | Row 1 of 1"
xdotool key ctrl+s
wait_for "the undone map to be saved" cmp -s "$work/cwd/empty.cvmidi" "$work/cwd/pads.cvmidi"

# Fill Series over the same pads, learned anew, once the default entry is
# deleted.
touch_pads_top_row_first
xdotool key ctrl+Home Delete
expect grid "Button, 0/36, BUTTON_DBO, also on 0/37, 0/38, 0/39, 0/40 and 11 more | Row 1 of 16"
pressed=0
keys ctrl+a ctrl+d
choose_first "Fill Series" go1
expect activity "Filled 16 rows with BUTTON_GO1–BUTTON_GO16"
[ "$pressed" -le 8 ] || fail "filling 16 pads took $pressed keys, more than 8"
xdotool key ctrl+s
wait_for "the filled map to be saved" cmp -s "$filled" "$work/cwd/pads.cvmidi"

# Five rows, 0/38 to 0/42, with one Delete, and back with one undo.
xdotool key Down Down shift+Down shift+Down shift+Down shift+Down Delete
expect activity "Deleted 5 entries"
expect grid "Button, 0/43, BUTTON_GO8 | Row 3 of 11"
xdotool key ctrl+z
expect grid "Button, 0/38, BUTTON_GO3 | Row 3 of 16"
xdotool key ctrl+s
wait_for "the map to be saved again" cmp -s "$filled" "$work/cwd/pads.cvmidi"

close_program
[ ! -s "$work/stdout.txt" ] || fail "the program wrote to standard output: $(cat "$work/stdout.txt")"

echo "sequence start to finish: 16 pads by Assign in Sequence and by Fill Series, 8 keys or fewer" \
     "each, one undo each; $(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }') s"

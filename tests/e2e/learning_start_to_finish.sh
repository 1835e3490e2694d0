#!/bin/sh
# Learns a controller through the program's own PortMidi wrapper: the real
# program runs with a PortMidi stand-in preloaded, under a window manager on
# the X display given by xvfb-run. The ALSA loop-back port is listed before
# the controller, as on a stock Linux machine. The test learns a button of
# each style and a fader, gives the fader an action, saves through the "Save
# as" dialog, compares the file, and checks from the stand-in's call log
# which inputs were opened and that closing the window releases MIDI.
# Usage: learning_start_to_finish.sh path/to/tonvik path/to/libfake_portmidi.so expected.cvmidi
set -u

program=$1
fake=$2
expected=$3
started=$(date +%s.%N)

. "$(dirname "$0")/driver.sh"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

check_fake_exports "$program" "$fake"

plug_in_pads
start_window_manager
start_program "$program" "$fake"

learn_controls
save_as show
close_program

diff -u "$expected" "$work/cwd/show.cvmidi" >&2 || fail "the saved map differs from $expected"

cat >"$work/expected-log" <<EOF
initialize
terminate
initialize
open $pads
read $pads 3
read $pads 2
read $pads 2
read $pads 3
close $pads
terminate
EOF
diff -u "$work/expected-log" "$work/log" >&2 || fail "unexpected PortMidi calls"

[ ! -s "$work/stdout.txt" ] || {
    cat "$work/stdout.txt" >&2
    fail "the program wrote to standard output"
}

echo "learning start to finish: 3 button styles and a fader learned, an action set, saved;" \
     "loop-back port never opened;" \
     "$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }') s"

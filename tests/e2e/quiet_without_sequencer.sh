#!/bin/sh
# The real program with the real PortMidi on a machine without an ALSA
# sequencer (no /dev/snd/seq, as in a container or on a machine without
# sound hardware): for 10 s it looks for MIDI inputs as it runs, and must
# print nothing of ALSA's on standard error, where each start of PortMidi
# would print "ALSA lib ... open /dev/snd/seq failed"; the activity line,
# read over AT-SPI, says it instead. Runs under a window manager on the X
# display given by xvfb-run and on a private D-Bus session.
# Usage: quiet_without_sequencer.sh tonvik python3
set -u

program=$1
python=$2
atspi="$(dirname "$0")/atspi.py"

. "$(dirname "$0")/driver.sh"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

sequencer=false
if [ -e /dev/snd/seq ]; then
    sequencer=true
    echo "note: this machine has an ALSA sequencer; the test shows only that a run prints nothing of ALSA's"
fi

start_window_manager
launch_program "$program"

# Five checks for devices, one every 2 s; how long they take is not checked.
sleep 10
if ! $sequencer; then
    expect activity "No MIDI input: open /dev/snd/seq failed: No such file or directory"
fi
close_program

if grep -q 'ALSA lib' "$work/stderr.txt"; then
    fail "ALSA printed $(grep -c 'ALSA lib' "$work/stderr.txt") lines on standard error:" \
         "$(grep 'ALSA lib' "$work/stderr.txt" | head -n 3)"
fi
echo "quiet without a sequencer: no line of ALSA's on standard error in 10 s of running"

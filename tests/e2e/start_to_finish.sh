#!/bin/sh
# Starts the real program on the X display given by xvfb-run, as a user
# would: under a window manager, looks at the window through a screenshot
# read by OCR, then closes it through the window manager and expects a clean
# exit. Usage: start_to_finish.sh path/to/tonvik
set -u

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" "$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tonvik$' | head -n 1)
[ -n "$window" ] || fail "no window titled Tonvik appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "Tonvik" ] || fail "window title is '$title'"

# Give the first activation time to fill the grid and the window time to paint.
sleep 2
# The grid has the focus at start, and OCR cannot read the focused selection
# with the cursor's frame inside it; Tab takes the focus on to "Delete" and
# leaves the row drawn as a selection without focus.
xdotool windowactivate --sync "$window" key Tab 2>/dev/null
sleep 0.5
import -window "$window" "$work/shot.png" || fail "no screenshot"

# Black text on light backgrounds reads as it is; the selected row's light
# text on grey reads once the picture is negated and thresholded.
convert "$work/shot.png" -colorspace Gray -resize 300% "$work/plain.png"
convert "$work/shot.png" -colorspace Gray -negate -threshold 15% -resize 400% "$work/negated.png"
tesseract "$work/plain.png" "$work/plain" >/dev/null 2>&1 || fail "tesseract failed"
tesseract "$work/negated.png" "$work/negated" >/dev/null 2>&1 || fail "tesseract failed"
cat "$work/plain.txt" "$work/negated.txt" >"$work/seen.txt"

grep -q "No midi" "$work/seen.txt" || fail "the device choice does not show 'No midi'"
grep -q "Action to execute" "$work/seen.txt" || fail "the grid's column labels are missing"
# OCR reads the digit 0 as O at times.
rows=$(grep -c "Button.*[0O]/[0O].*BUTTON_DBO" "$work/negated.txt")
[ "$rows" -eq 1 ] || {
    cat "$work/seen.txt" >&2
    fail "expected one grid row 'Button 0/0 BUTTON_DBO', saw $rows"
}

started=$(date +%s)
wmctrl -i -c "$window" || fail "the window manager could not close the window"
status=""
while [ $(( $(date +%s) - started )) -lt 10 ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        break
    fi
    sleep 0.2
done
if [ -z "$status" ]; then
    kill "$pid"
    fail "the program was still running 10 s after its window was closed"
fi
[ "$status" -eq 0 ] || fail "the program exited with status $status"

echo "start to finish: window, default row and 'No midi' seen; clean exit"

#!/bin/sh
# Starts a Windows tonvik.exe under Wine on the current X display, waits for
# its "Tonvik" window and closes it with Alt+F4 as a user would; fails unless
# the program then ends with status 0. Run it under xvfb-run.
set -eu

program=$1
wine "$program" &
pid=$!

window=""
for second in $(seq 60); do
    window=$(xdotool search --name '^Tonvik$' 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
        break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$program ended before its window showed" >&2
        wait "$pid" || true
        exit 1
    fi
    sleep 1
done
if [ -z "$window" ]; then
    echo "no window \"Tonvik\" after ${second} s" >&2
    kill "$pid"
    exit 1
fi
echo "window \"Tonvik\" after about ${second} s"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+F4
status=0
for second in $(seq 30); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
        echo "tonvik.exe ended with status $status"
        exit "$status"
    fi
    sleep 1
done
echo "tonvik.exe still runs 30 s after Alt+F4" >&2
kill "$pid"
exit 1

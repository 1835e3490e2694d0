#!/bin/sh
# start-and-close.sh [--while COMMAND] TITLE PROGRAM [ARGUMENT...]: runs
# PROGRAM (wine and what it is to run) on the current X display, waits for a
# window titled TITLE exactly, runs the shell command COMMAND, if given, while
# the window shows, and closes the window with Alt+F4 as a user would. Fails
# unless the window showed, COMMAND succeeded and PROGRAM then ended with
# status 0. Run it under xvfb-run.
set -eu

# Messages go out through printf: what they quote may hold Windows paths,
# whose "\t" dash's echo would take for a tab.
during=""
if [ "${1:-}" = --while ]; then
    during=$2
    shift 2
fi
title=$1
shift
"$@" &
pid=$!

# xdotool takes a regular expression.
pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
window=""
for second in $(seq 60); do
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
        break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        printf '%s ended before its window showed\n' "$*" >&2
        wait "$pid" || true
        exit 1
    fi
    sleep 1
done
if [ -z "$window" ]; then
    echo "no window \"$title\" after ${second} s" >&2
    kill "$pid"
    exit 1
fi
echo "window \"$title\" after about ${second} s"

failed=0
if [ -n "$during" ] && ! sh -c "$during"; then
    failed=1
fi

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+F4
status=0
for second in $(seq 30); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
        printf '%s ended with status %s\n' "$*" "$status"
        if [ "$failed" -ne 0 ]; then
            printf 'while "%s" showed, this failed: %s\n' "$title" "$during" >&2
            exit 1
        fi
        exit "$status"
    fi
    sleep 1
done
printf '%s still runs 30 s after Alt+F4\n' "$*" >&2
kill "$pid"
exit 1

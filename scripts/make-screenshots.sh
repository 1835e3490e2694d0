#!/bin/sh
# Remakes the user guide's screenshots and its example map file: runs the
# built program under Xvfb with the tests' PortMidi stand-in, plays a small
# controller into it and photographs the main window, the action chooser and
# "Select key", and the main window in each language; then the example map's exported overview (see
# make-overview-image.sh, which needs Chromium). Needs a build with the tests (the stand-in is a test target):
#   cmake -S . -B build && cmake --build build --target tonvik fake_portmidi
#   scripts/make-screenshots.sh [build folder]
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

if [ -z "${TONVIK_SCREENSHOTS_DISPLAY:-}" ]; then
    TONVIK_SCREENSHOTS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" sh "$0" "$build"
fi

program="$build/tonvik"
fake="$build/tests/libfake_portmidi.so"
images="$root/docs/images"

. "$root/tests/e2e/driver.sh"

[ -x "$program" ] || fail "no program at $program"
[ -f "$fake" ] || fail "no PortMidi stand-in at $fake (build the fake_portmidi target)"
check_fake_exports "$program" "$fake"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

# shot NAME WINDOW: the window with its frame, as docs/images/NAME.png.
shot()
{
    sleep 0.5
    import -frame -window "$2" "$work/shot.png" || fail "no screenshot of $1"
    # Without the time stamps, a picture that did not change stays the same file.
    convert "$work/shot.png" -strip -define png:exclude-chunks=date,time "$images/$1.png"
    echo "wrote docs/images/$1.png"
}

mkdir -p "$images"
plug_in_pads
start_window_manager
start_program "$program" "$fake"

# Two pads, a pad that sends its state as a note value, a button that sends
# control changes, and two faders.
play $pads 90 24 7f 80 24 00
play $pads 90 25 7f 80 25 00
play $pads 91 28 7f 91 28 00
play $pads b0 40 7f b0 40 00
play $pads b0 07 0a b0 07 0b b0 07 0c
play $pads b0 08 30 b0 08 31
choose_action playback_2  # for the fader on controller 8
play $pads b0 07 0d b0 07 0e
choose_action playback_1
play $pads 90 25 7f 80 25 00
choose_action go2
play $pads 90 24 7f 80 24 00
choose_action go1
shot main-window "$window"

# As the chooser opens, on the control's own action.
open_action_chooser
shot action-chooser "$(xdotool getactivewindow)"
xdotool key Escape
wait_for "the action chooser to close" active_window_is "$window"

xdotool key ctrl+k
wait_for "the 'Select key' dialog" active_window_named "Select key"
shot select-key "$(xdotool getactivewindow)"
xdotool key Escape
wait_for "'Select key' to close" active_window_is "$window"

save_as example
cp "$work/cwd/example.cvmidi" "$root/docs/example.cvmidi"
echo "wrote docs/example.cvmidi"
close_program

# The same map in each language of the catalogues, as main-window-LANGUAGE,
# from a folder whose name the status bar shows the same each time.
shows=/tmp/tonvik-screenshots
mkdir -p "$shows"
cp "$root/docs/example.cvmidi" "$shows/example.cvmidi"
for language in $(grep -v '^#' "$root/po/LINGUAS"); do
    LANGUAGE=$language
    export LANGUAGE
    start_program "$program" "$fake" "$shows/example.cvmidi"
    shot "main-window-$language" "$window"
    close_program
done
unset LANGUAGE
rm -rf "$shows"
sh "$root/scripts/make-overview-image.sh" "$build"

# The guide quotes the example file; say so when it no longer matches.
awk '/^```xml$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$root/docs/user-guide.md" \
    >"$work/quoted.cvmidi"
diff -u "$work/quoted.cvmidi" "$root/docs/example.cvmidi" >&2 ||
    echo "docs/user-guide.md quotes another example map: update it" >&2

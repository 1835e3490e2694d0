# Drives the real program on an X display with the PortMidi stand-in
# preloaded. Sourced by the learning test and by the screenshot script; the
# caller sets $work (a scratch folder) before calling start_program.

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds, for
# at most 20 s.
wait_for()
{
    what=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || fail "timed out waiting for $what"
        sleep 0.1
    done
}

# Every PortMidi function the program imports must come from the stand-in,
# or the real library would be handed the stand-in's streams.
check_fake_exports()
{
    program=$1
    fake=$2
    imported=$(nm -D --undefined-only "$program" | awk '$NF ~ /^P[mt]_/ { print $NF }')
    [ -n "$imported" ] || fail "$program imports no PortMidi function"
    exported=$(nm -D --defined-only "$fake" | awk '{ print $NF }')
    for symbol in $imported; do
        echo "$exported" | grep -qx "$symbol" || fail "the PortMidi stand-in lacks $symbol"
    done
}

start_window_manager()
{
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    wait_for "the window manager" wmctrl -m
}

# start_program PROGRAM FAKE: runs PROGRAM in $work/cwd (where the file
# chooser starts) with the devices listed in $work/devices, and sets $pid and
# $window.
start_program()
{
    mkdir -p "$work/cwd"
    : >"$work/play"
    : >"$work/log"
    (
        cd "$work/cwd" &&
        TONVIK_FAKE_MIDI_DEVICES="$work/devices" TONVIK_FAKE_MIDI_PLAY="$work/play" \
        TONVIK_FAKE_MIDI_LOG="$work/log" LD_PRELOAD="$2" \
        exec "$1" >"$work/stdout.txt" 2>"$work/stderr.txt"
    ) &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tonvik$' | head -n 1)
    [ -n "$window" ] || fail "no window titled Tonvik appeared"
    xdotool windowactivate --sync "$window" 2>/dev/null
    wait_for "an input to be opened" grep -q '^open ' "$work/log"
}

more_reads_than()
{
    [ "$(grep -c '^read ' "$work/log")" -gt "$1" ]
}

# play DEVICE BYTES...: the controller sends the events (hex bytes, three an
# event); when the device is open, waits until the program has read them.
play()
{
    before=$(grep -c '^read ' "$work/log")
    echo "$*" >>"$work/play"
    if grep -qx "open $1" "$work/log"; then
        wait_for "the program to read '$*'" more_reads_than "$before"
    fi
}

active_window_is()
{
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

active_window_is_not()
{
    ! active_window_is "$1"
}

active_window_named()
{
    [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]
}

# click_text WORD: clicks the middle of WORD as OCR finds it in the main
# window, for buttons that keyboard focus cannot reach (the grid keeps Tab).
click_text()
{
    import -window "$window" "$work/find.png" || fail "no screenshot"
    convert "$work/find.png" -colorspace Gray -resize 200% "$work/find-large.png"
    place=$(tesseract "$work/find-large.png" - tsv 2>/dev/null |
        awk -F '\t' -v word="$1" '$12 == word { print int(($7 + $9 / 2) / 2), int(($8 + $10 / 2) / 2); exit }')
    [ -n "$place" ] || fail "'$1' not found in the window"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $place click 1
}

# The action chooser opened by "SetAction": picks the row ROW (0 = first)
# and confirms with "Ok".
choose_action()
{
    click_text SetAction
    wait_for "the action chooser" active_window_is_not "$window"
    # The list has the focus and no row chosen: Home chooses the first.
    xdotool key Home
    i=0
    while [ "$i" -lt "$1" ]; do
        xdotool key Down
        i=$((i + 1))
    done
    # Past the spacer panel to "Ok".
    xdotool key Tab Tab space
    wait_for "the action chooser to close" active_window_is "$window"
}

# save_as NAME: "Save as" from the menu (F10 opens it), NAME typed bare into
# GTK's file chooser, which starts in the working folder.
save_as()
{
    xdotool key F10 Down Down Down Return
    wait_for "the 'Save as' dialog" active_window_named "Save file as ..."
    xdotool type --delay 20 "$1"
    # A Return typed while the chooser still completes the name can be
    # dropped; repeat it while the chooser stays open.
    tries=0
    while ! [ -e "$work/cwd/$1.cvmidi" ]; do
        sleep 0.3
        if active_window_named "Save file as ..."; then
            xdotool key Return
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 60 ] || fail "'$1.cvmidi' was not saved"
    done
    wait_for "the 'Save as' dialog to close" active_window_is "$window"
}

# Gone, or a zombie left for `wait`.
program_exited()
{
    state=$(ps -o stat= -p "$pid")
    [ -z "$state" ] || [ "${state#Z}" != "$state" ]
}

# Closes the window through the window manager and expects a clean exit.
close_program()
{
    wmctrl -i -c "$window" || fail "the window manager could not close the window"
    wait_for "the program to exit" program_exited
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
}

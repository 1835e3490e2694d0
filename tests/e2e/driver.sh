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

# expect WHAT EXPECTED: waits until `atspi.py WHAT`, run by $python from
# $atspi, prints EXPECTED, for at most 10 s.
expect()
{
    tries=0
    until seen=$("$python" "$atspi" "$1") && [ "$seen" = "$2" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || fail "$1 reads '$seen', expected '$2'"
        sleep 0.2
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

window_manager_running()
{
    wmctrl -m >/dev/null 2>&1
}

start_window_manager()
{
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    wait_for "the window manager" window_manager_running
}

# The MIDI devices of a Linux machine with one controller plugged in: the
# ALSA back end lists each port's output side and then its input, the
# kernel's loop-back port first. Sets the input ids $loop_back and $pads.
plug_in_pads()
{
    cat >"$work/devices" <<EOF
output Midi Through Port-0
input Midi Through Port-0
output Pads MIDI 1
input Pads MIDI 1
EOF
    loop_back=1
    pads=3
}

# launch_program PROGRAM [FAKE [MAP]]: runs PROGRAM in $work/cwd (where the file
# chooser starts), opening MAP if given, with the PortMidi stand-in FAKE preloaded on the devices
# listed in $work/devices, or without FAKE on the real PortMidi, and sets
# $pid and $window. Unsaved maps are kept in $state_home/tonvik, by default
# in $work/state, and the settings in $work/config/tonvik, never in the home
# of whoever runs the tests.
launch_program()
{
    mkdir -p "$work/cwd"
    : >"$work/play"
    : >"$work/log"
    (
        cd "$work/cwd" &&
        XDG_STATE_HOME="${state_home:-$work/state}" XDG_CONFIG_HOME="$work/config" \
        TONVIK_FAKE_MIDI_DEVICES="$work/devices" TONVIK_FAKE_MIDI_PLAY="$work/play" \
        TONVIK_FAKE_MIDI_LOG="$work/log" LD_PRELOAD="${2:-}" \
        exec "$1" ${3:+"$3"} >"$work/stdout.txt" 2>"$work/stderr.txt"
    ) &
    pid=$!
    # This program's window, even while another runs; with a map, the
    # title names it first.
    window=$(timeout 20 xdotool search --sync --onlyvisible --all --pid "$pid" --name 'Tonvik$' |
             head -n 1)
    [ -n "$window" ] || fail "no window titled Tonvik appeared"
    xdotool windowactivate --sync "$window" 2>/dev/null
}

# start_program PROGRAM FAKE [MAP]: launch_program, then waits for the first
# input to be opened.
start_program()
{
    launch_program "$@"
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

# learn_controls: a button of each style and a fader from the pads, and an
# action for the fader; the map then reads as e2e/learned.cvmidi.
learn_controls()
{
    # A press on the loop-back port would add 0/48 if that port were open.
    play $loop_back 90 30 7f 80 30 00
    # Note-on, a timing clock, then note-off: still a press, as a controller
    # with a running clock sends it.
    play $pads 90 24 7f f8 00 00 80 24 00
    # Note-on 127 then note-on 0: value.
    play $pads 91 28 7f 91 28 00
    # Control change 127 then 0: change.
    play $pads b0 40 7f b0 40 00
    # Control change through 10, 11, 12: a fader, learned last so that it is
    # the selected entry.
    play $pads b2 07 0a b2 07 0b b2 07 0c
    choose_action playback_2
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

# find_text WORD: where OCR finds WORD in the main window, in window
# coordinates; nothing when it is not there. OCR misreads a word at one
# magnification now and then (a focused button's label, say) and reads it at
# another, so it tries a few.
find_text()
{
    import -window "$window" "$work/find.png" || fail "no screenshot"
    for scale in 2 4 3; do
        convert "$work/find.png" -colorspace Gray -resize "${scale}00%" "$work/find-large.png"
        tesseract "$work/find-large.png" "$work/find" tsv >/dev/null 2>&1
        place=$(awk -F '\t' -v word="$1" -v scale="$scale" \
            '$12 == word { print int(($7 + $9 / 2) / scale), int(($8 + $10 / 2) / scale); exit }' \
            "$work/find.tsv")
        [ -n "$place" ] && break
    done
    echo "$place"
}

# click_text WORD: clicks the middle of WORD in the main window, as a mouse
# user would. The window may still be painting, so a miss is retried.
click_text()
{
    tries=0
    until place=$(find_text "$1") && [ -n "$place" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || {
            cp "$work/find.png" "${TMPDIR:-/tmp}/tonvik-not-found.png"
            echo "words seen: $(awk -F '\t' 'NR > 1 && $12 != "" { printf "%s ", $12 }' "$work/find.tsv")" >&2
            fail "'$1' not found in the window (picture kept as ${TMPDIR:-/tmp}/tonvik-not-found.png)"
        }
        sleep 0.5
    done
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $place click 1
}

open_action_chooser()
{
    click_text SetAction
    wait_for "the action chooser" active_window_is_not "$window"
}

# pick_action TEXT: highlights the first action of the open chooser whose
# name, without "BUTTON_" or "FADER_", begins with TEXT, by typing it.
pick_action()
{
    xdotool type --delay 20 "$1"
}

# choose_action TEXT: "SetAction", the action found by TEXT, Enter.
choose_action()
{
    open_action_chooser
    pick_action "$1"
    xdotool key Return
    wait_for "the action chooser to close" active_window_is "$window"
}

# chooser_name_reads CHOOSER NAME: the "Name:" field at the top of GTK's
# file chooser shows NAME. Only that row is read, since OCR misses a short
# word in a framed field when it reads the whole window.
chooser_name_reads()
{
    import -window "$1" "$work/chooser.png" || fail "no screenshot"
    convert "$work/chooser.png" -crop 1000x50+0+0 +repage -colorspace Gray -resize 300% \
        "$work/chooser-name.png"
    tesseract "$work/chooser-name.png" - --psm 7 2>/dev/null | grep -qw -- "$2"
}

# choose_menu_item LETTER: the item of the "Main" menu whose underlined
# letter is LETTER, as Alt+M opens the menu. Letters rather than positions:
# "Open Recent" is greyed out while its list is empty, and the arrow keys may
# pass over a greyed-out item.
choose_menu_item()
{
    xdotool key alt+m "$1"
}

# save_as NAME: "Save as", NAME typed bare into GTK's file chooser, which
# starts in the working folder.
save_as()
{
    choose_menu_item a
    wait_for "the 'Save as' dialog" active_window_named "Save file as ..."
    chooser=$(xdotool getactivewindow)
    # Keys typed while the chooser is still setting itself up are dropped,
    # and "Save" with an empty name would save in the folder's own name, so
    # the name is typed until OCR reads it in the chooser's top row.
    tries=0
    while :; do
        xdotool key ctrl+a
        xdotool type --delay 20 "$1"
        sleep 0.2
        chooser_name_reads "$chooser" "$1" && break
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || fail "the name '$1' did not reach the 'Save as' dialog"
    done
    # Alt+S is the chooser's "Save"; unlike Return it does nothing should it
    # reach the main window after the chooser has closed.
    tries=0
    while ! [ -e "$work/cwd/$1.cvmidi" ]; do
        if [ $((tries % 10)) -eq 0 ] && active_window_is "$chooser"; then
            xdotool key alt+s
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || fail "'$1.cvmidi' was not saved"
        sleep 0.2
    done
    wait_for "the 'Save as' dialog to close" active_window_is "$window"
}

# Gone, or a zombie left for `wait` (the third field of its stat is Z).
program_exited()
{
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ]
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

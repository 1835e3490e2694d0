#!/bin/sh
# Uses the real program from the keyboard alone and reads it over AT-SPI as
# a screen reader would, under a window manager on the X display given by
# xvfb-run and on a private D-Bus session (dbus-run-session), with the
# PortMidi stand-in preloaded. Once a first control is learned, the grid's
# name and the activity line are read, and system messages are played that
# must teach nothing. Each row of the table below sends keys
# (or plays a control) and then checks what follows: the object that has the
# focus, the grid's accessible name and description, the active window, or
# the input opened. Then the name change a screen reader hears of when a
# control is learned, and Ctrl+Q.
# Usage: keyboard_start_to_finish.sh tonvik libfake_portmidi.so python3
set -u

program=$1
fake=$2
python=$3
atspi="$(dirname "$0")/atspi.py"

. "$(dirname "$0")/driver.sh"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

# send KEYS: "play:BYTES" plays BYTES on the pads; otherwise words, each an
# xdotool key name or "type:TEXT".
send()
{
    case "$1" in
        play:*) play $pads ${1#play:}; return ;;
    esac
    for word in $1; do
        case "$word" in
            type:*) xdotool type --delay 20 "${word#type:}" ;;
            *) xdotool key "$word" ;;
        esac
        sleep 0.1
    done
}

# GTK shows no focus on a choice to AT-SPI; the arrow keys in it choose
# another input, which the stand-in's log tells.
input_open()
{
    [ "$(grep '^open ' "$work/log" | tail -n 1)" = "open $1" ]
}

opened()
{
    [ "$(grep -c "^open $pads\$" "$work/log")" -eq "$1" ]
}

plug_in_pads
start_window_manager
start_program "$program" "$fake"

main="Tonvik"
# With unsaved changes the title says so.
changed="*Untitled – Tonvik"
grid_at_start="panel: Button, 0/0, BUTTON_DBO"
expect focus "$grid_at_start"

# A pad on note 36 joins the default entry.
play $pads 90 24 7f 80 24 00
# It shares the default action with 0/0, which its name says.
expect grid "Button, 0/36, BUTTON_DBO, also on 0/0 | Row 2 of 2"
# The activity line names the input, the message and what it did.
expect activity "Pads MIDI 1: Note Off ch 1, note 36, velocity 0 → new Button 0/36 DBO"
# A system-exclusive message as the controller sends it, which PortMidi hands
# over in words of four with the clock byte among them before its word, and
# two song positions: neither is a control, and the activity line says so.
play $pads bytes f0 7e 7f 06 01 f8 00 20 6b 02 00 04 02 16 f7
expect activity "Pads MIDI 1: System exclusive, 14 bytes: not learnable"
play $pads f2 05 00 f2 05 01
expect activity "Pads MIDI 1: Song Position 133: not learnable"
expect grid "Button, 0/36, BUTTON_DBO, also on 0/0 | Row 2 of 2"
echo "The main window's accessible tree after learning note 36:"
"$python" "$atspi" tree

while IFS=';' read -r keys check expected; do
    keys=$(echo $keys)
    check=$(echo $check)
    expected=$(echo $expected)
    [ -n "$keys" ] || continue
    send "$keys"
    case "$check" in
        focus|grid) expect "$check" "$expected" ;;
        window) wait_for "'$keys' to make '$expected' the active window" active_window_named "$expected" ;;
        opened) wait_for "'$keys' to open the pads $expected times" opened "$expected" ;;
        input) wait_for "'$keys' to open input $expected" input_open "$expected" ;;
        *) fail "no check '$check'" ;;
    esac
done <<EOF_KEYS
Tab                     ; focus  ; push button: Delete
Tab                     ; focus  ; push button: SetAction
Tab                     ; focus  ; radio button: Detect button change by key press/release (checked)
Tab Up                  ; input  ; $loop_back
Down                    ; input  ; $pads
Tab                     ; focus  ; panel: Button, 0/36, BUTTON_DBO, also on 0/0
shift+Tab Up            ; input  ; $loop_back
Down shift+Tab          ; focus  ; radio button: Detect button change by key press/release (checked)
play:91 28 7f 91 28 00  ; focus  ; radio button: Detect buton change by note value (checked)
space                   ; focus  ; radio button: Detect buton change by note value (checked)
shift+Tab               ; focus  ; push button: SetAction
shift+Tab               ; focus  ; push button: Delete
shift+Tab               ; focus  ; panel: Button, 1/40, BUTTON_DBO, also on 0/0, 0/36
Up                      ; grid   ; Button, 0/36, BUTTON_DBO, also on 0/0, 1/40 | Row 2 of 3
Return                  ; window ; Action for Button 0/36
type:go1 Return         ; grid   ; Button, 0/36, BUTTON_GO1 | Row 2 of 3
space                   ; window ; Action for Button 0/36
Escape                  ; window ; $changed
Delete                  ; grid   ; Button, 1/40, BUTTON_DBO, also on 0/0 | Row 2 of 2
Up                      ; grid   ; Button, 0/0, BUTTON_DBO, also on 1/40 | Row 1 of 2
ctrl+z                  ; grid   ; Button, 0/36, BUTTON_GO1 | Row 2 of 3
ctrl+y                  ; grid   ; Button, 1/40, BUTTON_DBO, also on 0/0 | Row 2 of 2
ctrl+n                  ; window ; $main
alt+n                   ; grid   ; Button, 0/0, BUTTON_DBO | Row 1 of 1
ctrl+o                  ; window ; Choose a file
Escape                  ; window ; $main
ctrl+s                  ; window ; Save file as ...
Escape                  ; window ; $main
shift+ctrl+s            ; window ; Save file as ...
Escape                  ; window ; $main
ctrl+k                  ; window ; Select key
Escape                  ; window ; $main
ctrl+r                  ; opened ; 4
EOF_KEYS

# A screen reader hears of the new name as a control is learned.
"$python" "$atspi" names >"$work/names" 2>&1 &
listener=$!
wait_for "the AT-SPI listener" grep -qx listening "$work/names"
# The program's AT-SPI bridge sends events only once it has heard of a
# listener.
sleep 0.5
play $pads 90 32 7f 80 32 00
wait "$listener"
grep -qx "Button, 0/50, BUTTON_DBO, also on 0/0" "$work/names" ||
    fail "no name change was announced on learning; heard: $(cat "$work/names")"

[ ! -s "$work/stdout.txt" ] || fail "the program wrote to standard output: $(cat "$work/stdout.txt")"

# The pad learned last is unsaved: Ctrl+Q asks, and "Don't Save" closes.
xdotool key ctrl+q
wait_for "Ctrl+Q to ask about the unsaved pad" active_window_named "$main"
# The question is active a moment before its buttons take keys.
sleep 0.5
xdotool key alt+n
wait_for "Ctrl+Q to close the program" program_exited
wait "$pid" || fail "the program exited with status $?"
tail -n 2 "$work/log" | tr '\n' ' ' | grep -qx "close $pads terminate " ||
    fail "closing did not release MIDI: $(tail -n 2 "$work/log")"

echo "keyboard start to finish: Tab order, Enter, Space, Delete and every shortcut; the grid's name read over AT-SPI"

#!/bin/sh
# Crash recovery with the real program, the PortMidi stand-in preloaded,
# under a window manager on the X display given by xvfb-run and on a private
# D-Bus session, reading the window over AT-SPI as a screen reader would. The
# map is kept in a private $XDG_STATE_HOME.
#   1. Controls are learned and an action given; once the map is kept the
#      program is killed with SIGKILL.
#   2. The next start offers the map in its bar; Restore (Alt+R) makes it the
#      window's map. A second program started meanwhile offers nothing: the
#      map is the first one's, which runs. Save as writes the expected map,
#      and nothing is left kept once the window closes.
#   3. The same controls, then SIGTERM at once: the program keeps the map,
#      releases MIDI and ends by the signal (status 143); the next start
#      restores it and saves the same map.
#   4. SIGHUP, twice over, ends two programs the same way; the next start
#      offers both in turn; Discard (Alt+I) asks first, Enter keeps the map,
#      and Discard in the question (Alt+D) removes it.
# Usage: recovery_start_to_finish.sh tonvik libfake_portmidi.so python3 expected.cvmidi
set -u

program=$1
fake=$2
python=$3
expected=$4
atspi="$(dirname "$0")/atspi.py"

. "$(dirname "$0")/driver.sh"

base=$(mktemp -d)
state_home=$base/state
kept_folder=$state_home/tonvik
work=$base/first
mkdir -p "$work"
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$base"' EXIT

# A kept map's time, as the bar shows it.
when='20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]'

bar_reads()
{
    seen=$(TONVIK_PID=$pid "$python" "$atspi" bar)
    printf '%s\n' "$seen" | grep -Eqx -- "$1"
}

# expect_bar REGEX: waits until the bar of the program $pid reads as REGEX.
expect_bar()
{
    tries=0
    until bar_reads "$1"; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || fail "the recovery bar reads '$seen', expected '$1'"
        sleep 0.2
    done
}

kept_maps()
{
    ls "$kept_folder"/unsaved-*.cvmidi 2>/dev/null
}

count_kept_maps()
{
    [ "$(kept_maps | wc -l)" -eq "$1" ]
}

# The one kept map is the expected map, with the note of an untitled map
# after it.
kept_map_is_expected()
{
    count_kept_maps 1 || return 1
    kept=$(kept_maps)
    sed '$d' "$kept" | cmp -s - "$expected" &&
        tail -n 1 "$kept" | grep -Eqx '<\?tonvik-kept file="" time="[0-9]+"\?>'
}

# ended_by SIGNAL STATUS: waits for the program to end and expects STATUS,
# and MIDI released on the way out.
ended_by()
{
    wait_for "the program to end on SIG$1" program_exited
    wait "$pid"
    status=$?
    [ "$status" -eq "$2" ] || fail "after SIG$1 the program ended with status $status, not $2"
    tail -n 2 "$work/log" | tr '\n' ' ' | grep -qx "close $pads terminate " ||
        fail "SIG$1 did not release MIDI: $(tail -n 2 "$work/log")"
}

# restore_and_save NAME: Restore from the keyboard, then Save as NAME, which
# must write the expected map.
restore_and_save()
{
    xdotool windowactivate --sync "$window" key alt+r 2>/dev/null
    expect_bar 'no bar'
    "$python" "$atspi" grid | grep -qx 'Button, 0/0, BUTTON_DBO, also on 0/36, 0/64, 1/40 | Row 1 of 5' ||
        fail "the restored map is not in the grid: $("$python" "$atspi" grid)"
    save_as "$1"
    diff -u "$expected" "$work/cwd/$1.cvmidi" >&2 || fail "the restored map, saved, differs"
}

check_fake_exports "$program" "$fake"
plug_in_pads
start_window_manager

# 1. Learned, kept, killed.
start_program "$program" "$fake"
expect_bar 'no bar'
learn_controls
wait_for "the map to be kept" kept_map_is_expected
crashed=$kept
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[ -e "$crashed" ] || fail "the kept map went with the killed program"

# 2. Offered, restored; not offered to a second program meanwhile; saved.
start_program "$program" "$fake"
expect_bar "Tonvik ended without saving this map: / Untitled, 5 controls, kept $when \[Restore\] \[Discard\] \[Later\]"
xdotool windowactivate --sync "$window" key alt+r 2>/dev/null
expect_bar 'no bar'
[ ! -e "$crashed" ] || fail "the restored map's old copy is still there"
# Kept again at once, as this program's.
kept_map_is_expected || fail "the restored map is not kept as the new program's"

first_pid=$pid
first_window=$window
work=$base/second
mkdir -p "$work"
plug_in_pads
start_program "$program" "$fake"
sleep 1
expect_bar 'no bar'
close_program
count_kept_maps 1 || fail "the second program changed the kept maps: $(kept_maps)"
pid=$first_pid
window=$first_window
work=$base/first

"$python" "$atspi" grid | grep -qx 'Button, 0/0, BUTTON_DBO, also on 0/36, 0/64, 1/40 | Row 1 of 5' ||
    fail "the restored map is not in the grid: $("$python" "$atspi" grid)"
save_as restored
diff -u "$expected" "$work/cwd/restored.cvmidi" >&2 || fail "the restored map, saved, differs"
count_kept_maps 0 || fail "a saved map is still kept: $(kept_maps)"
close_program
[ -z "$(ls -A "$kept_folder")" ] || fail "files left in the state folder: $(ls -A "$kept_folder")"

# 3. SIGTERM right after the last change.
start_program "$program" "$fake"
learn_controls
kill -TERM "$pid"
ended_by TERM 143
kept_map_is_expected || fail "SIGTERM did not keep the map: $(kept_maps)"
start_program "$program" "$fake"
expect_bar "Tonvik ended without saving this map: / Untitled, 5 controls, kept $when \[Restore\] \[Discard\] \[Later\]"
restore_and_save after_term
close_program

# 4. SIGHUP twice; both offered in turn and discarded.
for note in 24 25; do
    start_program "$program" "$fake"
    play $pads 90 $note 7f 80 $note 00
    kill -HUP "$pid"
    ended_by HUP 129
done
count_kept_maps 2 || fail "SIGHUP did not keep both maps: $(kept_maps)"
start_program "$program" "$fake"
expect_bar "Tonvik ended without saving this map \(1 of 2\): / Untitled, 2 controls, kept $when \[Restore\] \[Discard\] \[Later\]"
# discard ANSWER: Discard, and ANSWER, keys, to its question.
discard()
{
    xdotool windowactivate --sync "$window" key alt+i 2>/dev/null
    wait_for "Discard's question" active_window_is_not "$window"
    sleep 0.5
    xdotool key "$1"
    wait_for "Discard's question to close" active_window_is "$window"
}
discard Return
count_kept_maps 2 || fail "Discard cancelled removed a kept map: $(kept_maps)"
expect_bar "Tonvik ended without saving this map \(1 of 2\): / Untitled, 2 controls, kept $when \[Restore\] \[Discard\] \[Later\]"
discard alt+d
expect_bar "Tonvik ended without saving this map \(2 of 2\): / Untitled, 2 controls, kept $when \[Restore\] \[Discard\] \[Later\]"
discard alt+d
expect_bar 'no bar'
count_kept_maps 0 || fail "Discard left kept maps: $(kept_maps)"
"$python" "$atspi" grid | grep -qx 'Button, 0/0, BUTTON_DBO | Row 1 of 1' ||
    fail "Discard changed the map: $("$python" "$atspi" grid)"
close_program

[ ! -s "$work/stdout.txt" ] || fail "the program wrote to standard output: $(cat "$work/stdout.txt")"

echo "recovery start to finish: kept and restored after SIGKILL, not offered while" \
     "its program runs, kept on SIGTERM and SIGHUP, offered in turn, restored and discarded"

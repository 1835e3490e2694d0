#!/bin/sh
# Starts the real program as users with other display settings would, under
# a window manager on the X display given by xvfb-run and on a private D-Bus
# session, with the PortMidi stand-in preloaded:
# - under GNOME's dark theme, loads a map with every kind a file can hold
#   and measures the contrast of the grid's text on the kinds' colours in a
#   screenshot (contrast.py);
# - at text scales 1.0, 1.25 and 1.5 (GNOME's Large Text), reads over AT-SPI
#   that the radio box lies whole inside the window;
# and expects no Gtk-CRITICAL or Gtk-WARNING on standard error at any start.
# Usage: appearance_start_to_finish.sh tonvik libfake_portmidi.so python3
set -u

program=$1
fake=$2
python=$3
here=$(dirname "$0")

. "$here/driver.sh"

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT

no_gtk_complaints()
{
    ! grep -E "Gtk-(CRITICAL|WARNING)" "$work/stderr.txt" >&2 ||
        fail "$1: GTK complained on standard error"
}

# load NAME: "Load" by its shortcut, NAME typed into the location field of
# GTK's file chooser, which starts in the working folder.
load()
{
    xdotool key ctrl+o
    wait_for "the 'Load' dialog" active_window_named "Choose a file"
    xdotool key ctrl+l
    sleep 0.5
    xdotool type --delay 20 "$1"
    sleep 0.3
    xdotool key Return
    wait_for "the 'Load' dialog to close" active_window_is "$window"
}

plug_in_pads
start_window_manager
mkdir -p "$work/cwd"
cat >"$work/cwd/kinds.cvmidi" <<'EOF_MAP'
<?xml version="1.0" encoding="UTF-8"?>
<MIDIMAP>
	<BUTTONS>
		<BUTTON octave="0" note="1" on_press="True" on_release="True" action="BUTTON_DBO"/>
		<BUTTON octave="0" note="2" on_press="True" on_release="True" action="BUTTON_GO1"/>
	</BUTTONS>
	<FADERS>
		<FADER octave="0" note="3" playback_number="1"/>
	</FADERS>
	<ENCODERS>
		<ENCODER octave="0" note="4" action="ENCODER1" up_only="True" down_only="False"/>
	</ENCODERS>
</MIDIMAP>
EOF_MAP

GTK_THEME=Adwaita:dark start_program "$program" "$fake"
load kinds.cvmidi
# The first row is selected and drawn in the theme's selection colours; the
# others show their kinds' colours.
sleep 1
import -window "$window" "$work/dark.png" || fail "no screenshot"
convert "$work/dark.png" "$work/dark.ppm"
echo "Text contrast on the kinds' colours under Adwaita:dark:"
measured=$("$python" "$here/contrast.py" "$work/dark.ppm")
status=$?
echo "$measured"
kept="${TMPDIR:-/tmp}/tonvik-dark.png"
[ "$status" -eq 0 ] || {
    cp "$work/dark.png" "$kept"
    fail "text on a kind colour is below 4.5:1 (picture kept as $kept)"
}
for kind in Button Fader Encoder; do
    echo "$measured" | grep -q "^$kind " || {
        cp "$work/dark.png" "$kept"
        fail "no $kind cell was measured (picture kept as $kept)"
    }
done
close_program
no_gtk_complaints "Adwaita:dark"

for scale in 1.0 1.25 1.5; do
    GDK_DPI_SCALE=$scale start_program "$program" "$fake"
    sleep 1
    seen=$("$python" "$here/atspi.py" fits)
    echo "text scale $scale: $seen" | tr '\n' ' '
    echo
    [ "$(echo "$seen" | head -n 1)" = fits ] || fail "at text scale $scale the radio box is cut off"
    close_program
    no_gtk_complaints "text scale $scale"
done

echo "appearance start to finish: dark theme contrast, text scales 1.0 to 1.5, no GTK complaints"

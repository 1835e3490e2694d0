#!/bin/sh
# run-tests.sh <build folder>: runs the core and GUI tests that
# scripts/windows.sh built there under Wine, in the Wine prefix
# <build folder>/wine.
set -eu

build=$1
. "$(dirname "$0")/lib/wine.sh"

wine_prefix "$build/wine"
wine "$build/tests/core_tests.exe"
wineserver -w
# The GUI tests on a screen of their own; the Wine server started there
# must end with them, as it holds that screen.
# A tick takes about 130 ms under Wine, 0.2 ms on Linux: 2000 random
# events (200 ticks) run in about 30 s there and still learn over a
# hundred entries.
TONVIK_RANDOM_EVENTS=2000 xvfb-run -a -s "-screen 0 1600x1200x24" sh -c \
    'wine "$1"; status=$?; wineserver -w; exit $status' \
    gui-tests "$build/tests/gui_tests.exe"

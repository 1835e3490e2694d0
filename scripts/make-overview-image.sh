#!/bin/sh
# Remakes the user guide's picture of an exported overview: the example map's
# overview, written by the built program without a display, as Chromium
# shows it (apt-get install chromium). make-screenshots.sh runs it after it
# has made the example map.
#   scripts/make-overview-image.sh [build folder]
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program="$build/tonvik"
images="$root/docs/images"

fail()
{
    echo "make-overview-image: $*" >&2
    exit 1
}

[ -x "$program" ] || fail "no program at $program"
browser=$(command -v chromium || command -v chromium-browser) || fail "no chromium (apt-get install chromium)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Named as the guide's example, dated as the day it is made.
cp "$root/docs/example.cvmidi" "$work/show.cvmidi"
env -u DISPLAY "$program" --export-overview "$work/show.cvmidi" "$work/show.html" ||
    fail "the export failed"
# As root, Chromium runs only without its sandbox; its profile stays here.
HOME="$work" "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --user-data-dir="$work/profile" --window-size=760,560 \
    --screenshot="$work/shot.png" "file://$work/show.html" >"$work/log" 2>&1 ||
    fail "chromium failed: $(cat "$work/log")"
# Without the time stamps, a picture that did not change stays the same file.
convert "$work/shot.png" -strip -define png:exclude-chunks=date,time "$images/overview.png" ||
    fail "no picture"
echo "wrote docs/images/overview.png"

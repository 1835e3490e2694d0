#!/bin/sh
# make-installer.sh <build folder>: makes the NSIS installer of the release
# that scripts/windows.sh built there, then has check-installer.sh install it
# into a fresh Wine prefix, <build folder>/wine, start the installed program
# (also in German), open a map through its file type and uninstall it.
set -eu

build=$1
windows=$(cd "$(dirname "$0")" && pwd)

rm -f "$build"/tonvik-*-win64.exe
(cd "$build" && cpack)
installer=$(ls "$build"/tonvik-*-win64.exe)
echo "$installer: $(du -k "$installer" | cut -f1) KiB"

"$windows/check-installer.sh" "$installer" "$build/wine" "$build"

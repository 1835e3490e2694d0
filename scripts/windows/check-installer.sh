#!/bin/sh
# check-installer.sh <installer> <Wine prefix>: installs tonvik silently, as an
# administrator's script would, into that prefix made afresh; the program,
# its uninstaller, the Start menu entry and the Add/Remove Programs entry must
# be there. Then start-and-close.sh starts the installed program on an Xvfb
# screen and closes it. Fails if any of that fails.
set -eu

installer=$1
windows=$(cd "$(dirname "$0")" && pwd)
. "$windows/lib/wine.sh"

rm -rf "$2"
wine_prefix "$2"
wine "$installer" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Tonvik"
for file in "$installed/tonvik.exe" "$installed/Uninstall.exe" "$installed/LICENSE.txt" \
    "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tonvik/Tonvik.lnk"; do
    if [ ! -f "$file" ]; then
        echo "the silent install made no $file" >&2
        find "$WINEPREFIX/drive_c" -ipath '*tonvik*' >&2
        exit 1
    fi
done
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tonvik' /v UninstallString
echo "$installer installs silently"

# The installed program starts, shows its window and closes again.
xvfb-run -a -s "-screen 0 1280x800x24" "$windows/start-and-close.sh" "$installed/tonvik.exe"
wineserver -w

#!/bin/sh
# check-installer.sh <installer> <Wine prefix> <tools folder>: installs tonvik
# silently, as an administrator's script would, into that prefix made afresh;
# the program, its catalogues, its uninstaller, the Start menu entry, the
# Add/Remove Programs entry and the .cvmidi file type must be there. Then, on
# an Xvfb screen, start-and-close.sh starts the installed program and closes
# it; starts it again for a German user, where read_names.exe (in the tools
# folder) must read German names of its controls, and for an American one,
# where they must be English; and opens a map through the file type as a
# double click does, while read_grid.exe reads the grid's accessible name as a
# screen reader would. The silent uninstall must then take away what the
# install added and nothing else, also where another program owns .cvmidi.
# Fails if any of that fails.
set -eu

installer=$1
windows=$(cd "$(dirname "$0")" && pwd)
if [ -z "${TONVIK_XVFB:-}" ]; then
    TONVIK_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
# Wine reads the map's name, and the tools their arguments, in this locale.
export LC_ALL=C.UTF-8
tools=$(cd "$3" && pwd)
. "$windows/lib/wine.sh"

rm -rf "$2"
wine_prefix "$2"
# What a failed step left running in this prefix would hold the screen.
trap 'status=$?; [ "$status" -eq 0 ] || wineserver -k; exit "$status"' EXIT
installed="$WINEPREFIX/drive_c/Program Files/Tonvik"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tonvik"
classes='HKLM\Software\Classes'

# printf, as dash's echo would take the "\c" of "\command" for the end.
fail() {
    printf '%s\n' "$*" >&2
    exit 1
}

install() {
    wine "$installer" /S
    wineserver -w
}

# NSIS's uninstaller copies itself into the temporary folder, starts the copy
# and returns at once; the copy is done when the Wine server ends.
uninstall() {
    wine "$installed/Uninstall.exe" /S
    wineserver -w
    [ ! -e "$installed" ] || fail "the silent uninstall left $(find "$installed")"
    [ ! -e "$menu" ] || fail "the silent uninstall left $(find "$menu")"
    [ "$(query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tonvik')" = "no key" ] ||
        fail "the silent uninstall left its Add/Remove Programs entry"
}

# query KEY [reg options]: the key's values, and its subkeys' with /s, as
# `reg query` lists them, or "no key" when it is not there.
query() {
    if listed=$(wine reg query "$@" 2>/dev/null); then
        printf '%s\n' "$listed" | tr -d '\r'
    else
        echo "no key"
    fi
}

# value KEY NAME: the data of the value NAME ("" for the default) of KEY.
value() {
    if [ -z "$2" ]; then
        query "$1" /ve
    else
        query "$1" /v "$2"
    fi | sed -n 's/^    .*    REG_[A-Z_]*    //p'
}

expect_value() {
    seen=$(value "$1" "$2")
    [ "$seen" = "$3" ] || fail "$1 \"$2\" is \"$seen\", expected \"$3\""
}

install
# The program's catalogues and wxWidgets' own, in a folder per language
# beside the program, where it looks for them.
# The folder is under "Program Files": each path is checked as one word.
expect_installed() {
    if [ ! -f "$1" ]; then
        echo "the silent install made no $1" >&2
        find "$WINEPREFIX/drive_c" -ipath '*tonvik*' >&2
        exit 1
    fi
}
for file in "$installed/tonvik.exe" "$installed/Uninstall.exe" "$installed/LICENSE.txt" \
    "$menu/Tonvik.lnk"; do
    expect_installed "$file"
done
for language in $(grep -v '^#' "$windows/../../po/LINGUAS"); do
    expect_installed "$installed/$language/tonvik.mo"
    expect_installed "$installed/$language/wxstd.mo"
done
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tonvik' /v UninstallString
echo "$installer installs silently"

program='C:\Program Files\Tonvik\tonvik.exe'
expect_value "$classes\\Tonvik.Map" "" "Tonvik MIDI map"
expect_value "$classes\\Tonvik.Map\\DefaultIcon" "" "$program,0"
expect_value "$classes\\Tonvik.Map\\shell\\open\\command" "" "\"$program\" \"%1\""
expect_value "$classes\\.cvmidi" "" "Tonvik.Map"
[ "$(query "$classes\\.cvmidi\\OpenWithProgids" /v Tonvik.Map)" != "no key" ] ||
    fail "Tonvik.Map is not among .cvmidi's OpenWithProgids"
query "$classes\\.cvmidi" /s
query "$classes\\Tonvik.Map" /s

# The installed program starts, shows its window and closes again.
"$windows/start-and-close.sh" Tonvik wine "$installed/tonvik.exe"
wineserver -w

# The program speaks the user's language, which Wine takes from the locale of
# each process it starts; but only from a locale the machine has, English
# otherwise. The two used here are compiled into the prefix, so that the check
# needs no locale set up on the machine.
locales="$WINEPREFIX/locales"
mkdir -p "$locales"
for locale in de_DE en_US; do
    localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8"
done

# expected_names LANGUAGE CLASS:MSGID...: read_names.exe's arguments, each
# CLASS with the name a screen reader hears of MSGID's text in the installed
# catalogue of LANGUAGE ("en": the English text itself), the mnemonic's
# ampersand left out; shell-quoted on one line. Fails when the catalogue
# leaves a text English.
expected_names() {
    python3 - "$installed" "$@" <<'EOF_NAMES'
import gettext, re, shlex, sys

installed, language, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
if language == "en":
    catalogue = gettext.NullTranslations()
else:
    with open(f"{installed}/{language}/tonvik.mo", "rb") as file:
        catalogue = gettext.GNUTranslations(file)
names = []
for argument in wanted:
    window_class, msgid = argument.split(":", 1)
    text = catalogue.gettext(msgid)
    if language != "en" and text == msgid:
        sys.exit(f"the {language} catalogue leaves \"{msgid}\" English")
    names.append(f"{window_class}:{re.sub('&(.)', lambda m: m.group(1), text)}")
print(" ".join(shlex.quote(name) for name in names))
EOF_NAMES
}

# speaks LOCALE LANGUAGE: started by a user of LOCALE, the installed program
# names its buttons and a label in LANGUAGE, read through oleacc. Only
# LANG is set, as a desktop sets it.
speaks() {
    names=$(expected_names "$2" 'Button:&Delete' 'Button:Set&Action' 'Static:Midi Channel')
    "$windows/start-and-close.sh" --while "wine \"$tools/read_names.exe\" Tonvik $names" \
        Tonvik env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE LOCPATH="$locales" LANG="$1" \
        wine "$installed/tonvik.exe"
    wineserver -w
    echo "for $1 the installed program reads in $2"
}
speaks de_DE.UTF-8 de
speaks en_US.UTF-8 en

# A map in a folder with a space, with a letter outside ASCII, opened
# through the file type as Explorer opens it. Its first row is selected, which
# the grid's cells tell a screen reader; they have the focus at the start.
maps="$WINEPREFIX/drive_c/My maps"
mkdir -p "$maps"
cat >"$maps/Show é.cvmidi" <<'EOF_MAP'
<MIDIMAP><BUTTONS>
<BUTTON octave="2" note="5" action="BUTTON_GO1"/><BUTTON octave="0" note="9"/>
</BUTTONS><FADERS><FADER octave="1" note="7" playback_number="4"/></FADERS></MIDIMAP>
EOF_MAP
"$windows/start-and-close.sh" \
    --while "wine \"$tools/read_grid.exe\" 'Show é.cvmidi – Tonvik' 'Button, 0/9, BUTTON_DBO' 'Row 1 of 3'" \
    "Show é.cvmidi – Tonvik" wine start /wait /unix "$maps/Show é.cvmidi"
wineserver -w

uninstall
for key in "$classes\\.cvmidi" "$classes\\Tonvik.Map"; do
    [ "$(query "$key")" = "no key" ] || fail "the uninstall left $key: $(query "$key" /s)"
done
echo "the silent uninstall took the file type away"

# Where another program owns .cvmidi, Tonvik is only added to "Open with",
# and the uninstall leaves the other program's part as it was.
wine reg add "$classes\\.cvmidi" /ve /d Other.Map /f >/dev/null
wine reg add "$classes\\.cvmidi" /v "Content Type" /d application/x-other /f >/dev/null
wine reg add "$classes\\.cvmidi\\OpenWithProgids" /v Other.Map /d "" /f >/dev/null
wine reg add "$classes\\Other.Map\\shell\\open\\command" /ve /d 'notepad.exe "%1"' /f >/dev/null
before=$(query "$classes\\.cvmidi" /s; query "$classes\\Other.Map" /s)
install
expect_value "$classes\\.cvmidi" "" "Other.Map"
[ "$(query "$classes\\.cvmidi\\OpenWithProgids" /v Tonvik.Map)" != "no key" ] ||
    fail "Tonvik.Map is not among .cvmidi's OpenWithProgids beside another program"
query "$classes\\.cvmidi" /s
uninstall
after=$(query "$classes\\.cvmidi" /s; query "$classes\\Other.Map" /s)
[ "$after" = "$before" ] || fail "the uninstall changed another program's file type:
before:
$before
after:
$after"
[ "$(query "$classes\\Tonvik.Map")" = "no key" ] || fail "the uninstall left Tonvik.Map"
echo "beside another program's .cvmidi, the install added only itself and the uninstall took only that away"
wineserver -w

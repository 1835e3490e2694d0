#!/bin/sh
# Installs the package that scripts/package.sh built into this machine, as
# continuous integration does, and checks that the system then takes a map
# for Tonvik's file type and opens that type with Tonvik. A package already
# installed is replaced by the one built; it stays installed afterwards.
# Needs root, or sudo for apt-get.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
type=application/x-cvmidi
entry=org.tonvik.tonvik.desktop

set -- "$root"/build-package/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "no single package in $root/build-package: run scripts/package.sh first" >&2
    exit 1
fi
deb=$1

# xdg-mime asks File::MimeInfo's "mimetype", which reads the shared MIME
# database, for a file's type; without it, "file" answers, which knows no
# type of ours. The packages' triggers update the MIME database and the
# desktop entries' cache as the package goes in.
"$root/scripts/install-missing.sh" xdg-utils shared-mime-info desktop-file-utils \
    libfile-mimeinfo-perl
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
# --reinstall: a package rebuilt with an unchanged version still goes in.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --reinstall "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
# The system's answer alone: a home of its own holds no choice of the user's,
# and no desktop's variables send xdg-mime to that desktop's tools.
query()
{
    env -i PATH="$PATH" HOME="$work/home" xdg-mime query "$@"
}

status=0
# check WHAT EXPECTED ARGUMENT...: prints "xdg-mime query ARGUMENT...: answer".
check()
{
    what=$1
    expected=$2
    shift 2
    answer=$(query "$@" 2>&1) || true
    echo "xdg-mime query $*: $answer"
    if [ "$answer" != "$expected" ]; then
        echo "FAIL: $what: expected $expected" >&2
        status=1
    fi
}

cp "$root/tests/e2e/learned.cvmidi" "$work/show.cvmidi"
# Maps named otherwise are told by their root element.
cp "$root/tests/e2e/learned.cvmidi" "$work/show-map"
cp "$root/tests/e2e/learned.cvmidi" "$work/show.xml"
printf '<?xml version="1.0"?>\n<LIST/>\n' >"$work/other.xml"

cd "$work"
check "a map by its name" "$type" filetype show.cvmidi
check "a map without an extension, by its content" "$type" filetype show-map
check "a map named .xml, by its content" "$type" filetype show.xml
check "another XML file" application/xml filetype other.xml
check "the program for maps" "$entry" default "$type"
[ "$status" -eq 0 ] && echo "$deb: installed; maps are $type, opened with $entry"
exit "$status"

#!/bin/sh
# add-translation.sh LANGUAGE: starts the translation of Tonvik into LANGUAGE
# (a code such as "pt" or "pt_BR"): po/LANGUAGE.po made from the template,
# with its plural forms, and LANGUAGE listed in po/LINGUAS so that the build
# compiles and installs it.
set -eu

language=${1:-}
case "$language" in
    ""|*[!A-Za-z_@]*) echo "usage: $0 LANGUAGE (such as pt or pt_BR)" >&2; exit 2 ;;
esac
po=$(cd "$(dirname "$0")/../po" && pwd)
if [ -e "$po/$language.po" ]; then
    echo "$po/$language.po exists already" >&2
    exit 1
fi
msginit --no-translator --no-wrap --locale="$language" --input="$po/tonvik.pot" \
    --output-file="$po/$language.po"
echo "$language" >>"$po/LINGUAS"
echo "Translate the texts of $po/$language.po, then build."

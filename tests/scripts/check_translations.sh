#!/bin/sh
# The catalogues as a release needs them: po/tonvik.pot made from the sources
# as they are (a text added or changed without "cmake --build build --target
# pot" fails here), every catalogue of po/LINGUAS holding every text of the
# template, translated and none fuzzy, and msgfmt's and i18nspector's checks
# passed (i18nspector's warnings are shown, its errors fail).
# Usage: check_translations.sh SOURCE_DIR VERSION
set -u

root=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail()
{
    echo "FAIL: $*" >&2
    failed=1
}

cmake -DSOURCE_DIR="$root" -DOUTPUT="$work/tonvik.pot" -DVERSION="$version" \
    -P "$root/cmake/MakePot.cmake" || fail "the template cannot be made"
# Only the time it was made may differ.
strip_date() { grep -v '^"POT-Creation-Date: ' "$1"; }
strip_date "$root/po/tonvik.pot" >"$work/kept"
strip_date "$work/tonvik.pot" >"$work/made"
if ! diff -u "$work/kept" "$work/made" >"$work/diff"; then
    cat "$work/diff" >&2
    fail "po/tonvik.pot is not the sources' template: run cmake --build build --target pot"
fi

languages=$(grep -v '^#' "$root/po/LINGUAS")
[ -n "$languages" ] || fail "po/LINGUAS names no language"
for po in "$root"/po/*.po; do
    language=$(basename "$po" .po)
    echo "$languages" | grep -qx "$language" || fail "po/$language.po is not named in po/LINGUAS"
done
for language in $languages; do
    po="$root/po/$language.po"
    [ -f "$po" ] || { fail "po/LINGUAS names $language, which has no po/$language.po"; continue; }
    # Every text of the template, and no other, in the catalogue.
    msgcmp --use-untranslated "$po" "$root/po/tonvik.pot" >"$work/cmp" 2>&1 ||
        { cat "$work/cmp" >&2; fail "po/$language.po lacks texts of the template: run the target pot"; }
    msgcmp --use-untranslated "$root/po/tonvik.pot" "$po" >"$work/cmp" 2>&1 ||
        { cat "$work/cmp" >&2; fail "po/$language.po has texts the template has not: run the target pot"; }
    if ! msgfmt -c --check-accelerators='&' --statistics -o /dev/null "$po" >"$work/fmt" 2>&1; then
        cat "$work/fmt" >&2
        fail "msgfmt finds faults in po/$language.po"
    fi
    statistics=$(tail -n 1 "$work/fmt")
    echo "$language: $statistics"
    case "$statistics" in
        *fuzzy*|*untranslated*) fail "po/$language.po is not complete: $statistics" ;;
    esac
    # Texts the sources no longer have are dropped, not kept as comments.
    if grep -q '^#~' "$po"; then
        fail "po/$language.po keeps obsolete texts: msgattrib --no-obsolete"
    fi
done

i18nspector "$root"/po/*.po "$root/po/tonvik.pot" >"$work/spector" 2>&1 ||
    fail "i18nspector could not check the catalogues: $(cat "$work/spector")"
cat "$work/spector"
if grep -q '^E:' "$work/spector"; then
    fail "i18nspector reports errors"
fi

[ "$failed" -eq 0 ] || exit 1
echo "the template and the catalogues are complete and clean"

#!/bin/sh
# Builds the Debian package and checks it as a distribution would: lintian on
# the package, AppStream on its metadata and the desktop entry it installs,
# and that it holds every language's complete catalogue.
# Needs the packages that "./scripts/setup.sh test" installs.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTONVIK_BUILD_TESTS=OFF \
    -DTONVIK_HARDEN=ON -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack)
set -- "$build"/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "cpack made no single package in $build" >&2
    exit 1
fi
deb=$1

echo "lintian:"
allow_root=""
if [ "$(id -u)" -eq 0 ]; then
    allow_root="--allow-root"
fi
lintian $allow_root --fail-on error,warning "$deb"

tree=$(mktemp -d)
shipped=$(mktemp)
trap 'rm -rf "$tree" "$shipped"' EXIT
dpkg-deb -x "$deb" "$tree"

echo "catalogues:"
# Each language's catalogue, with every text of the template translated, and
# wxWidgets' own recommended for the stock buttons.
for language in $(grep -v '^#' "$root/po/LINGUAS"); do
    mo="$tree/usr/share/locale/$language/LC_MESSAGES/tonvik.mo"
    [ -f "$mo" ] || { echo "the package has no $mo" >&2; exit 1; }
    msgunfmt "$mo" >"$shipped"
    msgcmp "$shipped" "$root/po/tonvik.pot" ||
        { echo "the package's $language catalogue lacks texts of the template" >&2; exit 1; }
    echo "$language: $(msgfmt --statistics -o /dev/null "$shipped" 2>&1)"
done
dpkg-deb -f "$deb" Recommends | grep -q 'wx3.2-i18n' ||
    { echo "the package does not recommend wx3.2-i18n" >&2; exit 1; }

echo "appstreamcli:"
appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
# The tree check also finds the desktop entry that the launchable names.
appstreamcli validate-tree --no-net "$tree"

echo "desktop-file-validate:"
# It reports warnings but fails only on errors; a warning fails here too.
report=$(desktop-file-validate "$tree"/usr/share/applications/*.desktop 2>&1) || status=$?
if [ -n "$report" ] || [ "${status:-0}" -ne 0 ]; then
    echo "$report" >&2
    exit 1
fi

echo "$deb: every catalogue complete; lintian, appstreamcli and desktop-file-validate found nothing to report"

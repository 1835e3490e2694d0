#!/bin/sh
# Installs whatever Debian packages are missing, builds tonvik and then either
# starts it ("run") or runs every test ("test").
set -eu

mode=${1:-}
case "$mode" in
    run|test) ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

packages="g++ make cmake libwxgtk3.2-dev libportmidi-dev libexpat1-dev"
# GTK's headers, for the screen-reader names wxWidgets has no call for.
packages="$packages libgtk-3-dev pkg-config"
# msgfmt compiles the catalogues of the translations.
packages="$packages gettext"
if [ "$mode" = test ]; then
    # The GUI tests run under Xvfb; the start-to-finish test drives the
    # program through a window manager and reads its window by OCR.
    packages="$packages googletest libgtest-dev xvfb xauth openbox xdotool wmctrl imagemagick"
    packages="$packages tesseract-ocr tesseract-ocr-eng"
    # The keyboard and appearance tests read the window over AT-SPI, as a
    # screen reader does, on a D-Bus session of their own.
    packages="$packages python3-pyatspi dbus at-spi2-core"
    # scripts/package.sh: cpack with shlibdeps, then the package's checks.
    packages="$packages dpkg-dev file lintian appstream desktop-file-utils"
    # The save's crash table: strace kills or fails each of its system calls;
    # setfacl and setfattr give the maps an access control list and a label.
    packages="$packages strace attr acl"
    # The translations' checks, the pseudo-translation's catalogue, and
    # wxWidgets' own catalogues for the tests in German.
    packages="$packages i18nspector python3 wx3.2-i18n"
    # GTK's and the C library's German, under a German locale made by the
    # German test where the machine has none.
    packages="$packages locales libc-l10n"
fi

"$root/scripts/install-missing.sh" $packages

jobs=$(nproc 2>/dev/null || echo 2)

if [ "$mode" = run ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONVIK_BUILD_TESTS=OFF
    cmake --build "$build" -j "$jobs" --target tonvik
    exec "$build/tonvik"
fi

# Every test twice: a normal build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONVIK_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTONVIK_BUILD_TESTS=ON \
    -DTONVIK_SANITIZE=ON
cmake --build "$root/build-sanitize" -j "$jobs"
ctest --test-dir "$root/build-sanitize" --output-on-failure

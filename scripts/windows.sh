#!/bin/sh
# Cross-builds tonvik for 64-bit Windows with MinGW-w64 on Debian 12.
#   build    the libraries (once), then tonvik.exe and its tests
#   test     build, then run the core and GUI tests under Wine
#   package  build a release and its NSIS installer, install that silently
#            in a fresh Wine prefix, start the installed program and close it
# The libraries come from Debian's own source packages and are built once
# into ${XDG_CACHE_HOME:-~/.cache}/tonvik/<package>-<version>[-orig]-gcc<compiler
# version>-<recipe digest>/ (-orig: the upstream tarball alone), so a second
# run only builds tonvik. Their recipes are scripts/windows/recipes/*.sh, the
# machinery scripts/windows/lib/build.sh.
set -eu

mode=${1:-}
case "$mode" in
    build|test|package) ;;
    *) echo "usage: $0 build|test|package" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
windows="$root/scripts/windows"
. "$windows/lib/build.sh"

install_packages
setup_private_apt

# wxWidgets links with libpng, so libpng's folder is part of its key.
build_once libpng1.6
png_prefix=$prefix
build_once wxwidgets3.2 "$(basename "$png_prefix")"
wx_prefix=$prefix
build_once portmidi
portmidi_prefix=$prefix
build_once expat
expat_prefix=$prefix

# Release build for the installer, one with assertions for the tests.
build="$root/build-windows"
build_type=RelWithDebInfo
tests=ON
if [ "$mode" = package ]; then
    build="$root/build-windows-package"
    build_type=Release
    tests=OFF
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=$build_type \
    -DTONVIK_BUILD_TESTS=$tests \
    -DCMAKE_PREFIX_PATH="$expat_prefix;$portmidi_prefix;$png_prefix" \
    -DCMAKE_FIND_ROOT_PATH="/usr/$host;$expat_prefix;$portmidi_prefix;$png_prefix;$wx_prefix" \
    -DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config"
cmake --build "$build" -j "$jobs"
check_imports "$build/tonvik.exe"

case "$mode" in
    test) "$windows/run-tests.sh" "$build" ;;
    package) "$windows/make-installer.sh" "$build" ;;
esac

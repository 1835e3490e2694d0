#!/bin/sh
# Cross-builds tonvik for 64-bit Windows with MinGW-w64 on Debian 12.
#   build    the libraries (once), then tonvik.exe and its tests
#   test     build, then run the core and GUI tests under Wine
#   package  build a release and its NSIS installer, install that silently
#            in a fresh Wine prefix, start the installed program and close it
# The libraries come from Debian's own source packages and are built once
# into ${XDG_CACHE_HOME:-~/.cache}/tonvik/<package>-<version>[-orig]-gcc<compiler
# version>-<recipe digest>/ (-orig: the upstream tarball alone), so a second
# run only builds tonvik.
set -eu

mode=${1:-}
case "$mode" in
    build|test|package) ;;
    *) echo "usage: $0 build|test|package" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
windows="$root/scripts/windows"
recipes="$windows/recipes"
build="$root/build-windows"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tonvik"
host=x86_64-w64-mingw32
jobs=$(nproc 2>/dev/null || echo 2)

# dpkg-dev unpacks the source packages, ImageMagick and icoutils make the
# .ico, Wine runs the tests and the installer, googletest has the sources of
# GoogleTest that the tests are built with.
packages="cmake make patch dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix"
packages="$packages binutils-mingw-w64-x86-64 libz-mingw-w64-dev imagemagick icoutils nsis"
packages="$packages wine wine64 googletest xvfb xauth xdotool"
"$root/scripts/install-missing.sh" $packages

# A private apt configuration that knows only Debian 12's source packages, so
# that the machine's own is neither needed nor changed.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
sandbox=""
if [ "$(id -u)" -eq 0 ]; then
    # apt's download user may not write into root's cache folder.
    sandbox="-o APT::Sandbox::User=root"
fi
private_apt() {
    command=$1
    shift
    "$command" $sandbox -o Dir::Etc::SourceList="$apt_dir/sources.list" \
        -o Dir::Etc::SourceParts="$apt_dir/parts" \
        -o Dir::State::Lists="$apt_dir/lists" \
        -o Dir::Cache="$apt_dir/cache" "$@"
}
# The lists are fetched once; delete $apt_dir/lists to look for newer ones.
# What could not be downloaded is marked in $unavailable and not asked for
# again until then.
unavailable="$apt_dir/unavailable"
if ! ls "$apt_dir/lists/" | grep -q Sources; then
    rm -rf "$unavailable"
    private_apt apt-get update
fi
mkdir -p "$unavailable"

compiler=$($host-g++-posix -dumpfullversion)

# recipe_digest <source package> [<cache folder it builds with>...]: the
# digest in the cache key, of the recipe file, its patches and the folders of
# the libraries it builds with, so that a changed recipe or a rebuilt
# dependency builds it again and nothing else does.
recipe_digest() {
    digest_of=$1
    shift
    { cat "$recipes/$digest_of.sh"; cat "$recipes/$digest_of"-*.patch 2>/dev/null || true; echo "$*"; } \
        | sha256sum | cut -c1-12
}

# build_once <source package> [<cache folder it builds with>...]: builds the
# package with the build_<name> function of recipes/<package>.sh into $prefix
# unless the cache holds it, keyed by the version, the compiler and
# recipe_digest. Versions are tried newest first, as a mirror may lack some
# (the security archive's, or a Debian tarball); when no version downloads
# whole, the newest upstream tarball is built without Debian's changes.
build_once() {
    package=$1
    if [ ! -f "$recipes/$package.sh" ]; then
        echo "$package: there is no $recipes/$package.sh" >&2
        exit 1
    fi
    recipe=build_$(echo "$package" | tr -d '.0-9')
    digest=$(recipe_digest "$@")
    versions=$(private_apt apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -Vru)
    work=""
    for version in $versions; do
        prefix="$cache/$package-$(echo "$version" | tr ':' '_')-gcc$compiler-$digest"
        if [ -f "$prefix/.complete" ]; then
            echo "$package $version: cached in $prefix"
            return
        fi
        marker="$unavailable/$package=$version"
        if [ -f "$marker" ]; then
            continue
        fi
        work=$(mktemp -d "$cache/source.XXXXXX")
        if (cd "$work" && private_apt apt-get source -q --download-only "$package=$version" \
                && dpkg-source -q --no-check -x ./*.dsc tree) >"$work/log" 2>&1; then
            break
        fi
        echo "$package $version: not all of it could be downloaded"
        touch "$marker"
        rm -rf "$work"
        work=""
    done
    if [ -z "$work" ]; then
        version=$(echo "$versions" | head -n 1)
        prefix="$cache/$package-$(echo "$version" | tr ':' '_')-orig-gcc$compiler-$digest"
        if [ -f "$prefix/.complete" ]; then
            echo "$package $version: cached in $prefix"
            return
        fi
        work=$(mktemp -d "$cache/source.XXXXXX")
        (cd "$work" && private_apt apt-get source -q --download-only "$package=$version") \
            >"$work/log" 2>&1 || true
        set -- "$work"/*.orig.tar.*
        if [ ! -f "$1" ]; then
            cat "$work/log" >&2
            echo "$package $version: no source could be downloaded" >&2
            exit 1
        fi
        echo "$package $version: building the upstream tarball alone"
        mkdir "$work/tree"
        tar -xf "$1" -C "$work/tree" --strip-components=1
    fi
    echo "$package $version: building into $prefix"
    started=$(date +%s)
    rm -rf "$prefix"
    if ! (cd "$work/tree" && . "$recipes/$package.sh" && "$recipe") >"$work/build.log" 2>&1; then
        tail -n 40 "$work/build.log" >&2
        echo "$package: the build failed, its log is $work/build.log" >&2
        exit 1
    fi
    rm -rf "$work"
    touch "$prefix/.complete"
    echo "$package $version: built in $(($(date +%s) - started)) s"
}

cross_env() {
    export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib \
        WINDRES=$host-windres STRIP=$host-strip
}

mkdir -p "$cache"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
build_once libpng1.6
png_prefix=$prefix
build_once wxwidgets3.2 "$(basename "$png_prefix")"
wx_prefix=$prefix
build_once portmidi
portmidi_prefix=$prefix
build_once expat
expat_prefix=$prefix

# Release build for the installer, one with assertions for the tests.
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

# Only Windows' own DLLs may be imported; anything else would have to be
# shipped next to the program.
check_imports() {
    imports=$($host-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    echo "$(basename "$1") imports:" $imports
    for dll in $imports; do
        case "$dll" in
            kernel32.dll|user32.dll|gdi32.dll|comdlg32.dll|comctl32.dll|advapi32.dll|shell32.dll|\
            ole32.dll|oleaut32.dll|uuid.dll|winmm.dll|winspool.drv|uxtheme.dll|version.dll|\
            shlwapi.dll|oleacc.dll|rpcrt4.dll|msvcrt.dll|imm32.dll|ws2_32.dll|api-ms-win-*) ;;
            *) echo "$1 needs $dll, which Windows does not have" >&2; exit 1 ;;
        esac
    done
}
check_imports "$build/tonvik.exe"

# A Wine prefix of the tests' own, without the crash dialog that would wait
# for a click, without Mono and Gecko, which it would offer to install, and
# without the menu entries Wine makes for installed programs.
wine_prefix() {
    export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    if [ ! -f "$WINEPREFIX/.configured" ]; then
        rm -rf "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto \
            /t REG_SZ /d 1 /f >/dev/null 2>&1
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
            /t REG_SZ /d '' /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.configured"
    fi
}

if [ "$mode" = test ]; then
    wine_prefix "$build/wine"
    wine "$build/tests/core_tests.exe"
    wineserver -w
    # The GUI tests on a screen of their own; the Wine server started there
    # must end with them, as it holds that screen.
    # A tick takes about 130 ms under Wine, 0.2 ms on Linux: 2000 random
    # events (200 ticks) run in about 30 s there and still learn over a
    # hundred entries.
    TONVIK_RANDOM_EVENTS=2000 xvfb-run -a -s "-screen 0 1600x1200x24" sh -c \
        'wine "$1"; status=$?; wineserver -w; exit $status' \
        gui-tests "$build/tests/gui_tests.exe"
fi

if [ "$mode" = package ]; then
    rm -f "$build"/tonvik-*-win64.exe
    (cd "$build" && cpack)
    installer=$(ls "$build"/tonvik-*-win64.exe)
    echo "$installer: $(du -k "$installer" | cut -f1) KiB"

    # The silent install, as an administrator's script would run it, into a
    # fresh prefix: the program, its uninstaller, the Start menu entry and
    # the Add/Remove Programs entry must be there.
    rm -rf "$build/wine"
    wine_prefix "$build/wine"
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
fi

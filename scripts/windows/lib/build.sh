# Sourced by scripts/windows.sh, which sets $root: the Debian packages the
# Windows build needs, the libraries' cache and the check of tonvik.exe's
# imports. Sourcing it only sets variables and defines functions, so that a
# shell may source it to look at the cache keys without building anything.

host=x86_64-w64-mingw32
jobs=$(nproc 2>/dev/null || echo 2)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tonvik"
recipes="$root/scripts/windows/recipes"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

# dpkg-dev unpacks the source packages, ImageMagick and icoutils make the
# .ico, Wine runs the tests and the installer, googletest has the sources of
# GoogleTest that the tests are built with, Python makes the tests'
# pseudo-translation.
packages="cmake make patch dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix"
packages="$packages binutils-mingw-w64-x86-64 libz-mingw-w64-dev imagemagick icoutils nsis"
packages="$packages wine wine64 googletest xvfb xauth xdotool python3"
# msgfmt compiles the program's catalogues; wx3.2-i18n has wxWidgets' own,
# which the installer ships beside the program; locales has the sources of
# the locales that the installer's check compiles for Wine.
packages="$packages gettext wx3.2-i18n locales"
install_packages() {
    "$root/scripts/install-missing.sh" $packages
}

# A private apt configuration that knows only Debian 12's source packages, so
# that the machine's own is neither needed nor changed.
apt_dir="$cache/apt"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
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
setup_private_apt() {
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
    cat > "$apt_dir/sources.list" <<SOURCES
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
SOURCES
    if ! ls "$apt_dir/lists/" | grep -q Sources; then
        rm -rf "$unavailable"
        private_apt apt-get update
    fi
    mkdir -p "$unavailable"
}

cross_env() {
    export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib \
        WINDRES=$host-windres STRIP=$host-strip
}

# recipe_digest <source package> [<cache folder it builds with>...]: the
# digest in the cache key. It covers recipes/<package>.sh, the
# recipes/<package>-*.patch files and the folders of the libraries it builds
# with, so that changing a recipe builds that library again, and those built
# with it, and nothing else.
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
    compiler=$($host-g++-posix -dumpfullversion)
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
    # A shell of its own, because a subshell inside this condition would
    # ignore set -e, and a recipe whose middle step failed (one PortMidi file
    # not compiled) would be cached as built.
    if ! root="$root" prefix="$prefix" png_prefix="${png_prefix:-}" sh -euc '
            . "$root/scripts/windows/lib/build.sh"
            cd "$1"
            . "$recipes/$2.sh"
            "$3"' sh "$work/tree" "$package" "$recipe" >"$work/build.log" 2>&1; then
        tail -n 40 "$work/build.log" >&2
        echo "$package: the build failed, its log is $work/build.log" >&2
        exit 1
    fi
    rm -rf "$work"
    touch "$prefix/.complete"
    echo "$package $version: built in $(($(date +%s) - started)) s"
}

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

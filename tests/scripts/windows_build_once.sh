#!/bin/sh
# The Windows build's library cache: build_once must cache a library only when
# every step of its recipe succeeded. Each case runs build_once from
# scripts/windows/lib/build.sh the way scripts/windows.sh does, on a stand-in
# recipe, with apt and the cross compiler replaced by stand-ins (the source
# "downloads" as an upstream tarball alone).
# Usage: windows_build_once.sh <source tree>
set -u

source_tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A cross compiler that only says its version, for the cache key.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho 12-posix\n' > "$work/bin/x86_64-w64-mingw32-g++-posix"
chmod +x "$work/bin/x86_64-w64-mingw32-g++-posix"

# run_case NAME EXPECTED BODY: EXPECTED is "cached" or "refused".
run_case()
{
    name=$1
    expected=$2
    body=$3
    case_dir="$work/$(echo "$name" | tr ' ' '_')"
    root="$case_dir/root"
    mkdir -p "$root/scripts/windows/recipes" "$root/scripts/windows/lib" "$case_dir/cache"
    cp "$source_tree/scripts/windows/lib/build.sh" "$root/scripts/windows/lib/"
    printf 'build_stub() {\n%s\n}\n' "$body" > "$root/scripts/windows/recipes/stub.sh"

    PATH="$work/bin:$PATH" XDG_CACHE_HOME="$case_dir/cache" sh -eu -c '
        root=$1
        . "$root/scripts/windows/lib/build.sh"
        mkdir -p "$cache" "$unavailable"
        private_apt() {
            case "$1 $2" in
                "apt-cache showsrc") echo "Version: 1.0" ;;
                "apt-get source")
                    mkdir -p up/stub-1.0 && echo source > up/stub-1.0/stub.c
                    tar -czf stub_1.0.orig.tar.gz -C up stub-1.0 ;;
            esac
        }
        build_once stub' sh "$root" >"$case_dir/out" 2>&1
    status=$?

    if ls "$case_dir"/cache/tonvik/stub-*/.complete >/dev/null 2>&1; then
        got=cached
    else
        got=refused
    fi
    if [ "$got" = cached ] && [ "$status" -ne 0 ]; then
        got="cached, but build_once failed"
    elif [ "$got" = refused ] && [ "$status" -eq 0 ]; then
        got="not cached, but build_once succeeded"
    fi
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $name: expected $expected, got $got" >&2
        sed 's/^/    /' "$case_dir/out" >&2
        failures=$((failures + 1))
    else
        echo "ok: $name: $got"
    fi
}

install='    mkdir -p "$prefix/lib"; echo library > "$prefix/lib/libstub.a"'

run_case "every step succeeds" cached "$install"
run_case "first step fails" refused "    false
$install"
run_case "a step in a loop fails" refused "    for file in a b c; do [ \"\$file\" != b ]; done
$install"
run_case "last step fails" refused "$install
    false"
run_case "an unset variable" refused "    echo \"\$no_such_variable\"
$install"

[ "$failures" -eq 0 ]

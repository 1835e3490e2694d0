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

packages="g++ make cmake pkg-config libwxgtk3.2-dev libportmidi-dev libtinyxml2-dev"
if [ "$mode" = test ]; then
    packages="$packages googletest libgtest-dev xvfb xauth"
fi

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing:$missing"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
tests=OFF
if [ "$mode" = test ]; then
    tests=ON
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONVIK_BUILD_TESTS=$tests
cmake --build "$build" -j "$jobs"

if [ "$mode" = run ]; then
    exec "$build/tonvik"
fi

ctest --test-dir "$build" --output-on-failure

# PortMidi, static. build_once sources this in the unpacked source tree and
# runs build_portmidi there, which installs into $prefix.

build_portmidi() {
    # Its own CMake wants Java; the Windows back end is a handful of C files.
    # The patch makes the WinMM callbacks take DWORD_PTR, which holds the
    # pointers that Windows passes there in a 64-bit process.
    patch -p1 < "$recipes/portmidi-dword-ptr.patch"
    cross_env
    mkdir -p objects "$prefix/lib" "$prefix/include"
    for file in pm_common/portmidi.c pm_common/pmutil.c porttime/porttime.c porttime/ptwinmm.c \
        pm_win/pmwin.c pm_win/pmwinmm.c; do
        $CC -O2 -DNDEBUG -Ipm_common -Iporttime -Ipm_win -c "$file" \
            -o "objects/$(basename "$file" .c).o"
    done
    $AR rcs "$prefix/lib/libportmidi.a" objects/*.o
    $RANLIB "$prefix/lib/libportmidi.a"
    cp pm_common/portmidi.h porttime/porttime.h "$prefix/include/"
}

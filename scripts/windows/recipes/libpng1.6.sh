# libpng, static, for wxWidgets. build_once sources this in the unpacked
# source tree and runs build_libpng there, which installs into $prefix.

build_libpng() {
    cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DSKIP_INSTALL_PROGRAMS=ON
    cmake --build build -j "$jobs"
    cmake --install build
}

# expat, static. build_once sources this in the unpacked source tree and
# runs build_expat there, which installs into $prefix.

build_expat() {
    # Debian's security patch tests "XML_DTD == 1", which the CMake
    # configuration defines without a value.
    patch -p1 < "$recipes/expat-xml-dtd.patch"
    cmake -S expat -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
    cmake --build build -j "$jobs"
    cmake --install build
}

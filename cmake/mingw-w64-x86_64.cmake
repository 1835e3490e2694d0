# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX threads,
# so that std::thread and std::mutex exist).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TONVIK_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TONVIK_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TONVIK_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${TONVIK_MINGW_HOST}-windres)

# Libraries and headers only from the MinGW-w64 tree and the folders given in
# CMAKE_FIND_ROOT_PATH (the libraries built for Windows); programs from the
# build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TONVIK_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

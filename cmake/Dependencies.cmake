# Each third-party library is wrapped once in an imported-style INTERFACE
# target, so the rest of the build names only tonvik::<library>.

find_package(EXPAT 2.5 REQUIRED)
add_library(tonvik_expat INTERFACE)
target_link_libraries(tonvik_expat INTERFACE EXPAT::EXPAT)
if(WIN32)
    # The Windows build links expat statically; without this its header
    # would declare the functions as imported from a DLL.
    target_compile_definitions(tonvik_expat INTERFACE XML_STATIC)
endif()
add_library(tonvik::expat ALIAS tonvik_expat)

# Debian ships no pkg-config or CMake file for PortMidi.
find_path(PORTMIDI_INCLUDE_DIR portmidi.h REQUIRED)
find_library(PORTMIDI_LIBRARY portmidi REQUIRED)
add_library(tonvik_portmidi INTERFACE)
target_include_directories(tonvik_portmidi SYSTEM INTERFACE ${PORTMIDI_INCLUDE_DIR})
target_link_libraries(tonvik_portmidi INTERFACE ${PORTMIDI_LIBRARY})
if(WIN32)
    # PortMidi's WinMM back end, linked statically.
    target_link_libraries(tonvik_portmidi INTERFACE winmm)
endif()
add_library(tonvik::portmidi ALIAS tonvik_portmidi)

# FindwxWidgets in CMake 3.25 has no imported target. When cross-building
# for Windows it asks the wx-config of the static MSW build, which the build
# names in wxWidgets_CONFIG_EXECUTABLE.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base adv)
add_library(tonvik_wx INTERFACE)
target_include_directories(tonvik_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(tonvik_wx INTERFACE ${wxWidgets_DEFINITIONS})
# Only for C++: on Windows the resource compiler takes wx's definitions and
# include folders but none of its compiler options.
target_compile_options(tonvik_wx INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:${wxWidgets_CXX_FLAGS}>")
target_link_libraries(tonvik_wx INTERFACE ${wxWidgets_LIBRARIES})
add_library(tonvik::wx ALIAS tonvik_wx)

# What a screen reader is told, where wxWidgets has no portable call, goes
# through GTK's accessibility toolkit (ATK) on the GTK port.
if(wxWidgets_DEFINITIONS MATCHES "__WXGTK__")
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
    add_library(tonvik_gtk INTERFACE)
    target_link_libraries(tonvik_gtk INTERFACE PkgConfig::GTK3)
    add_library(tonvik::gtk ALIAS tonvik_gtk)
endif()

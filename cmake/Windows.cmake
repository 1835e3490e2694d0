# The Windows program's own parts: icon, version resource and the NSIS
# installer. Included instead of the Debian packaging.

# Explorer picks the icon size it needs from the .ico; the smaller ones are
# scaled down from the program's 64-pixel PNG.
find_program(TONVIK_CONVERT NAMES convert-im6.q16 convert REQUIRED)
find_program(TONVIK_ICOTOOL icotool REQUIRED)
set(TONVIK_ICO ${CMAKE_CURRENT_BINARY_DIR}/tonvik.ico)
set(icon_sizes)
set(icon_commands)
foreach(size 16 32 48)
    set(scaled ${CMAKE_CURRENT_BINARY_DIR}/tonvik-${size}.png)
    list(APPEND icon_commands COMMAND ${TONVIK_CONVERT} ${CMAKE_CURRENT_SOURCE_DIR}/data/tonvik.png
         -resize ${size}x${size} PNG32:${scaled})
    list(APPEND icon_sizes ${scaled})
endforeach()
add_custom_command(OUTPUT ${TONVIK_ICO}
    ${icon_commands}
    COMMAND ${TONVIK_ICOTOOL} -c -o ${TONVIK_ICO} ${icon_sizes} ${CMAKE_CURRENT_SOURCE_DIR}/data/tonvik.png
    DEPENDS data/tonvik.png
    VERBATIM)

configure_file(cmake/windows/tonvik.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tonvik.rc @ONLY)
target_sources(tonvik PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tonvik.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tonvik.rc PROPERTIES OBJECT_DEPENDS ${TONVIK_ICO})
set_target_properties(tonvik PROPERTIES WIN32_EXECUTABLE ON)

install(TARGETS tonvik RUNTIME DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
# The program's catalogues and wxWidgets' own (its stock buttons and
# dialogs) in a folder per language beside tonvik.exe, where the program
# looks for them. wxWidgets' are Debian's wx3.2-i18n, compiled from the same
# wxWidgets 3.2 sources as the library the program is linked with.
foreach(language ${TONVIK_LANGUAGES})
    install(FILES ${TONVIK_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES/tonvik.mo DESTINATION ${language})
    set(toolkit_catalogue /usr/share/locale/${language}/LC_MESSAGES/wxstd-3.2.mo)
    if(NOT EXISTS ${toolkit_catalogue})
        message(FATAL_ERROR "${toolkit_catalogue} is missing: install wx3.2-i18n")
    endif()
    install(FILES ${toolkit_catalogue} DESTINATION ${language} RENAME wxstd.mo)
endforeach()

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Tonvik)
set(CPACK_PACKAGE_VENDOR "Tonvik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MIDI map builder for a lighting console")
set(CPACK_PACKAGE_FILE_NAME tonvik-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tonvik)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tonvik)
# Start menu shortcut: program, then the shortcut's name.
set(CPACK_PACKAGE_EXECUTABLES tonvik Tonvik)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_DISPLAY_NAME Tonvik)
set(CPACK_NSIS_PACKAGE_NAME Tonvik)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_ICON ${TONVIK_ICO})
set(CPACK_NSIS_MUI_UNIICON ${TONVIK_ICO})
# The icon of the Add/Remove Programs entry.
set(CPACK_NSIS_INSTALLED_ICON_NAME tonvik.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit installer for a 64-bit program; it also runs where only 64-bit
# Windows programs can (Wine without its 32-bit half).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_STRIP_FILES ON)
# The .cvmidi file type, registered by the installer and taken away by the
# uninstaller (what and why: cmake/windows/file-type.nsh). Verbatim, so that
# the quotes and backslashes reach NSIS as written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(file_type_nsh "!include \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows/file-type.nsh\"")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "${file_type_nsh}\n!insertmacro TonvikAddFileType")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "${file_type_nsh}\n!insertmacro TonvikRemoveFileType")
include(CPack)

# What a screen reader hears of the grid, and the names of the window's
# controls (which language it speaks), read from another process through
# oleacc; scripts/windows/check-installer.sh runs them on the installed
# program. Built beside the program, not installed.
foreach(tool read_grid read_names)
    add_executable(${tool} tests/tools/${tool}.cpp)
    target_link_libraries(${tool} PRIVATE tonvik_platform oleacc oleaut32 ole32 uuid tonvik_warnings)
endforeach()

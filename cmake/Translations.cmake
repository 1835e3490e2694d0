# The catalogues: po/tonvik.pot made from the sources by the target "pot",
# one po/LANGUAGE.po per language of po/LINGUAS, compiled into the build tree
# as locale/LANGUAGE/LC_MESSAGES/tonvik.mo, where the program built there
# finds them beside itself (src/gui/translations.cpp).
find_program(TONVIK_MSGFMT msgfmt REQUIRED)

file(STRINGS po/LINGUAS TONVIK_LANGUAGES REGEX "^[^#]")
set(TONVIK_LOCALE_BUILD_DIR ${CMAKE_BINARY_DIR}/locale)
set(TONVIK_CATALOGUES)
foreach(language ${TONVIK_LANGUAGES})
    set(catalogue ${TONVIK_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES/tonvik.mo)
    add_custom_command(OUTPUT ${catalogue}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TONVIK_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES
        COMMAND ${TONVIK_MSGFMT} --check -o ${catalogue} ${CMAKE_CURRENT_SOURCE_DIR}/po/${language}.po
        DEPENDS po/${language}.po
        VERBATIM)
    list(APPEND TONVIK_CATALOGUES ${catalogue})
    if(WIN32)
        # wxWidgets' own catalogue beside the program's, as the installer puts
        # it, for the program and the tests run from the build tree. On Linux
        # the toolkit finds Debian's where the system keeps it.
        set(toolkit_catalogue /usr/share/locale/${language}/LC_MESSAGES/wxstd-3.2.mo)
        set(toolkit_copy ${TONVIK_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES/wxstd.mo)
        add_custom_command(OUTPUT ${toolkit_copy}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${TONVIK_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES
            COMMAND ${CMAKE_COMMAND} -E copy ${toolkit_catalogue} ${toolkit_copy}
            DEPENDS ${toolkit_catalogue}
            VERBATIM)
        list(APPEND TONVIK_CATALOGUES ${toolkit_copy})
    endif()
endforeach()
add_custom_target(tonvik_catalogues ALL DEPENDS ${TONVIK_CATALOGUES})

# After texts were added or changed in the sources: remakes the template
# and brings every catalogue up to date with it, for translators to fill.
# Texts the sources no longer have are dropped rather than kept as comments.
find_program(TONVIK_MSGMERGE msgmerge)
find_program(TONVIK_MSGATTRIB msgattrib)
set(merge_commands)
foreach(language ${TONVIK_LANGUAGES})
    set(po ${CMAKE_CURRENT_SOURCE_DIR}/po/${language}.po)
    list(APPEND merge_commands
         COMMAND ${TONVIK_MSGMERGE} --quiet --update --backup=off --no-wrap --sort-by-file
                 ${po} ${CMAKE_CURRENT_SOURCE_DIR}/po/tonvik.pot
         COMMAND ${TONVIK_MSGATTRIB} --no-obsolete --no-wrap --sort-by-file -o ${po} ${po})
endforeach()
add_custom_target(pot
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
            -DOUTPUT=${CMAKE_CURRENT_SOURCE_DIR}/po/tonvik.pot -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/MakePot.cmake
    ${merge_commands}
    VERBATIM)

# The made-up language of the pseudo-translation test (scripts/pseudo-po.py):
# every text marked and a third longer. Built for the tests, never installed.
if(TONVIK_BUILD_TESTS)
    find_program(TONVIK_PYTHON python3 REQUIRED)
    set(pseudo_po ${CMAKE_BINARY_DIR}/pseudo/qps.po)
    set(pseudo_mo ${TONVIK_LOCALE_BUILD_DIR}/qps/LC_MESSAGES/tonvik.mo)
    add_custom_command(OUTPUT ${pseudo_mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pseudo
                ${TONVIK_LOCALE_BUILD_DIR}/qps/LC_MESSAGES
        COMMAND ${TONVIK_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/pseudo-po.py
                ${CMAKE_CURRENT_SOURCE_DIR}/po/tonvik.pot ${pseudo_po}
        COMMAND ${TONVIK_MSGFMT} --check -o ${pseudo_mo} ${pseudo_po}
        DEPENDS po/tonvik.pot scripts/pseudo-po.py
        VERBATIM)
    add_custom_target(tonvik_pseudo_catalogue ALL DEPENDS ${pseudo_mo})
endif()

if(WIN32)
    return()
endif()

# The desktop entry, the metainfo and the file type's name with their
# translations, made from the English files in data/ and the same catalogues.
set(TONVIK_TRANSLATED_DATA)
foreach(name ${TONVIK_APP_ID}.desktop ${TONVIK_APP_ID}.metainfo.xml ${TONVIK_APP_ID}.mime.xml)
    set(output ${CMAKE_BINARY_DIR}/data/${name})
    if(name MATCHES "desktop$")
        set(kind --desktop)
    else()
        set(kind --xml)
    endif()
    set(po_files)
    foreach(language ${TONVIK_LANGUAGES})
        list(APPEND po_files po/${language}.po)
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
        COMMAND ${CMAKE_COMMAND} -E env GETTEXTDATADIRS=/usr/share/gettext
                ${TONVIK_MSGFMT} ${kind} --template=${CMAKE_CURRENT_SOURCE_DIR}/data/${name}
                -d ${CMAKE_CURRENT_SOURCE_DIR}/po -o ${output}
        DEPENDS data/${name} po/LINGUAS ${po_files}
        VERBATIM)
    list(APPEND TONVIK_TRANSLATED_DATA ${output})
endforeach()
add_custom_target(tonvik_translated_data ALL DEPENDS ${TONVIK_TRANSLATED_DATA})

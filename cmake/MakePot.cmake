# Writes the translation template from the sources: the program's texts, the
# desktop entry, the metainfo and the file type's name, sorted by file so that
# a text moved within a file changes only its line.
# Usage: cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P MakePot.cmake
find_program(XGETTEXT xgettext REQUIRED)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT sources)

set(common --from-code=UTF-8 --add-comments=TRANSLATORS: --sort-by-file --no-wrap
    --package-name=tonvik --package-version=${VERSION} --copyright-holder=Tonvik\ developers
    --msgid-bugs-address=developers@tonvik.example --output=${OUTPUT})
# wxWidgets' macros, and the core's own functions (src/core/translate.h).
set(keywords -k --keyword=_ --keyword=wxPLURAL:1,2 --keyword=wxTRANSLATE
    --keyword=wxTRANSLATE_IN_CONTEXT:1c,2 --keyword=wxGETTEXT_IN_CONTEXT:1c,2
    --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3 --keyword=translate
    --keyword=translate_plural:1,2 --keyword=translate_in_context:1c,2 --keyword=TRANSLATABLE)

function(run)
    execute_process(COMMAND ${XGETTEXT} ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "xgettext failed: ${ARGN}")
    endif()
endfunction()

file(REMOVE ${OUTPUT})
run(${common} --language=C++ ${keywords} ${sources})
run(${common} --join-existing --language=Desktop data/org.tonvik.tonvik.desktop)
run(${common} --join-existing data/org.tonvik.tonvik.metainfo.xml)
run(${common} --join-existing --its=/usr/share/gettext/its/shared-mime-info.its
    data/org.tonvik.tonvik.mime.xml)

# The template's heading names the program rather than xgettext's blanks.
file(READ ${OUTPUT} template)
string(REPLACE "# SOME DESCRIPTIVE TITLE." "# Tonvik's texts, to be translated." template "${template}")
string(REPLACE "# FIRST AUTHOR <EMAIL@ADDRESS>, YEAR.\n" "" template "${template}")
string(REPLACE "Copyright (C) YEAR Tonvik developers" "Copyright (C) Tonvik developers" template "${template}")
file(WRITE ${OUTPUT} "${template}")

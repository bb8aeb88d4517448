# The catalogues: po/zentile.pot written from the message table by msgpot, and each po/LANG.po
# compiled by msgfmt (Debian's gettext) into data/LANG.mo, checked against the template's
# printf conversions as it is compiled.

add_executable(msgpot ${CMAKE_SOURCE_DIR}/tools/msgpot/main.cpp)
target_include_directories(msgpot PRIVATE ${ZK_INCLUDE_core})
target_link_libraries(msgpot PRIVATE zk_core)

set(ZK_POT_FILE ${CMAKE_BINARY_DIR}/po/zentile.pot)
add_custom_command(OUTPUT ${ZK_POT_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
    COMMAND msgpot ${ZK_POT_FILE}
    DEPENDS msgpot
    COMMENT "Writing the translators' template")

find_program(ZK_MSGFMT msgfmt REQUIRED)
file(GLOB ZK_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(ZK_CATALOGUE_FILES "")
foreach(po IN LISTS ZK_PO_FILES)
    get_filename_component(language ${po} NAME_WE)
    set(mo ${ZK_DATA_DIR}/${language}.mo)
    add_custom_command(OUTPUT ${mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ZK_DATA_DIR}
        COMMAND ${ZK_MSGFMT} --check --output-file=${mo} ${po}
        DEPENDS ${po}
        COMMENT "Compiling the ${language} catalogue")
    list(APPEND ZK_CATALOGUE_FILES ${mo})
endforeach()

# The web page's own words in every language (page/zentile-words.js) and its manifest in each
# (page/manifest-LANG.webmanifest), from the compiled catalogues; the web build copies them
# beside the page.
set(ZK_PAGE_WORDS_DIR ${CMAKE_BINARY_DIR}/page)
set(ZK_PAGE_MANIFEST ${CMAKE_SOURCE_DIR}/src/platform/web/page/manifest.webmanifest)
set(ZK_PAGE_WORDS_FILES ${ZK_PAGE_WORDS_DIR}/zentile-words.js)
foreach(po IN LISTS ZK_PO_FILES)
    get_filename_component(language ${po} NAME_WE)
    list(APPEND ZK_PAGE_WORDS_FILES ${ZK_PAGE_WORDS_DIR}/manifest-${language}.webmanifest)
endforeach()
add_custom_command(OUTPUT ${ZK_PAGE_WORDS_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZK_PAGE_WORDS_DIR}
    COMMAND msgpot --page ${ZK_DATA_DIR} ${ZK_PAGE_MANIFEST} ${ZK_PAGE_WORDS_DIR}
    DEPENDS msgpot ${ZK_CATALOGUE_FILES} ${ZK_PAGE_MANIFEST}
    COMMENT "Writing the web page's words in every language")
add_custom_target(catalogues ALL DEPENDS ${ZK_POT_FILE} ${ZK_CATALOGUE_FILES} ${ZK_PAGE_WORDS_FILES})

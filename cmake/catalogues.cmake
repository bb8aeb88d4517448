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
add_custom_target(catalogues ALL DEPENDS ${ZK_POT_FILE} ${ZK_CATALOGUE_FILES})

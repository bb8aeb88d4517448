# What `cmake --install` puts in place: the game, its data/, and what the desktop needs to
# show it (entry, icons, metainfo) and to document it (man page, licence).

set(ZK_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(ZK_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
configure_file(${ZK_DIST_DIR}/zentile.desktop.in ${ZK_DIST_OUT}/english/${ZENTILE_APP_ID}.desktop @ONLY)
configure_file(${ZK_DIST_DIR}/zentile.metainfo.xml.in ${ZK_DIST_OUT}/english/${ZENTILE_APP_ID}.metainfo.xml @ONLY)
# The translations merged in from the same catalogues as the game's (po/LINGUAS names them):
# Name[de]=, Comment[de]=, Keywords[de]= and the metainfo's xml:lang copies.
add_custom_command(OUTPUT ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.desktop
    COMMAND ${ZK_MSGFMT} --desktop --template=${ZK_DIST_OUT}/english/${ZENTILE_APP_ID}.desktop
            -d ${CMAKE_SOURCE_DIR}/po -o ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.desktop
    DEPENDS ${ZK_DIST_OUT}/english/${ZENTILE_APP_ID}.desktop ${ZK_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
    COMMENT "Translating the desktop entry")
add_custom_command(OUTPUT ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.metainfo.xml
    COMMAND ${ZK_MSGFMT} --xml --template=${ZK_DIST_OUT}/english/${ZENTILE_APP_ID}.metainfo.xml
            -d ${CMAKE_SOURCE_DIR}/po -o ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.metainfo.xml
    DEPENDS ${ZK_DIST_OUT}/english/${ZENTILE_APP_ID}.metainfo.xml ${ZK_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
    COMMENT "Translating the metainfo")
add_custom_target(dist_translated ALL
    DEPENDS ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.desktop ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.metainfo.xml)
# Built with the data, so that a build of only the game and its data (scripts/package,
# scripts/run) can still be installed.
add_dependencies(assets dist_translated)
configure_file(${ZK_DIST_DIR}/zentile.6.in ${ZK_DIST_OUT}/zentile.6 @ONLY)

install(TARGETS zentile RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZK_DATA_FILES} ${ZK_CATALOGUE_FILES} DESTINATION ${ZENTILE_DATADIR}/data)
# The catalogues also where the desktop looks for a program's translations (the metainfo's
# <translation> names the domain), so that software centres can tell the languages it speaks.
foreach(mo IN LISTS ZK_CATALOGUE_FILES)
    get_filename_component(language ${mo} NAME_WE)
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES RENAME zentile.mo)
endforeach()
install(FILES ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZK_DIST_OUT}/${ZENTILE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS ZK_ICON_SIZES)
    install(FILES ${ZK_ICON_DIR}/zentile-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ZENTILE_APP_ID}.png)
endforeach()
install(FILES ${ZK_ICON_DIR}/zentile.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ZENTILE_APP_ID}.svg)
install(FILES ${ZK_DIST_OUT}/zentile.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The documentation folder is named after the program, not the project.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zentile)
# A Debian package carries the licence in its copyright file instead.
if(ZENTILE_INSTALL_LICENSE)
    install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zentile)
endif()

# Installing the game as a desktop game is laid out (GNUInstallDirs): the two
# programs in bin, the data in share/horde, the menu entry, its icon, the
# AppStream metainfo, the man pages and the bash completion; and the .deb
# CPack makes of exactly that (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

set(HORDE_APP_ID io.github.hordegame.Horde)
set(HORDE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/horde)

# The installed programs find their data beside them, as ../share/horde from
# bin, wherever the tree was unpacked; the full path is the fallback.
file(RELATIVE_PATH HORDE_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${HORDE_INSTALL_DATADIR})
target_compile_definitions(horde_content PRIVATE
  HORDE_DATA_FROM_BIN="${HORDE_DATA_FROM_BIN}"
  HORDE_INSTALLED_DATA="${CMAKE_INSTALL_PREFIX}/${HORDE_INSTALL_DATADIR}")

install(TARGETS horde RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET horde-window)
  install(TARGETS horde-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY data/ DESTINATION ${HORDE_INSTALL_DATADIR})
install(FILES dist/horde.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${HORDE_APP_ID}.desktop)
install(FILES data/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
        RENAME ${HORDE_APP_ID}.png)
install(FILES dist/horde.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${HORDE_APP_ID}.metainfo.xml)
install(FILES docs/man/horde.6 docs/man/horde-window.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/horde.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME horde)
install(FILES dist/horde.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME horde-window)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horde)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-on 2D zombie shooter")
set(CPACK_PACKAGE_DESCRIPTION
    "Run and jump under on-screen buttons or the keyboard, fire at six kinds of zombies, pick up coins and diamonds, survive the countdowns and spend it all in the shops and on loot cases. In Russian, English and Ukrainian.")
set(CPACK_PACKAGE_CONTACT "Horde developers <horde@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2_mixer is opened at run time (frontend/mixer_library.h), so the
# libraries' scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0")
set(CPACK_STRIP_FILES ON)
include(CPack)

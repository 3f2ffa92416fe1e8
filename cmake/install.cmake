# What `cmake --install` puts where, in two components: `app` (the application, its tools and its
# read-only data) and `server` (the content server and its service). Each becomes a Debian
# package (cmake/packaging.cmake).
#
#   bin/                                   brindle, brindle-vision, brindle-pack, brindle-content-server
#   share/brindle/StreamingAssets/         what the application reads (found from bin/../share/brindle)
#   share/brindle-content-server/store/    the language packs and stories the server hands out
#   share/doc/brindle/                     the print file (cards and colouring pages)
#   share/man/man1/                        a manual page per executable, from its --help
#   share/applications/, share/metainfo/, share/icons/hicolor/{<N>x<N>,scalable}/apps/   the menu entry
#   lib/systemd/system/                    the server's unit (keys from /etc/brindle/content-server.env)
# Settings, kept colourings, downloads and the cache go to the user's XDG folders, never here.
include(GNUInstallDirs)

set(BRINDLE_APP_ID org.brindle.Brindle)
set(BRINDLE_SERVER_PACKAGE brindle-content-server)
set(BRINDLE_SERVER_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${BRINDLE_SERVER_PACKAGE})
set(BRINDLE_SERVER_STORE ${CMAKE_INSTALL_DATADIR}/${BRINDLE_SERVER_PACKAGE}/store)
# The port the application asks by default (AppOptions::contentServer).
set(BRINDLE_SERVER_PORT 8787)

install(TARGETS brindle brindle-vision brindle-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)
install(TARGETS brindle-content-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)

# The print file is for the parent, not read by the application: it goes with the documents.
install(DIRECTORY ${BRINDLE_DATA_DIR}/StreamingAssets DESTINATION ${CMAKE_INSTALL_DATADIR}/brindle
        COMPONENT app PATTERN print EXCLUDE)
install(FILES ${BRINDLE_DATA_DIR}/StreamingAssets/print/brindle_print.pdf DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT app)
install(DIRECTORY ${CMAKE_BINARY_DIR}/content_store/ DESTINATION ${BRINDLE_SERVER_STORE}
        COMPONENT server)

# The menu entry: desktop file, AppStream metadata and the logo's icons at the theme's sizes.
install(FILES packaging/${BRINDLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT app)
configure_file(packaging/${BRINDLE_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${BRINDLE_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BRINDLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT app)
foreach(size 16 32 48 64 128 256 512)  # content_gen/logo.hpp's kIconSizes
  install(FILES ${BRINDLE_DATA_DIR}/StreamingAssets/brand/icons/brindle-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BRINDLE_APP_ID}.png COMPONENT app)
endforeach()
install(FILES ${BRINDLE_DATA_DIR}/StreamingAssets/brand/brindle-mark.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BRINDLE_APP_ID}.svg COMPONENT app)

# The service: the unit names the installed paths, so it is written at install time, when the
# prefix is known (cpack installs to /usr whatever the build was configured with).
set(BRINDLE_SERVER_UNIT ${CMAKE_BINARY_DIR}/packaging/${BRINDLE_SERVER_PACKAGE}.service)
install(CODE "
  set(BRINDLE_SERVER_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brindle-content-server\")
  set(BRINDLE_SERVER_STORE \"\${CMAKE_INSTALL_PREFIX}/${BRINDLE_SERVER_STORE}\")
  set(BRINDLE_SERVER_PORT ${BRINDLE_SERVER_PORT})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${BRINDLE_SERVER_PACKAGE}.service.in ${BRINDLE_SERVER_UNIT} @ONLY)"
  COMPONENT server)
install(FILES ${BRINDLE_SERVER_UNIT} DESTINATION lib/systemd/system COMPONENT server)

# Debian wants a copyright file and a compressed changelog in each package's document folder
# (changelog.gz: the packages are made here, with no Debian revision of their own).
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(BRINDLE_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${BRINDLE_CHANGELOG}
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(brindle_changelog ALL DEPENDS ${BRINDLE_CHANGELOG})
foreach(pair "app;${CMAKE_INSTALL_DOCDIR}" "server;${BRINDLE_SERVER_DOCDIR}")
  list(GET pair 0 component)
  list(GET pair 1 docdir)
  install(FILES packaging/copyright ${BRINDLE_CHANGELOG} DESTINATION ${docdir} COMPONENT ${component})
endforeach()

include(cmake/manpages.cmake)
brindle_man_page(brindle app "augmented-reality picture book for children")
brindle_man_page(brindle-vision app "describe, rate and replay Brindle's tracking targets")
brindle_man_page(brindle-pack app "pack a folder into a Brindle content bundle")
brindle_man_page(brindle-content-server server "signed download links and content store for Brindle")

# The Debian packages, one per install component (cmake/install.cmake):
#   brindle                  the application, its tools, data, menu entry, icons and manual pages
#   brindle-content-server   the content server, the packs it hands out and its systemd unit
# Built with `cpack -G DEB` in the build folder (scripts/check-package.sh builds and checks them).
# Library dependencies come from dpkg-shlibdeps; what the application loads at run time without
# linking it (the OpenGL drivers libepoxy opens, the fonts it reads) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VENDOR "The Brindle developers")
set(CPACK_PACKAGE_CONTACT "The Brindle developers <dev@brindle.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL app server)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE brindle)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_APP_PACKAGE_NAME brindle)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION education)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS
    "libegl1, libgl1, libgl1-mesa-dri, fonts-dejavu-core, fonts-noto-core, fonts-noto-cjk")
set(CPACK_COMPONENT_APP_DESCRIPTION
    "augmented-reality picture book for children
Point a camera at one of Brindle's printed cards and the card's character
stands on it in 3D and says its name; colour in a printed page, show it to
the camera, and the page's model keeps the colours. Runs with a webcam or on
a built-in virtual desk, in a window or headless. The cards and colouring
pages to print are in /usr/share/doc/brindle/brindle_print.pdf.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME brindle-content-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/server/postinst ${PROJECT_SOURCE_DIR}/packaging/server/prerm
    ${PROJECT_SOURCE_DIR}/packaging/server/postrm)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "content server for the Brindle picture book
Hands out signed download links to Brindle's language packs and stories and
serves them, as a systemd service (brindle-content-server.service). Its
access key and signing secret are read from /etc/brindle/content-server.env,
readable by root only, which the package fills with fresh random values when
it is missing.")

include(CPack)

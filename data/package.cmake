# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by `cpack -G DEB` in the build folder. The
# libraries the binary links are found by dpkg-shlibdeps; what it needs
# without linking is named here: the fonts that stand in for the Windows
# fonts the program names, the SVG loader for the tool windows' pictures,
# and the engine's GStreamer plugins, without which the pages' video does
# not play.
install(FILES copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/changelog > ${changelog}
                   DEPENDS changelog)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veloxa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Veloxa Lead <lead@veloxa.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.corvane.com/veloxa/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-comic-neue, fonts-liberation, librsvg2-common, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, hunspell-en-us | hunspell-dictionary")
set(CPACK_DEBIAN_PACKAGE_PROVIDES www-browser)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "web browser with tool windows opened by keywords
Veloxa is a web browser for the X Window System, built on WebKitGTK. Its
main window has toolbar buttons, an address box whose list is the history
of the pages shown, a status bar with the page's progress and a clock, and
menus for navigation, four search engines and the window's layout.
.
Keywords typed into the address box open small side windows: a notepad,
file utilities, a trail cleaner, a location window, an auction item
viewer, the maker's site with a sign-in page, and a window that drives an
on-line service's client by keystrokes.")
include(CPack)

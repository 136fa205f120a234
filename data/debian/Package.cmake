# The Debian package: `cpack -G DEB` in the build folder writes zorvane_<version>_<arch>.deb with
# everything `cmake --install` puts in place, under /usr, except that the udev rule goes where the
# distribution keeps its rules (udev-rule's copy in ZORVANE_UDEV_RULES_DIR stays out), plus the
# package's copyright and changelog. Its dependencies are the shared libraries the programs link,
# found by dpkg-shlibdeps.

set(_debian ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${_debian}/changelog @ONLY)
add_custom_command(OUTPUT ${_debian}/changelog.gz
  COMMAND gzip -9 -n -c ${_debian}/changelog > ${_debian}/changelog.gz
  DEPENDS ${_debian}/changelog)
add_custom_target(zorvane_debian_changelog ALL DEPENDS ${_debian}/changelog.gz)
install(FILES ${_debian}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvane COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/udev/70-zorvane.rules DESTINATION lib/udev/rules.d
        COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zorvane developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
# Everything but the rule meant for /etc, in one package.
set(CPACK_COMPONENTS_ALL Unspecified deb)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zorvane developers <developers@zorvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for infrared touch frames")
set(CPACK_PACKAGE_DESCRIPTION "Zorvane identifies an infrared touch frame (USB vendor 0x1101), shows
the live signal level of each of its receivers, calibrates it against the
screen, backs up and restores its calibration data, flashes its firmware
and changes its rotation, reverse mounting and touch mode.

zorvane is the window program, zorvanectl the same work from a shell,
zorvane-demo the tool on a built-in simulated frame. A udev rule gives the
user at the seat access to the frame.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the interface is drawn in (without them its Chinese texts take whatever face there is),
# and Qt's Wayland platform plugin (without it the window runs through Xwayland on a Wayland desktop).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-ukai, fonts-arphic-uming, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

# SPDX-License-Identifier: MIT
# The Debian package, made by `make deb` with CPack from a build configured for /usr:
# varidiv_VERSION_ARCH.deb with everything that `cmake --install` lays down, less the licence
# file, plus the copyright and changelog that Debian asks for (the component "debian"). The
# dependencies come from the binaries (dpkg-shlibdeps), and the font that the window draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varidiv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Varidiv authors")
set(CPACK_PACKAGE_CONTACT "${VARIDIV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "moon phase, age and lunation instants in a small window")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font that the window draws with, and the libraries that the binaries load only when they
# are wanted (so dpkg-shlibdeps does not see them): libical, when varidiv-term writes a calendar
# file, and libsystemd, when the window opens the session bus for its status icon and notices.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libical3, libsystemd0")
if(VARIDIV_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VARIDIV_HOMEPAGE}")
endif()
# The long description under the summary; CPack indents its lines as the control file has them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Varidiv shows the state of the moon in one small fixed-size window: the local
and universal time, the instants of the current lunation's new moon, first
quarter, full moon, last quarter and next new moon, the percentage of the disc
that is lit, the moon's age, and a picture of its lit and dark parts.
.
varidiv-term shows the same panel in a terminal, live or printed once, and
prints it as JSON or through a template for scripts and status bars.")

include(CPack)

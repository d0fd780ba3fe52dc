# make deb: a Debian package of what make install installs, under /usr. It depends on the run-time
# packages of the libraries the README lists (their Debian 12 names), at least at the versions the
# program was built against.

find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(SDL2 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB_FOR_PACKAGE REQUIRED glib-2.0)
string(REGEX MATCH "^[0-9]+\\.[0-9]+" qt_version ${Qt6_VERSION})
string(REGEX MATCH "^[0-9]+\\.[0-9]+" sdl_version ${SDL2_VERSION})
string(REGEX MATCH "^[0-9]+\\.[0-9]+" glib_version ${GLIB_FOR_PACKAGE_VERSION})
string(REGEX MATCH "^[0-9]+" cxx_runtime_version ${CMAKE_CXX_COMPILER_VERSION})
set(runtime_packages
  "libc6"
  "libgcc-s1"
  "libstdc++6 (>= ${cxx_runtime_version})"
  "libqt6core6 (>= ${qt_version})"
  "libqt6gui6 (>= ${qt_version})"
  "libqt6widgets6 (>= ${qt_version})"
  "libsdl2-2.0-0 (>= ${sdl_version})"
  "libglib2.0-0 (>= ${glib_version})")
list(JOIN runtime_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkor)
set(CPACK_PACKAGE_CONTACT "Zelkor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of the EACA EG 3003 Video Genie and its clones")
set(CPACK_PACKAGE_DESCRIPTION [[
Zelkor emulates the Video Genie, the System-80, the Zelkor models 2 and 3
and the TRS-80 Model I Level 2 on the desktop: the Z80, the display, the
cassette, WD1771 disk drives, the printer, YM2149 sound and the Lowe LE18
high-resolution board, with a monitor, screenshots, AVI and WAV recording
and snapshots. Its built-in ROMs are its own.

zelkor-headless runs the machine without a window, for tests and scripts.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zelkor_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)  # where Debian keeps its emulators
if(ZELKOR_PROJECT_PAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZELKOR_PROJECT_PAGE})
endif()
# CPack builds the build tree's install target first, which would build everything, tests and
# benchmarks included; make deb and make install build what they need before.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

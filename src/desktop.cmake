# The desktop program zelkor: the Qt Widgets user interface (src/ui) over the emulator, the SDL
# audio and joystick layers and the Qt settings store.

find_package(Qt6 REQUIRED COMPONENTS Widgets)
# glib: the event pump watches the descriptors of Qt's glib event loop (ui/event_pump.h).
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)

file(GLOB ZELKOR_UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
add_library(zelkor_ui STATIC ${ZELKOR_UI_SOURCES})
target_link_libraries(zelkor_ui PUBLIC zelkor_emu zelkor_sdl zelkor_qt Qt6::Widgets PRIVATE PkgConfig::GLIB)
# The one version of the program: --version, the About box and the tests read it from here.
target_compile_definitions(zelkor_ui PUBLIC ZELKOR_VERSION="${PROJECT_VERSION}")
# The project's page, linked from the About box; the box has no link while it is empty.
set(ZELKOR_PROJECT_PAGE "" CACHE STRING "Home page address shown in the About box (none when empty)")
target_compile_definitions(zelkor_ui PUBLIC ZELKOR_PROJECT_PAGE="${ZELKOR_PROJECT_PAGE}")

# The window icon, built into the program.
qt_add_resources(zelkor_ui "zelkor_icon"
  PREFIX "/"
  BASE ${CMAKE_SOURCE_DIR}/desktop
  FILES ${CMAKE_SOURCE_DIR}/desktop/zelkor.png)

add_executable(zelkor ${CMAKE_CURRENT_SOURCE_DIR}/app/desktop_main.cpp)
target_link_libraries(zelkor PRIVATE zelkor_ui)

# make install: the program, its desktop entry, icon and file types, so that the desktop starts
# tapes, disks, programs and snapshots with it.
install(TARGETS zelkor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zelkor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zelkor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zelkor.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zelkor-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

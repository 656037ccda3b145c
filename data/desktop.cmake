# The program on the desktop: the executable, its .desktop entry, its icon in the hicolor theme
# and the README, installed by `cmake --install` under the GNU directories.
#
# Included at the end of the top-level configuration (deferred from win32/x11/), since the
# program's targets come from window/, which the root adds after the X11 host.
if(NOT TARGET varidiv OR NOT TARGET window)
  return()
endif()
include(GNUInstallDirs)
find_package(PNG REQUIRED)

# The icon comes out of the program's own resource table (window/'s library), linked as a plain
# archive so that none of the layer's link rules come with it; --undefined makes the linker take
# the table's object, which a weak reference alone would not.
add_executable(varidiv-icon-png ${CMAKE_CURRENT_LIST_DIR}/write_icon_pngs.cpp)
target_include_directories(varidiv-icon-png PRIVATE ${PROJECT_SOURCE_DIR}/win32/include)
target_link_libraries(varidiv-icon-png PRIVATE $<TARGET_FILE:window> PNG::PNG)
target_link_options(varidiv-icon-png PRIVATE LINKER:--undefined=icon_resources)
add_dependencies(varidiv-icon-png window)
varidiv_warnings(varidiv-icon-png)

set(VARIDIV_ICON_DIR ${PROJECT_BINARY_DIR}/data/icons)
set(VARIDIV_ICON_FILES)
foreach(size 32 48 64 128 256)
  list(APPEND VARIDIV_ICON_FILES ${VARIDIV_ICON_DIR}/${size}x${size}/apps/varidiv.png)
endforeach()
add_custom_command(OUTPUT ${VARIDIV_ICON_FILES}
  COMMAND varidiv-icon-png ${VARIDIV_ICON_DIR}
  DEPENDS varidiv-icon-png
  COMMENT "The icon ICO_MOON as PNG for the hicolor theme")
add_custom_target(varidiv-icons ALL DEPENDS ${VARIDIV_ICON_FILES})

install(TARGETS varidiv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/varidiv.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${VARIDIV_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

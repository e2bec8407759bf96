# The window layer: GTK 3 + WebKitGTK 4.1, the embedded web UI and the icons.
pkg_check_modules(GUI REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 gio-unix-2.0)
target_link_libraries(verdalune-docs PRIVATE PkgConfig::GUI PkgConfig::BROTLI)

# Development builds load the UI from the Vite server instead of the embedded table.
option(VD_DEV_UI "Load the web UI from the development server on port 5173" OFF)
if(VD_DEV_UI)
  target_compile_definitions(verdalune-docs PRIVATE VD_DEV_SERVER_URL="http://localhost:5173")
endif()

# The asset table: every file of the web build compressed with Brotli at build time.
set(VD_DIST ${CMAKE_CURRENT_SOURCE_DIR}/../frontend/dist)
get_filename_component(VD_DIST ${VD_DIST} ABSOLUTE)
file(GLOB_RECURSE VD_DIST_FILES CONFIGURE_DEPENDS ${VD_DIST}/*)
if(NOT VD_DIST_FILES AND NOT VD_DEV_UI)
  message(WARNING "frontend/dist is empty: run `npm run build` in frontend/ first")
endif()

add_executable(vd_pack_assets ${SRC}/platform/gui/embed/pack_assets.cpp)
target_link_libraries(vd_pack_assets PRIVATE PkgConfig::BROTLI PkgConfig::SODIUM)
# A build tool: it never runs under the sanitizers of the program's build.
set_target_properties(vd_pack_assets PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(VD_GEN ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${VD_GEN}/asset_blob.bin ${VD_GEN}/embedded_assets.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VD_GEN}
  COMMAND vd_pack_assets ${VD_DIST} ${VD_GEN}/asset_blob.bin ${VD_GEN}/embedded_assets.cpp
  DEPENDS vd_pack_assets ${VD_DIST_FILES}
  COMMENT "Compressing the web build into the asset table"
  VERBATIM)
set_source_files_properties(${VD_GEN}/embedded_assets.cpp PROPERTIES
  OBJECT_DEPENDS ${VD_GEN}/asset_blob.bin)
target_sources(verdalune-docs PRIVATE ${VD_GEN}/embedded_assets.cpp)

# The default window icon (32 x 32) is linked in; the sizes go to the icon theme on install.
set(VD_ICONS ${CMAKE_CURRENT_SOURCE_DIR}/icons)
target_compile_definitions(verdalune-docs PRIVATE VD_WINDOW_ICON_PATH="${VD_ICONS}/32x32.png")
set_source_files_properties(${SRC}/platform/gui/window_icon.cpp PROPERTIES
  OBJECT_DEPENDS ${VD_ICONS}/32x32.png)

include(GNUInstallDirs)
install(TARGETS verdalune-docs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${VD_ICONS}/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME verdalune-docs.png)
endforeach()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/verdalune-docs.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# For the end-to-end suite: a session manager on a private bus that prints the logout holds the
# program asks for. Never installed.
add_executable(vd_fake_session_manager ${CMAKE_CURRENT_SOURCE_DIR}/tests/tools/fake_session_manager.cpp)
target_link_libraries(vd_fake_session_manager PRIVATE PkgConfig::GUI)
set_target_properties(vd_fake_session_manager PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

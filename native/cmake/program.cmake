# The program: start-up, windows and menus (main/app_*.cpp, main/shell_*.cpp) over the GTK layer.
file(GLOB VD_PROGRAM_SOURCES CONFIGURE_DEPENDS
  ${SRC}/main/app_*.cpp ${SRC}/main/shell_*.cpp ${SRC}/platform/gui/*.cpp)
add_executable(verdalune-docs ${VD_PROGRAM_SOURCES})
target_link_libraries(verdalune-docs PRIVATE vd_commands)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/gui.cmake)
  include(cmake/gui.cmake)
endif()

# The bridge contract the page's wrappers are checked against (make test), from the program's
# own command table.
add_custom_command(TARGET verdalune-docs POST_BUILD
  COMMAND sh -c "\"$<TARGET_FILE:verdalune-docs>\" --print-bridge-contract > \"${CMAKE_BINARY_DIR}/bridge-contract.json\""
  VERBATIM)

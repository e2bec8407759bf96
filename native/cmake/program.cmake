# The program: the running application (main/gui/) over the window layer (platform/gui/).
file(GLOB VD_PROGRAM_SOURCES CONFIGURE_DEPENDS ${SRC}/main/gui/*.cpp ${SRC}/platform/gui/*.cpp)
add_executable(verdalune-docs ${VD_PROGRAM_SOURCES})
target_link_libraries(verdalune-docs PRIVATE vd_commands vd_main)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/gui.cmake)
  include(cmake/gui.cmake)
endif()

# The bridge contract the page's wrappers are checked against (make test), from the program's
# own command table.
add_custom_command(TARGET verdalune-docs POST_BUILD
  COMMAND sh -c "\"$<TARGET_FILE:verdalune-docs>\" --print-bridge-contract > \"${CMAKE_BINARY_DIR}/bridge-contract.json\""
  VERBATIM)

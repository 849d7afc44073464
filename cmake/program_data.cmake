# The program's read-only files (its help pages) live in <datadir>/courseloom, and the program finds that
# folder from its own executable, so the build tree holds a copy in the same place as an install.
include(GNUInstallDirs)

set(COURSELOOM_DATA_ROOT ${CMAKE_INSTALL_DATADIR}/courseloom)
get_filename_component(COURSELOOM_BUILD_DATA_ROOT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/../${COURSELOOM_DATA_ROOT} ABSOLUTE)
file(RELATIVE_PATH COURSELOOM_DATA_ROOT_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/courseloom)

file(GLOB_RECURSE help_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/help/*)
add_custom_command(
  OUTPUT ${COURSELOOM_BUILD_DATA_ROOT}/help.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${COURSELOOM_BUILD_DATA_ROOT}/help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/help ${COURSELOOM_BUILD_DATA_ROOT}/help
  COMMAND ${CMAKE_COMMAND} -E touch ${COURSELOOM_BUILD_DATA_ROOT}/help.stamp
  DEPENDS ${help_files}
  COMMENT "Copying the help pages")
add_custom_target(help_pages ALL DEPENDS ${COURSELOOM_BUILD_DATA_ROOT}/help.stamp)
add_dependencies(programs help_pages)

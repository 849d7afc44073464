# Modules are shared objects that the program loads at run time. They live in <libdir>/courseloom/FOLDER,
# and the program finds that folder from its own executable, so a build tree and an install agree.
include(GNUInstallDirs)

set(COURSELOOM_MODULE_ROOT ${CMAKE_INSTALL_LIBDIR}/courseloom)
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  get_filename_component(COURSELOOM_BUILD_MODULE_ROOT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/../${COURSELOOM_MODULE_ROOT} ABSOLUTE)
else()
  set(COURSELOOM_BUILD_MODULE_ROOT ${CMAKE_BINARY_DIR}/${COURSELOOM_MODULE_ROOT})
endif()
file(RELATIVE_PATH COURSELOOM_MODULE_ROOT_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/courseloom)

# courseloom_module(NAME FOLDER plugins|modules FILE file.ext SOURCES ... [LIBRARIES ...] [INSTALL])
# builds one module. Only what is INSTALLed ships; test equipment is built into the build tree alone.
function(courseloom_module name)
  cmake_parse_arguments(module "INSTALL" "FOLDER;FILE" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${module_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PRIVATE ${module_LIBRARIES})
  cmake_path(GET module_FILE STEM stem)
  cmake_path(GET module_FILE EXTENSION extension)
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${extension}
    LIBRARY_OUTPUT_DIRECTORY ${COURSELOOM_BUILD_MODULE_ROOT}/${module_FOLDER})
  add_dependencies(programs ${name})
  # So that a program that loads a folder's modules, those of its subfolders too, can depend on all of them.
  string(REGEX REPLACE "/.*" "" top_folder ${module_FOLDER})
  set_property(GLOBAL APPEND PROPERTY COURSELOOM_MODULES_${top_folder} ${name})
  if(module_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION ${COURSELOOM_MODULE_ROOT}/${module_FOLDER})
  endif()
endfunction()

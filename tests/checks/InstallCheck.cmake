# Installs the build into a temporary prefix and checks that the program, with its photograph
# decoder beside it, its desktop entry and its icons are where the desktop looks for them.
# Run as: cmake -DBUILD_DIR=<build folder> -DPREFIX=<empty folder> -P InstallCheck.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR OR NOT PREFIX)
  message(FATAL_ERROR "InstallCheck needs BUILD_DIR and PREFIX")
endif()
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(expected
  bin/velorine
  bin/velorine-thumbnailer
  share/applications/velorine.desktop
  share/icons/hicolor/scalable/apps/velorine.svg
  share/icons/hicolor/48x48/apps/velorine.png
  share/icons/hicolor/256x256/apps/velorine.png)
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/velorine.desktop"
                  RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT valid EQUAL 0 OR said MATCHES "error")
    message(FATAL_ERROR "the desktop entry is not valid: ${said}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "Installed files are in place")

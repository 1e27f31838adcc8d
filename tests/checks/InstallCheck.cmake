# Installs the build into a temporary prefix and checks that the program, with its photograph
# decoder beside it, its desktop entry and its icons are where the desktop looks for them; that the
# desktop entry starts the installed program from a login's PATH, which does not have the prefix's
# bin folder (it did not exist at login), and that the program draws a photograph with it; and that
# the README's uninstall command leaves nothing of the install, and the user's records where they
# were.
# Run as: cmake -DBUILD_DIR=<build folder> -DPREFIX=<empty folder> -DLAUNCH_CHECK=<launch check program>
#         -P InstallCheck.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR OR NOT PREFIX OR NOT LAUNCH_CHECK)
  message(FATAL_ERROR "InstallCheck needs BUILD_DIR, PREFIX and LAUNCH_CHECK")
endif()
file(REMOVE_RECURSE "${PREFIX}")
# The prefix's name has a space and characters that the desktop entry format makes the Exec line
# quote.
set(home "${PREFIX}/home")
set(installed "${home}/Ann's \$HOME (apps)")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${installed}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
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
  if(NOT EXISTS "${installed}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(entry "${installed}/share/applications/velorine.desktop")
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${entry}"
                  RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT valid EQUAL 0 OR said MATCHES "error")
    message(FATAL_ERROR "the desktop entry is not valid: ${said}")
  endif()
endif()

# Started as the desktop's launcher starts it (GLib's, through `gio launch`), with the PATH of a
# login made before the install and the user's own data folders, on an X server of its own: the
# launch check makes the user's records, waits until the window draws their photograph through the
# installed decoder, and ends the program with SIGTERM as a session's end does.
find_program(GIO gio REQUIRED)
set(data "${home}/.local/share")
execute_process(COMMAND ${LAUNCH_CHECK} "${entry}" "${home}" "${installed}/bin/velorine"
                        "${installed}/bin/velorine-thumbnailer" "${PREFIX}/screen.png"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed program started from its desktop entry: ${said}")
endif()

# The README's uninstall command, run in the build folder: every installed file goes, the user's
# records stay.
execute_process(COMMAND sh -c "xargs -d '\\n' rm -f -- < install_manifest.txt" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE result ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the uninstall command failed: ${said}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES false "${installed}/*")
if(left)
  message(FATAL_ERROR "left after the uninstall: ${left}")
endif()
if(NOT EXISTS "${data}/Velorine/VelorineV2.store")
  message(FATAL_ERROR "the uninstall took the user's records")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "Installed files are in place, the desktop entry starts them, and the uninstall removes them")

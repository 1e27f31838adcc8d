# Installs the build into a temporary prefix and checks that the program, with its photograph
# decoder beside it, its desktop entry and its icons are where the desktop looks for them; that the
# desktop entry starts the installed program from a login's PATH, which does not have the prefix's
# bin folder (it did not exist at login); and that the README's uninstall command leaves nothing of
# the install, and the user's records where they were.
# Run as: cmake -DBUILD_DIR=<build folder> -DPREFIX=<empty folder> -P InstallCheck.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR OR NOT PREFIX)
  message(FATAL_ERROR "InstallCheck needs BUILD_DIR and PREFIX")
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
# login made before the install, and the user's own data folders.
find_program(GIO gio REQUIRED)
set(data "${home}/.local/share")
set(config "${home}/.config")
set(runtime "${home}/runtime")
file(MAKE_DIRECTORY "${data}" "${config}" "${runtime}")
file(CHMOD "${runtime}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=${home} LANG=C.UTF-8
                        XDG_DATA_HOME=${data} XDG_CONFIG_HOME=${config} XDG_RUNTIME_DIR=${runtime}
                        QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                        ${GIO} launch "${entry}"
                RESULT_VARIABLE result OUTPUT_FILE "${PREFIX}/launched.txt" ERROR_FILE "${PREFIX}/launched.txt")
# (Into a file: the program started inherits the launcher's output, which a pipe would wait for.)
if(NOT result EQUAL 0)
  file(READ "${PREFIX}/launched.txt" said)
  message(FATAL_ERROR "the desktop entry could not be launched: ${said}")
endif()
# The running program holds the lock beside its store, which names its process.
set(lock "${data}/Velorine/.velorine.lock")
set(pid "")
foreach(attempt RANGE 240)
  if(EXISTS "${lock}")
    file(STRINGS "${lock}" lines LIMIT_COUNT 1)
    if(lines MATCHES "^[0-9]+$")
      set(pid "${lines}")
      break()
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.5)
endforeach()
if(pid STREQUAL "")
  message(FATAL_ERROR "Velorine did not start from its desktop entry")
endif()
# SIGTERM is sent once Velorine catches it (its start has ended): before, it would end the process
# as it ends any program.
foreach(attempt RANGE 240)
  file(READ "/proc/${pid}/status" status)
  if(status MATCHES "SigCgt:[ \t]*[0-9a-f]*([0-9a-f][0-9a-f][0-9a-f][0-9a-f])\n")
    math(EXPR caught "0x${CMAKE_MATCH_1} & 0x4000")
    if(NOT caught EQUAL 0)
      break()
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.5)
endforeach()
file(READ_SYMLINK "/proc/${pid}/exe" running)
file(REAL_PATH "${installed}/bin/velorine" program)
execute_process(COMMAND kill -TERM ${pid})
if(NOT running STREQUAL program)
  message(FATAL_ERROR "the desktop entry started ${running}, not the installed ${program}")
endif()
# A termination signal ends it as a session end does: the lock goes last.
foreach(attempt RANGE 240)
  if(NOT EXISTS "${lock}")
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.5)
endforeach()
if(EXISTS "${lock}")
  message(FATAL_ERROR "Velorine started from its desktop entry did not end on SIGTERM")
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

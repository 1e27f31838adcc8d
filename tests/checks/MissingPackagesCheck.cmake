# Runs ./velorine.sh as a user who is not root, on a system without sudo, with packages missing:
# it names the missing packages and the command that installs them as root, and stops with
# status 1 (not sudo's "command not found", status 127). The package query and the user's id are
# stand-ins on a PATH that has no sudo; nothing is installed or built.
# Run as: cmake -DSOURCE_DIR=<source folder> -DSCRATCH=<folder> -P MissingPackagesCheck.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT SCRATCH)
  message(FATAL_ERROR "MissingPackagesCheck needs SOURCE_DIR and SCRATCH")
endif()
find_program(BASH bash REQUIRED)
find_program(DIRNAME dirname REQUIRED)
file(REMOVE_RECURSE "${SCRATCH}")
set(bin "${SCRATCH}/bin")
file(MAKE_DIRECTORY "${bin}")
file(CREATE_LINK "${DIRNAME}" "${bin}/dirname" SYMBOLIC)
file(WRITE "${bin}/id" "#!${BASH}\necho 1000\n")
file(CHMOD "${bin}/id" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# Each command, the package the stand-in query says is missing, and whether it is one only the
# tests need.
set(cases "run:qpdf" "run:libsqlite3-dev" "test:fonts-symbola" "test:qpdf")
set(wrong "")
foreach(case IN LISTS cases)
  string(REPLACE ":" ";" case "${case}")
  list(GET case 0 mode)
  list(GET case 1 missing)
  file(WRITE "${bin}/dpkg-query"
    "#!${BASH}\n[[ \"\${3}\" == \"${missing}\" ]] && exit 1\nprintf 'install ok installed'\n")
  file(CHMOD "${bin}/dpkg-query" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND env -i PATH=${bin} HOME=${SCRATCH} QT_QPA_PLATFORM=offscreen
                          ${BASH} "${SOURCE_DIR}/velorine.sh" ${mode}
                  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 1)
    string(APPEND wrong "  velorine.sh ${mode} without ${missing}: status ${status}\n${said}\n")
  elseif(NOT said MATCHES "not installed: ${missing}\n" OR NOT said MATCHES "apt-get install [^\n]*${missing}"
         OR said MATCHES "command not found")
    string(APPEND wrong "  velorine.sh ${mode} without ${missing} said:\n${said}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "Missing packages were not reported as they should be:\n${wrong}")
endif()
message(STATUS "Missing packages are named with the command that installs them")

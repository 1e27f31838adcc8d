# Checks the two rules that keep core/ layered, over the sources as they are:
#  - core/platform, core/formats and core/models include nothing from a folder above them;
#  - nothing under core/ includes a Qt Widgets header.
# Run as: cmake -DCORE_DIR=<core folder> -DWIDGETS_INCLUDE_DIR=<QtWidgets header folder> -P LayeringCheck.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT CORE_DIR OR NOT WIDGETS_INCLUDE_DIR)
  message(FATAL_ERROR "LayeringCheck needs CORE_DIR and WIDGETS_INCLUDE_DIR")
endif()

set(upper_layers store engines documents backup import settings workspaces)
set(lower_layers platform formats models)

# Every class header that QtWidgets provides, by its bare name (QWidget, QLabel, ...).
file(GLOB widget_headers RELATIVE "${WIDGETS_INCLUDE_DIR}" "${WIDGETS_INCLUDE_DIR}/Q*")
list(LENGTH widget_headers widget_header_count)
if(widget_header_count LESS 50)
  message(FATAL_ERROR "LayeringCheck found only ${widget_header_count} headers in ${WIDGETS_INCLUDE_DIR}")
endif()

set(problems "")
file(GLOB_RECURSE sources "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${CORE_DIR}" "${source}")
  string(REGEX MATCH "^[^/]+" folder "${relative}")
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "^QtWidgets/" OR target IN_LIST widget_headers)
        list(APPEND problems "core/${relative} includes the Qt Widgets header <${target}>")
      endif()
      if(folder IN_LIST lower_layers AND target MATCHES "^([^/]+)/")
        if(CMAKE_MATCH_1 IN_LIST upper_layers)
          list(APPEND problems "core/${relative} (a lower layer) includes ${target}")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "Layering rules broken:\n  ${report}")
endif()
list(LENGTH sources source_count)
message(STATUS "Layering rules hold over ${source_count} core sources")

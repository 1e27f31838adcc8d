# Checks the include rules that keep core/ layered and the Distinctions folders apart, over the
# sources as they are:
#  - core/platform, core/photographs, core/formats and core/models include nothing from a folder above them;
#  - nothing under core/ includes a Qt Widgets header;
#  - core/workspaces/distinctions/ and ui/distinctions/ keep every source in one folder per card
#    (fiap, psa, gpu, bpe, iaap, ukicpg) or area (shell, shared, league, browsers), and every one
#    of these folders exists in both, so that a rename cannot leave a rule checking nothing. Across
#    both trees (a file of ui/distinctions/psa/ may include core's psa/ but not core's gpu/):
#      a card's folder includes no other card's folder, and of shell/ only ProgressCardContext.h
#      and ProgressCards.h (what a card needs to be placed in the Progress column);
#      shared/ includes no card's folder, nor shell/, league/ or browsers/;
#      browsers/ includes no card's folder, nor shell/ or league/;
#      league/ includes no card's folder, nor shell/.
#    shell/ may include every folder: it builds the cards.
# An include is placed by the file it names (looked up beside the source, under core/ and under
# ui/); one that names no file is placed by its path alone.
# And the rule of threads: nothing under core/, ui/ or tools/ starts a thread but
# core/platform/WorkerThread (no std::thread, std::jthread, std::async, QThreadPool, QtConcurrent,
# QThread::create or pthread_create elsewhere; the photograph decoder's main, a process of its own,
# may start the threads of Qt's own pool, which Qt's image scaling takes), and every name in the table of threads of
# core/platform/README.md is a name the sources give a thread. (That every thread started is in
# the table, the thread-start tests check as they start them.)
# Run as: cmake -DCORE_DIR=<core folder> -DUI_DIR=<ui folder> -DTOOLS_DIR=<tools folder>
#               -DWIDGETS_INCLUDE_DIR=<QtWidgets header folder> -P LayeringCheck.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT CORE_DIR OR NOT UI_DIR OR NOT TOOLS_DIR OR NOT WIDGETS_INCLUDE_DIR)
  message(FATAL_ERROR "LayeringCheck needs CORE_DIR, UI_DIR, TOOLS_DIR and WIDGETS_INCLUDE_DIR")
endif()

set(upper_layers store engines documents backup import settings workspaces)
set(lower_layers platform photographs formats models)

set(card_folders fiap psa gpu bpe iaap ukicpg)
set(area_folders shell shared league browsers)
# What each Distinctions folder may not include. A card may include its own folder and, of
# shell/, only the headers named in shell_headers_for_cards.
set(forbidden_shared ${card_folders} shell league browsers)
set(forbidden_browsers ${card_folders} shell league)
set(forbidden_league ${card_folders} shell)
set(forbidden_shell "")
foreach(card IN LISTS card_folders)
  set(forbidden_${card} ${card_folders} shell)
  list(REMOVE_ITEM forbidden_${card} ${card})
endforeach()
set(shell_headers_for_cards ProgressCardContext.h ProgressCards.h)

set(distinctions_roots "${CORE_DIR}/workspaces/distinctions" "${UI_DIR}/distinctions")

# Every class header that QtWidgets provides, by its bare name (QWidget, QLabel, ...).
file(GLOB widget_headers RELATIVE "${WIDGETS_INCLUDE_DIR}" "${WIDGETS_INCLUDE_DIR}/Q*")
list(LENGTH widget_headers widget_header_count)
if(widget_header_count LESS 50)
  message(FATAL_ERROR "LayeringCheck found only ${widget_header_count} headers in ${WIDGETS_INCLUDE_DIR}")
endif()

set(problems "")

# core/: no Qt Widgets header anywhere, no include upwards from the lower layers.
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
list(LENGTH sources core_source_count)

# The Distinctions folder (card or area) that an included file lies in, or "" when it lies in none.
function(distinctions_folder_of source target out)
  get_filename_component(source_dir "${source}" DIRECTORY)
  set(path "")
  foreach(base IN ITEMS "${source_dir}" "${CORE_DIR}" "${UI_DIR}")
    if(EXISTS "${base}/${target}" AND NOT IS_DIRECTORY "${base}/${target}")
      get_filename_component(path "${base}/${target}" ABSOLUTE)
      break()
    endif()
  endforeach()
  set(folder "")
  if(path)
    foreach(root IN LISTS distinctions_roots)
      string(LENGTH "${root}/" root_length)
      string(SUBSTRING "${path}" 0 ${root_length} head)
      if(head STREQUAL "${root}/")
        string(SUBSTRING "${path}" ${root_length} -1 rest)
        if(rest MATCHES "^([^/]+)/")
          set(folder "${CMAKE_MATCH_1}")
        endif()
      endif()
    endforeach()
  elseif(target MATCHES "(^|/)distinctions/([^/]+)/")
    set(folder "${CMAKE_MATCH_2}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(distinctions_source_count 0)
foreach(root IN LISTS distinctions_roots)
  file(RELATIVE_PATH root_name "${CORE_DIR}/.." "${root}")
  foreach(folder IN LISTS card_folders area_folders)
    if(NOT IS_DIRECTORY "${root}/${folder}")
      list(APPEND problems "${root_name}/${folder}/ is missing: the Distinctions rules name it")
    endif()
  endforeach()
  file(GLOB_RECURSE sources "${root}/*.h" "${root}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${root}" "${source}")
    set(folder "")
    if(relative MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
    endif()
    if(NOT folder OR NOT DEFINED forbidden_${folder})
      list(APPEND problems "${root_name}/${relative} lies in no card or area folder")
      continue()
    endif()
    math(EXPR distinctions_source_count "${distinctions_source_count} + 1")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(target "${CMAKE_MATCH_1}")
        distinctions_folder_of("${source}" "${target}" target_folder)
        get_filename_component(target_name "${target}" NAME)
        if(folder IN_LIST card_folders AND target_folder STREQUAL "shell"
           AND target_name IN_LIST shell_headers_for_cards)
          continue()
        endif()
        if(target_folder AND target_folder IN_LIST forbidden_${folder})
          if(folder IN_LIST card_folders AND target_folder STREQUAL "shell")
            list(JOIN shell_headers_for_cards " and " allowed)
            set(why "a card takes only ${allowed} from shell/")
          elseif(folder IN_LIST card_folders)
            set(why "the card ${folder}/ may not include another card's folder")
          else()
            set(why "${folder}/ may not include ${target_folder}/")
          endif()
          list(APPEND problems "${root_name}/${relative} includes ${target} (${why})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# Threads start through WorkerThread alone; the table of threads names threads that are started.
set(thread_owner_sources "${CORE_DIR}/platform/WorkerThread.h" "${CORE_DIR}/platform/WorkerThread.cpp"
    "${UI_DIR}/thumbnailer/main.cpp")
file(STRINGS "${CORE_DIR}/platform/README.md" table_rows REGEX "^\\| `[a-z-]+`")
set(table_names "")
foreach(row IN LISTS table_rows)
  if(row MATCHES "^\\| `([a-z-]+)`")
    list(APPEND table_names "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT table_names)
  list(APPEND problems "core/platform/README.md has no table of threads")
endif()
set(started_names "")
file(GLOB_RECURSE sources "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp" "${UI_DIR}/*.h" "${UI_DIR}/*.cpp"
     "${TOOLS_DIR}/*.h" "${TOOLS_DIR}/*.cpp")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${CORE_DIR}/.." "${source}")
  if(NOT source IN_LIST thread_owner_sources)
    file(STRINGS "${source}" starts
         REGEX "std::j?thread[^:_a-z]|std::async|QThreadPool|QtConcurrent|QThread::create|pthread_create")
    foreach(line IN LISTS starts)
      string(STRIP "${line}" line)
      list(APPEND problems "${relative} starts a thread other than through WorkerThread: ${line}")
    endforeach()
  endif()
  file(READ "${source}" text)
  foreach(name IN LISTS table_names)
    string(FIND "${text}" "\"${name}\"" at)
    if(NOT at EQUAL -1)
      list(APPEND started_names "${name}")
    endif()
  endforeach()
endforeach()
foreach(name IN LISTS table_names)
  if(NOT name IN_LIST started_names)
    list(APPEND problems "the table of threads names \"${name}\", which no source starts")
  endif()
endforeach()
list(LENGTH table_names thread_count)

if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "Layering rules broken:\n  ${report}")
endif()
message(STATUS "Layering rules hold over ${core_source_count} core sources and "
               "${distinctions_source_count} sources of the Distinctions folders; "
               "${thread_count} threads start through WorkerThread")

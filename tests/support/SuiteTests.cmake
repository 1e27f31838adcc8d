# Registers the tests of a GoogleTest program with CTest one suite to a process, at test time.
#
# Every test process of the sanitizer build spends most of a second starting (the sanitizers'
# records of the program's globals, the loader, Qt's start-up), which over a thousand small tests
# was a quarter of the suite's time on two cores. The tests of a suite run together in one process,
# one after the other, as GoogleTest runs them; a suite of value-parameterised rows (a table over
# formats, locales, threads...) keeps a process for each row, so that one heavy row neither waits
# for nor holds up the others and each keeps its own time limit.
#
# Called by the include file velorine_suite_tests writes (see tests/CMakeLists.txt) with
#   PROGRAM, FILTER (GoogleTest's filter for the listing), SUFFIX (added to every name),
#   ENVIRONMENT (a list of NAME=value), TESTS_FILE (the file to write), WORKING_DIRECTORY.
#
# A process in which nothing failed but a test was skipped ends with status 77 (the test main,
# tests/support/TestMain.cpp), which CTest reports as skipped: a suite run as one process is
# reported as skipped when any of its tests did not run, and as failed when any failed.
#
# A suite whose name ends in "AsSuperuser" holds tests that need the superuser's powers (mounting a
# file system, the immutable flag): its tests carry the CTest label "root", so that CI runs them
# as root and every other test as an unprivileged user (.ci/run). Run by another user they skip
# with their reason.

function(suite_tests_quote out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

if(FILTER STREQUAL "")
  set(FILTER "*")
endif()
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_filter=${FILTER}"
  WORKING_DIRECTORY "${WORKING_DIRECTORY}" TIMEOUT 120
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_of_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    list(APPEND tests_of_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
set(environment "")
if(ENVIRONMENT)
  suite_tests_quote(environment "${ENVIRONMENT}")
  set(environment " ENVIRONMENT ${environment}")
endif()
suite_tests_quote(program "${PROGRAM}")
suite_tests_quote(directory "${WORKING_DIRECTORY}")
foreach(suite IN LISTS suites)
  set(tests "${tests_of_${suite}}")
  set(labels "")
  if(suite MATCHES "AsSuperuser(/|$)")
    set(labels " LABELS root")
  endif()
  list(LENGTH tests count)
  set(parameterised OFF)
  if(suite MATCHES "/")
    set(parameterised ON)
  endif()
  foreach(test IN LISTS tests)
    if(test MATCHES "/")
      set(parameterised ON)
    endif()
  endforeach()
  if(parameterised OR count EQUAL 1)
    foreach(test IN LISTS tests)
      suite_tests_quote(name "${suite}.${test}${SUFFIX}")
      suite_tests_quote(filter "--gtest_filter=${suite}.${test}")
      string(APPEND script "add_test(${name} ${program} ${filter})\n")
      string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory}"
                           " SKIP_RETURN_CODE 77${labels}${environment})\n")
    endforeach()
  else()
    list(TRANSFORM tests PREPEND "${suite}.")
    string(REPLACE ";" ":" filter "${tests}")
    suite_tests_quote(name "${suite}${SUFFIX}")
    suite_tests_quote(filter "--gtest_filter=${filter}")
    # A suite's tests share its time limit: ten minutes for each three tests, at least ten.
    math(EXPR timeout "600 * ((${count} + 2) / 3)")
    string(APPEND script "add_test(${name} ${program} ${filter})\n")
    string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory}"
                         " TIMEOUT ${timeout} SKIP_RETURN_CODE 77${labels}${environment})\n")
  endif()
endforeach()
file(WRITE "${TESTS_FILE}" "${script}")

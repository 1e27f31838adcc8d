# Registers the fixture program's tests as the real test programs' are (a process to a suite, a
# process to each row of a table), runs them with CTest and checks what CTest reports: a test that
# was skipped is reported as skipped, alone or in a suite run as one process; a suite in which a
# test failed is reported as failed even when another was skipped; the rest as passed. A suite
# named "…AsSuperuser" alone carries the label "root", and is skipped when not run by the superuser.
# Run as: cmake -DPROGRAM=<fixture program> -DLISTER=<SuiteTests.cmake> -DSCRATCH=<folder> -P SkipReportCheck.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT PROGRAM OR NOT LISTER OR NOT SCRATCH)
  message(FATAL_ERROR "SkipReportCheck needs PROGRAM, LISTER and SCRATCH")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${PROGRAM} -DFILTER= -DSUFFIX= -DENVIRONMENT=
                        -DTESTS_FILE=${SCRATCH}/suites.cmake -DWORKING_DIRECTORY=${SCRATCH} -P ${LISTER}
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "the fixture's tests could not be listed")
endif()
file(WRITE "${SCRATCH}/CTestTestfile.cmake" "include(\"${SCRATCH}/suites.cmake\")\n")
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir "${SCRATCH}" --timeout 300
                OUTPUT_VARIABLE report ERROR_VARIABLE report)

# Each CTest test of the fixture and the word CTest must report it with.
set(expected
  "SkipFixturePassing=Passed"
  "SkipFixtureMixed=Skipped"
  "SkipFixtureAlone.IsSkipped=Skipped"
  "SkipFixtureFailing=Failed"
  "Numbers/SkipFixtureRows.RunsUnlessOdd/0=Passed"
  "Numbers/SkipFixtureRows.RunsUnlessOdd/1=Skipped")
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(user STREQUAL "0")
  list(APPEND expected "SkipFixtureAsSuperuser=Passed")
else()
  list(APPEND expected "SkipFixtureAsSuperuser=Skipped")
endif()
set(wrong "")
foreach(pair IN LISTS expected)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 outcome)
  string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" pattern "${name}")
  if(NOT report MATCHES "Test +#[0-9]+: ${pattern} [.]+[* ]*([A-Za-z]+)")
    string(APPEND wrong "  ${name}: not reported\n")
  elseif(NOT CMAKE_MATCH_1 STREQUAL outcome)
    string(APPEND wrong "  ${name}: reported ${CMAKE_MATCH_1}, expected ${outcome}\n")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir "${SCRATCH}" -N -L "^root$"
                OUTPUT_VARIABLE labelled ERROR_VARIABLE labelled)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" labelled "${labelled}")
if(NOT labelled MATCHES "^Test +#[0-9]+: SkipFixtureAsSuperuser$")
  string(APPEND wrong "  the tests labelled root are not exactly SkipFixtureAsSuperuser: ${labelled}\n")
endif()
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "CTest reported the fixture's tests wrongly:\n${wrong}\nCTest said:\n${report}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "Skipped tests are reported as skipped")

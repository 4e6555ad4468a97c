# Read by CTest before it runs anything: one CTest test for each test a build of the suite lists,
# named <suite>/<test name>, so that each runs, times out and is reported on its own.

# scan_enumeration_ctest_entries(SUITE <name> EXECUTABLE <path> [EMULATOR <command>...]
#                                TIMEOUT <seconds> SCRATCH <folder>
#                                [SCRATCH_SETTING <name>=<value>] [ENVIRONMENT <name>=<value>...]
#                                [LABELS <label>...] [EXPECTED_FAILURES <test name>...])
# Lists the tests of the suite at <path> with its own listing (`--list --format terse`) and adds
# each one, run by exact name with TMPDIR set to <folder> (or with SCRATCH_SETTING, which names the
# folder as a suite of another system sees it), where its scratch work trees stay, and with the
# settings of ENVIRONMENT. A suite built for another system runs through EMULATOR, its listing
# too. The tests named in EXPECTED_FAILURES pass when they fail. When the listing cannot be had,
# one test <name>/listing repeats the listing, so that its failure shows.
function(scan_enumeration_ctest_entries)
  cmake_parse_arguments(arg "" "SUITE;EXECUTABLE;TIMEOUT;SCRATCH;SCRATCH_SETTING"
                        "EMULATOR;ENVIRONMENT;LABELS;EXPECTED_FAILURES" ${ARGN})
  if(NOT DEFINED arg_SCRATCH_SETTING)
    set(arg_SCRATCH_SETTING "TMPDIR=${arg_SCRATCH}")
  endif()
  set(listing "")
  set(status "not built")
  # An emulator's first program may wait for the emulator's own services to come up.
  set(listing_timeout 60)
  if(arg_EMULATOR)
    set(listing_timeout 300)
  endif()
  if(EXISTS "${arg_EXECUTABLE}")
    execute_process(COMMAND ${arg_EMULATOR} "${arg_EXECUTABLE}" --list --format terse
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT ${listing_timeout})
  endif()
  if(NOT status EQUAL 0)
    add_test("${arg_SUITE}/listing" ${arg_EMULATOR} "${arg_EXECUTABLE}" --list --format terse)
    return()
  endif()
  file(MAKE_DIRECTORY "${arg_SCRATCH}")
  set(environment ${arg_SCRATCH_SETTING} ${arg_ENVIRONMENT})
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^(.+): test$")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(test "${arg_SUITE}/${name}")
    add_test("${test}" ${arg_EMULATOR} "${arg_EXECUTABLE}" --exact "${name}")
    set_tests_properties("${test}" PROPERTIES TIMEOUT "${arg_TIMEOUT}" LABELS "${arg_LABELS}"
                                              ENVIRONMENT "${environment}")
    list(FIND arg_EXPECTED_FAILURES "${name}" expected_failure)
    if(NOT expected_failure EQUAL -1)
      set_tests_properties("${test}" PROPERTIES WILL_FAIL TRUE)
    endif()
  endforeach()
endfunction()

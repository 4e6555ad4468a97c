# harness_discover_tests(<target> [TIMEOUT <seconds>] [LABELS <label>...]
#                        [PROPERTIES <name> <value>...] [ENVIRONMENT <name>=<value>...]
#                        [EXPECTED_FAILURES <test name>...]
#                        [DISCOVERY_MODE POST_BUILD|PRE_TEST] [DISCOVERY_TIMEOUT <seconds>])
#
# Makes each test of the suite executable <target> a CTest test `<target>/<test name>`, run by its
# exact name. The tests are found from the suite's own json listing (`--list --format json`), so
# that names with any bytes survive: after each build (POST_BUILD, the default) or each time CTest
# starts (PRE_TEST). An ignored test is DISABLED; a test's time limit becomes its TIMEOUT, a second
# longer so that the suite reports the time-out itself (TIMEOUT is the time-out of the others);
# its kind (unit, integration, ...) is one of its LABELS; its exclusive group is its RESOURCE_LOCK,
# and a serial test is RUN_SERIAL. ENVIRONMENT is set for every test, PROPERTIES are set on every
# test, and the tests named in EXPECTED_FAILURES pass when they fail. A suite built for another
# system is listed and run through CMAKE_CROSSCOMPILING_EMULATOR. When the listing cannot be had,
# one test `<target>/listing` repeats it, so that its failure shows. It needs a single-configuration
# generator (Ninja, Makefiles).
function(harness_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;DISCOVERY_MODE;DISCOVERY_TIMEOUT"
                        "LABELS;PROPERTIES;ENVIRONMENT;EXPECTED_FAILURES")
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi_config)
    message(FATAL_ERROR "harness_discover_tests: the generator `${CMAKE_GENERATOR}` builds several "
                        "configurations; use a single-configuration generator (Ninja, Makefiles)")
  endif()
  if(NOT arg_DISCOVERY_MODE)
    set(arg_DISCOVERY_MODE POST_BUILD)
  endif()
  if(NOT arg_DISCOVERY_MODE MATCHES "^(POST_BUILD|PRE_TEST)$")
    message(FATAL_ERROR "harness_discover_tests: DISCOVERY_MODE is `${arg_DISCOVERY_MODE}`, "
                        "should be POST_BUILD or PRE_TEST")
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    # An emulator's first program may wait for the emulator's own services to come up.
    set(arg_DISCOVERY_TIMEOUT 60)
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
      set(arg_DISCOVERY_TIMEOUT 300)
    endif()
  endif()
  set(emulator "")
  if(CMAKE_CROSSCOMPILING)
    set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_harness_tests)
  set(tests_file ${base}.cmake)
  # Every setting travels as an argument of the script, each list item in brackets, so that no
  # byte of it is read as CMake syntax.
  set(script_arguments "\
  CMAKE [==[${CMAKE_COMMAND}]==]
  SUITE [==[${target}]==]
  EXECUTABLE [==[$<TARGET_FILE:${target}>]==]
  OUTPUT [==[${tests_file}]==]
  TIMEOUT [==[${arg_TIMEOUT}]==]
  DISCOVERY_TIMEOUT [==[${arg_DISCOVERY_TIMEOUT}]==]
")
  foreach(key IN ITEMS EMULATOR LABELS PROPERTIES ENVIRONMENT EXPECTED_FAILURES)
    if(key STREQUAL "EMULATOR")
      set(items ${emulator})
    else()
      set(items ${arg_${key}})
    endif()
    string(APPEND script_arguments "  ${key}")
    foreach(item IN LISTS items)
      string(APPEND script_arguments " [==[${item}]==]")
    endforeach()
    string(APPEND script_arguments "\n")
  endforeach()
  set(discover_file ${base}_discover.cmake)
  file(GENERATE OUTPUT ${discover_file} CONTENT "\
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/harness_discovery.cmake]==])
harness_write_discovered_tests(
${script_arguments})
")
  set(include_file ${base}_include.cmake)
  if(arg_DISCOVERY_MODE STREQUAL "PRE_TEST")
    file(GENERATE OUTPUT ${include_file} CONTENT "\
include([==[${discover_file}]==])
include([==[${tests_file}]==])
")
  else()
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -P ${discover_file}
                       VERBATIM)
    file(GENERATE OUTPUT ${include_file} CONTENT "\
if(EXISTS [==[${tests_file}]==])
  include([==[${tests_file}]==])
else()
  add_test([==[${target}/listing]==] [==[${target}_NOT_BUILT]==])
endif()
")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# The checker's location as a build of the suite stores it: checks that a path names an executable
# file, and the header that holds the path byte for byte.

# Sets <out_var> to what is wrong with <path> as a checker (empty when nothing is).
function(scan_enumeration_checker_problem path out_var)
  set(problem "")
  if(NOT IS_ABSOLUTE "${path}")
    set(problem "is not an absolute path")
  elseif(NOT EXISTS "${path}")
    set(problem "does not exist")
  elseif(IS_DIRECTORY "${path}")
    set(problem "is a folder, not an executable file")
  else()
    execute_process(COMMAND test -x "${path}" RESULT_VARIABLE not_executable)
    if(not_executable)
      set(problem "is not executable")
    endif()
  endif()
  set(${out_var} "${problem}" PARENT_SCOPE)
endfunction()

# Writes <header>, which defines the character array `checker_path_bytes` holding <path>: every
# byte is written as a hexadecimal escape, so no byte of the path is read as C++ syntax. The file
# is only rewritten when its content changes.
function(scan_enumeration_write_checker_header path header)
  string(HEX "${path}" hex)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  set(content "// Written by the build: the location of the checker this build of the suite runs.
#pragma once

namespace scan_enumeration {

inline constexpr char checker_path_bytes[] = \"${escaped}\";

}  // namespace scan_enumeration
")
  if(EXISTS "${header}")
    file(READ "${header}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${header}" "${content}")
endfunction()

# In script mode: the check and the header for a checker whose path is only known when building
# (a generator expression), read from the file CHECKER_FILE.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(READ "${CHECKER_FILE}" checker)
  scan_enumeration_checker_problem("${checker}" problem)
  if(problem)
    message(FATAL_ERROR "${SUITE}: checker ${problem}:\n  ${checker}")
  endif()
  scan_enumeration_write_checker_header("${RUNTIME_ROOT}${checker}" "${HEADER}")
endif()

# Stack traces in failure reports. With the compiler's own backtrace library, frames carry their
# source file and line; without it, they are named from the symbol tables of the loaded objects
# (of the executable on Windows, whose mingw-w64 compilers bring no backtrace library).
option(HARNESS_BACKTRACE_LIBRARY
       "Read stack traces with the compiler's backtrace library when the compiler has one" ON)

unset(backtrace_archive)
unset(backtrace_include_dir)
if(HARNESS_BACKTRACE_LIBRARY)
  # The compiler knows where its library lies; it answers with the bare name when it has none.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
                  OUTPUT_VARIABLE backtrace_archive OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND IS_ABSOLUTE "${backtrace_archive}" AND EXISTS "${backtrace_archive}")
    cmake_path(NORMAL_PATH backtrace_archive)
    cmake_path(GET backtrace_archive PARENT_PATH archive_dir)
    if(EXISTS "${archive_dir}/include/backtrace.h")
      set(backtrace_include_dir "${archive_dir}/include")
    endif()
  endif()
endif()

if(backtrace_include_dir)
  message(STATUS "Stack traces: ${backtrace_archive}")
  target_sources(harness PRIVATE ${frames_with_debug_info})
  # Only backtrace.h from the compiler's folder: its other headers belong to the compiler.
  set(backtrace_header_dir ${CMAKE_CURRENT_BINARY_DIR}/backtrace_header)
  configure_file(${backtrace_include_dir}/backtrace.h ${backtrace_header_dir}/backtrace.h COPYONLY)
  target_include_directories(harness SYSTEM PRIVATE ${backtrace_header_dir})
  target_link_libraries(harness PRIVATE ${backtrace_archive})
elseif(WIN32)
  message(STATUS "Stack traces: no backtrace library; frames are named from the executable's "
                 "symbol table")
  target_sources(harness PRIVATE ${frames_from_pe_symbols})
else()
  message(STATUS "Stack traces: no backtrace library; frames are named from symbol tables")
  target_sources(harness PRIVATE ${frames_from_symbols})
endif()

# Build settings of this project's own targets. They are set on each target (never on the
# directory or globally), so a project that adds this repository as a subdirectory keeps its own
# flags, and the installed harness carries only its usage requirements.

option(SUITE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
set(SUITE_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread")

set(suite_root ${PROJECT_SOURCE_DIR})
# A compiler cache with a base folder hands the compiler source paths relative to the build folder
# (where the Ninja generator compiles); those are mapped to the project root as well.
file(RELATIVE_PATH suite_root_from_build ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" suite_root_from_build "${suite_root_from_build}")
set(suite_prefix_maps "-ffile-prefix-map=${suite_root}/=")
if(suite_root_from_build)
  list(APPEND suite_prefix_maps "-ffile-prefix-map=${suite_root_from_build}/=")
endif()
# clang joins the (mapped) compilation folder to each source file in the debug information, which
# stack traces read; with the folder recorded as "." the files read "./harness/...", which the
# trace reader shortens to the project-relative name.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND suite_prefix_maps "-fdebug-compilation-dir=.")
endif()

# Applies the settings to every target defined in `directory` and its subdirectories: C++20
# without extensions, the warnings, source positions relative to the project root (failure reports
# show them, never absolute build paths), and the sanitizers of the build.
function(suite_apply_target_settings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_features(${target} PRIVATE cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${suite_prefix_maps})
    if(SUITE_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(SUITE_SANITIZE)
      target_compile_options(${target} PRIVATE -fsanitize=${SUITE_SANITIZE}
                                               -fno-omit-frame-pointer)
      target_link_options(${target} PRIVATE -fsanitize=${SUITE_SANITIZE})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    suite_apply_target_settings(${subdirectory})
  endforeach()
endfunction()

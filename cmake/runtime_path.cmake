# Paths as the project's programs see them when they run. A Windows build made on a POSIX host runs
# under wine, whose drive Z: is the host's root folder: the host's /a/b is Z:/a/b there. Anywhere
# else a program sees the build's paths as they are.
if(CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_HOST_UNIX)
  set(SUITE_RUNTIME_ROOT "Z:")
else()
  set(SUITE_RUNTIME_ROOT "")
endif()

# Sets <out_var> to the absolute host path <path> (or a generator expression that gives one) as
# the project's programs see it.
function(suite_runtime_path out_var path)
  set(${out_var} "${SUITE_RUNTIME_ROOT}${path}" PARENT_SCOPE)
endfunction()

# Under wine (a Windows build made on a POSIX host), the tests start git as a Windows program: a
# git.exe of the tests' own (selftest/wine_git/git_for_wine.cpp, never installed) that runs the
# build machine's git. It is built into a folder of its own, which the tests find through WINEPATH,
# the variable wine puts in front of the Windows search path.
#
# SUITE_WINE_GIT_FOLDER: that folder (empty anywhere else).
# SUITE_TEST_ENVIRONMENT: the settings (NAME=VALUE) every test that runs git gets.
set(SUITE_WINE_GIT_FOLDER "")
set(SUITE_TEST_ENVIRONMENT "")
if(SUITE_RUNTIME_ROOT AND SUITE_BUILD_TESTS)
  set(SUITE_WINE_GIT_FOLDER ${PROJECT_BINARY_DIR}/wine-git)
  suite_runtime_path(wine_git_folder ${SUITE_WINE_GIT_FOLDER})
  set(SUITE_TEST_ENVIRONMENT "WINEPATH=${wine_git_folder}")
endif()

#!/usr/bin/env bash
# Installs the harness into a temporary prefix, builds the suite in examples/ against the installed
# package (find_package), runs it and compares its report and exit status with
# examples/expected_output.txt (only the run's duration is normalised), then runs its tests through
# CTest, each a CTest test of its own. `--windows` does the same
# with the Windows build (the `windows` preset, cross-built with mingw-w64) and runs the example
# under wine, in the wine prefix of scripts/wine_prefix.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

preset=default
example_settings=(-DCMAKE_PREFIX_PATH="$work/prefix")
run=()
suffix=
if [ "${1:-}" = "--windows" ]; then
  preset=windows
  # The toolchain searches packages below its own root only; the package's folder is named.
  example_settings=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake"
    -Dharness_DIR="$work/prefix/lib/cmake/harness")
  export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows-wine} WINEDEBUG=${WINEDEBUG:--all}
  run=(wine)
  suffix=.exe
fi

cmake --preset "$preset" >/dev/null
nice cmake --build --preset "$preset" --target harness harness_support
cmake --install "build/$preset" --prefix "$work/prefix" >/dev/null

cmake -S examples -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${example_settings[@]}" >/dev/null
nice cmake --build "$work/build"

status=0
"${run[@]}" "$work/build/word_suite$suffix" --test-threads 1 >"$work/output.txt" || status=$?
echo "exit status $status" >>"$work/output.txt"
sed -E 's/finished in [0-9]+\.[0-9]+s/finished in T/' "$work/output.txt" |
  diff -u examples/expected_output.txt -

# The same tests as CTest tests of their own, found by harness_discover_tests after the build and
# run side by side: every test passes but the ignored one, which CTest shows as disabled.
ctest --test-dir "$work/build" -j 4 --output-on-failure | tee "$work/ctest.txt"
grep -q '^100% tests passed, 0 tests failed out of 4$' "$work/ctest.txt"
grep -Eq '^[[:space:]]*[0-9]+ - word_suite/.* \(Disabled\)$' "$work/ctest.txt"

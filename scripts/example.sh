#!/usr/bin/env bash
# Installs the harness into a temporary prefix, builds the suite in examples/ against the installed
# package (find_package), runs it and compares its report and exit status with
# examples/expected_output.txt. Only the run's duration is normalised.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset default >/dev/null
nice cmake --build --preset default --target harness harness_support
cmake --install build/default --prefix "$work/prefix" >/dev/null

cmake -S examples -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
nice cmake --build "$work/build"

status=0
"$work/build/word_suite" --test-threads 1 >"$work/output.txt" || status=$?
echo "exit status $status" >>"$work/output.txt"
sed -E 's/finished in [0-9]+\.[0-9]+s/finished in T/' "$work/output.txt" |
  diff -u examples/expected_output.txt -

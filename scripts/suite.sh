#!/usr/bin/env bash
# Builds the scan-enumeration suite against the bundled checker and runs it; every argument is
# passed on to the suite (test-name filters and options, e.g. `--test-threads 1` or `--list`).
# Build output goes to standard error, so the suite's report is all that standard output holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default -DFERRULE_EXECUTABLE= >&2
cmake --build --preset default --target scan_enumeration ferrule >&2
exec build/default/tests/scan_enumeration/scan_enumeration "$@"

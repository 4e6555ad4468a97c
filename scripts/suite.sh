#!/usr/bin/env bash
# Builds the scan-enumeration suite and runs it; every argument is passed on to the suite
# (test-name filters and options, e.g. `--test-threads 1` or `--list`).
#
#   bash scripts/suite.sh [OPTIONS] [FILTERS...]                    against the bundled checker
#   FERRULE_EXECUTABLE=/abs/path bash scripts/suite.sh [OPTIONS]     against the checker at that path
#
# Each checker gets a build folder of its own: build/suite-bundled, or build/suite-<name>-<hash> for
# a checker path. No other build folder is touched, so a configuration made by hand stays as it
# is. Set-up and build output go to standard error: standard output holds only the suite's report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --suite >&2

checker=${FERRULE_EXECUTABLE:-}
if [ -z "$checker" ]; then
  folder=build/suite-bundled
else
  name=$(basename -- "$checker")
  name=${name//[^A-Za-z0-9._-]/_}
  hash=$(printf '%s' "$checker" | sha256sum | cut -c1-12)
  folder=build/suite-$name-$hash
fi
cmake --preset default -B "$folder" -DFERRULE_EXECUTABLE="$checker" >&2
cmake --build "$folder" --target scan_enumeration >&2
exec "$folder/tests/scan_enumeration/scan_enumeration" "$@"

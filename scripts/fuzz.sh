#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: clang 16 with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each, starting from its seed corpus in fuzz/corpus/.
#
#   bash scripts/fuzz.sh                  a smoke run: every target for 20 seconds
#   bash scripts/fuzz.sh --seconds S      every target for S seconds
#   bash scripts/fuzz.sh --runs N         every target for N executions
#   bash scripts/fuzz.sh ... TARGET...    only the named targets
#
# Inputs the fuzzer finds go to a temporary folder, never into the seed corpora. A crash, leak or
# time-out stops the script with status 1 and the input that caused it in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=20)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for folder in fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

bash scripts/setup.sh
cmake --preset fuzz >&2
cmake --build --preset fuzz >&2

findings=build/fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  log="$work/$target.log"
  if ! build/fuzz/fuzz/"$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$target-" "$work/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz: $target failed; its input is in $findings/" >&2
    exit 1
  fi
  echo "fuzz: $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -n 1)"
done

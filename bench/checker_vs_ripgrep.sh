#!/usr/bin/env bash
# Times the stand-in checker against ripgrep doing the same work on the generated 100,000-file git
# work tree (tools/gen_checker_tree.py): find every bracketed text holding "->" in every text file
# under the root, with git's ignore rules (the default strategy) and without them (git = "off").
# Runs interleaved, keeps the best of ROUNDS wall-clock times of each, and prints the ratios
# checker / ripgrep (below 1.0: the checker is faster).
#
# Usage: bench/checker_vs_ripgrep.sh
# Settings: FERRULE (the checker, default build/default/checker/ferrule), ROUNDS (default 7),
# CHECKER_BENCH_TREE (where the tree is generated once, default /tmp/ferrule-bench-tree).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
ferrule=${FERRULE:-$repo/build/default/checker/ferrule}
rounds=${ROUNDS:-7}
tree=${CHECKER_BENCH_TREE:-/tmp/ferrule-bench-tree}

bash "$repo/scripts/setup.sh" --bench
[ -x "$ferrule" ] || { echo "no checker at $ferrule: build it first" >&2; exit 1; }
[ -d "$tree" ] || python3 "$repo/tools/gen_checker_tree.py" "$tree"

cd "$tree"
manifest_default=$(git show :ferrule.toml)
manifest_off=${manifest_default/roots = \[\".\"\]/roots = [\".\"]$'\n'git = \"off\"}
# The text the checker scans for: an innermost bracket pair on one line holding "->".
pattern='\[[^\[\]]*->[^\[\]]*\]'

now_us() { echo "${EPOCHREALTIME/./}"; }

# Runs the command and prints its wall-clock time in microseconds.
time_us() {
  local start end
  start=$(now_us)
  "$@" >/dev/null 2>&1 || [ $? -eq 1 ]  # exit status 1: findings, or no match
  end=$(now_us)
  echo $((end - start))
}

declare -A best
keep_best() { if [ -z "${best[$1]:-}" ] || [ "$2" -lt "${best[$1]}" ]; then best[$1]=$2; fi; }

for ((round = 0; round < rounds; round++)); do
  printf '%s\n' "$manifest_default" >ferrule.toml
  keep_best checker_default "$(time_us "$ferrule" check --json)"
  keep_best rg_default "$(time_us rg --hidden --glob '!.git' --count-matches "$pattern")"
  printf '%s\n' "$manifest_off" >ferrule.toml
  keep_best checker_off "$(time_us "$ferrule" check --json)"
  keep_best rg_off "$(time_us rg --hidden --no-ignore --glob '!.git' --count-matches "$pattern")"
done
printf '%s\n' "$manifest_default" >ferrule.toml

report() {
  awk -v name="$1" -v c="${best[checker_$2]}" -v r="${best[rg_$2]}" 'BEGIN {
    printf "  %-12s checker %.3f s, ripgrep %.3f s: %.2f x\n", name, c / 1e6, r / 1e6, c / r }'
}
echo "checker vs ripgrep, best of $rounds (time ratio; below 1.00 the checker is faster)," \
  "$(find . -name .git -prune -o -type f -print | wc -l) files in $tree"
report "git default" default
report 'git "off"' off

#!/usr/bin/env bash
# Builds the benchmarks in their own optimised build (build/bench, apart from build/default) and
# runs every one; each measures ours and its peer side by side in one process and prints the ratios.
# A new benchmark is one more line at the end: `program TARGET [ARGS...]` for a program in bench/,
# or a command of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset bench >/dev/null

# Builds one benchmark program of bench/ and runs it with the given arguments.
program() {
  cmake --build --preset bench --target "$1" >/dev/null
  "build/bench/bench/$1" "${@:2}"
}

program lossy_text_bench
program json_reader_bench
program json_key_set_bench
program json_writer_bench
program harness_overhead_bench
program harness_cost_bench
cmake --build --preset bench --target ferrule >/dev/null
FERRULE="$PWD/build/bench/checker/ferrule" bash bench/checker_vs_ripgrep.sh
bash bench/json_peers.sh

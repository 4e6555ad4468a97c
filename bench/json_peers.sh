#!/usr/bin/env bash
# The JSON reader side by side with RapidJSON and simdjson on the three public documents and a
# generated 50 MB report document: installs the two peers (benchmark-only Debian packages) when
# missing, builds json_peer_bench in the benchmarks' own optimised build (build/bench) and prints
# its table. Extra arguments go to the program (e.g. --rounds 20).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh rapidjson-dev libsimdjson-dev
cmake --preset bench >/dev/null
cmake --build --preset bench --target json_peer_bench >/dev/null
report=build/bench/bench/findings_report_50mb.json
[ -f "$report" ] || python3 tools/gen_findings_report.py "$report" 50000000
data=../shared/testdata/json-bench
build/bench/bench/json_peer_bench "$@" \
  "$data/twitter.json" "$data/citm_catalog.json" "$data/canada.json" "$report"

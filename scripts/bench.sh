#!/usr/bin/env bash
# Runs every benchmark of the project, one after the other, each printing its own figures.
# Build first: cmake --preset default && cmake --build --preset default
set -euo pipefail
cd "$(dirname "$0")/.."

bash bench/checker_vs_ripgrep.sh

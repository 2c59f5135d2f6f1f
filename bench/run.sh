#!/usr/bin/env bash
# Builds the benchmarks in build-bench (optimised) and runs every bench/run_*.sh in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOT_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)"
mkdir -p bench/out
for script in bench/run_*.sh; do
  [ -e "$script" ] || continue
  echo "== $script"
  bash "$script"
done

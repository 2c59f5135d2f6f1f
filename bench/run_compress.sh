#!/usr/bin/env bash
# Compressed images: kot's sector coder and read path beside zstd -1 and lz4 -1 on the same
# 2048-byte blocks of the same dictionary-like body text (written by the benchmark itself).
# bench/run.sh builds build-bench first; KOT_BENCH_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p bench/out
data=bench/out/compress_data.bin
# Every coder runs on the same core, so that they meet the same neighbours.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi
"${pin[@]}" "${KOT_BENCH_BUILD:-build-bench}"/bench/compress_bench --write-data="$data" --image=bench/out/compress_bench.ekot \
  --benchmark_counters_tabular=true
echo "-- zstd -b1 -B2048 (same data, 2048-byte blocks)"
"${pin[@]}" zstd -b1 -B2048 "$data" 2>&1 | tr '\r' '\n' | grep -E 'MB/s.*MB/s' | tail -n 1
echo "-- lz4 -b1 -B2048 (same data, 2048-byte blocks)"
"${pin[@]}" lz4 -b1 -B2048 "$data" 2>&1 | tr '\r' '\n' | grep -E 'MB/s.*MB/s' | tail -n 1
rm -f "$data"

#!/usr/bin/env bash
# Guesses: search_keywords of a keyword that finds nothing with every guess tried (an unknown
# conjugated word, an unknown romaji word, an unknown English word that spells kana, the longest
# chain of forms), one word and 1024 words of each shape, against search_keywords of an exact
# hit, on generated dictionaries of 10 k and
# 100 k entries with kana and notation indexes (exact, prefix, suffix) and an English index.
# bench/run.sh builds build-bench first; KOT_BENCH_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KOT_BENCH_BUILD:-build-bench}"
bench="$build/bench/guess_bench"
mkdir -p bench/out
sizes="10000 100000"
for n in $sizes; do
  image="bench/out/guess_$n.img"
  [ -s "$image" ] || "$bench" --make-dictionary="$n" --image="$image"
  cat "$image" >/dev/null  # warm page cache
done

pin=""
if command -v taskset >/dev/null; then pin="taskset -c $(($(nproc) - 1))"; fi
echo "-- search_keywords per keyword (medians of 10 interleaved runs)"
$pin "$bench" --images=bench/out --benchmark_counters_tabular=true --benchmark_min_time=0.3 \
  --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out=bench/out/guess.json --benchmark_out_format=json | grep -E 'Benchmark|median|---'
python3 - <<'PY'
import json
runs = json.load(open("bench/out/guess.json"))["benchmarks"]
median = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
names = ["unknown conjugated word", "unknown romaji word", "unknown English word", "longest chain of forms"]
for n in ("10000", "100000"):
    hit = median[f"BM_ExactHit/{n}"]
    print(f"  {n} entries: exact hit {hit:.0f} ns")
    for k, name in enumerate(names):
        miss = median[f"BM_Miss/{n}/{k}"]
        shape = median[f"BM_MissOfShape/{n}/{k}"]
        plain = median[f"BM_MissWithoutGuesses/{n}/{k}"]
        print(f"    {name}: {miss:.0f} ns = {miss / hit:.1f}x the hit; 1024 words of its shape "
              f"{shape:.0f} ns = {shape / hit:.1f}x (without guesses {plain:.0f} ns)")
PY

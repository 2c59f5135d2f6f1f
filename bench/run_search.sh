#!/usr/bin/env bash
# Search: exact lookups per second through search_keywords on generated dictionaries of 10 k,
# 100 k and 1 M entries (sectors through the 16-slot cache and the raw image, random keys, warm
# page cache), then the whole program `kot -f dict.img word >/dev/null` against /bin/true, and
# the peak memory of one search on each image.
# bench/run.sh builds build-bench first; KOT_BENCH_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KOT_BENCH_BUILD:-build-bench}"
bench="$build/bench/search_bench"
kot="$build/kot"
mkdir -p bench/out
# The C locale: the whole program writes Shift-JIS, as when these figures were first taken.
export LC_ALL=C
sizes="10000 100000 1000000"
for n in $sizes; do
  image="bench/out/search_$n.img"
  [ -s "$image" ] || "$bench" --make-dictionary="$n" --image="$image"
  cat "$image" >/dev/null  # warm page cache
done

# The figures move by 10-20% between runs on a shared virtual machine: each size is measured ten
# times, interleaved in random order so that a slow spell hits all sizes alike, on one core, and
# the medians are compared.
pin=""
if command -v taskset >/dev/null; then pin="taskset -c $(($(nproc) - 1))"; fi
echo "-- lookups through search_keywords (medians of 10 interleaved runs)"
$pin "$bench" --images=bench/out --benchmark_counters_tabular=true --benchmark_min_time=0.5 \
  --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out=bench/out/search_lookups.json --benchmark_out_format=json | grep -E 'Benchmark|median|---'
python3 - <<'PY'
import json
runs = json.load(open("bench/out/search_lookups.json"))["benchmarks"]
median = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
lookup = {n: median[f"BM_ExactLookup/{n}"] for n in ("10000", "100000", "1000000")}
pread = median["BM_RandomSectorPread/1000000"]
print(f"  1 M entries: {1e9 / lookup['1000000']:,.0f} lookups/s; "
      f"time per lookup 1 M / 10 k: {lookup['1000000'] / lookup['10000']:.2f}x; "
      f"one random sector pread of the 1 M image alone: {pread:.0f} ns")
PY

word="$("$bench" --word=12345)"
echo "-- whole program: kot -f bench/out/search_1000000.img $word >/dev/null"
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 20 --runs 300 --style basic \
    "$kot -f bench/out/search_1000000.img $word" "$kot -f bench/out/search_10000.img $word" /bin/true \
    --export-json bench/out/search_process.json >/dev/null
  python3 - <<'PY'
import json
data = json.load(open("bench/out/search_process.json"))["results"]
for r in data:
    print(f"{r['command']}: median {r['median'] * 1e3:.3f} ms")
med = {r["command"]: r["median"] for r in data}
true = med["/bin/true"]
for c, m in med.items():
    if c != "/bin/true":
        print(f"  ratio to /bin/true: {m / true:.2f}  ({c.split()[-2]})")
PY
else
  # No hyperfine: median of 200 timed runs of each.
  median() {
    for i in $(seq 200); do
      s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N); echo $((e - s))
    done | sort -n | sed -n 100p
  }
  k=$(median "$kot" -f bench/out/search_1000000.img "$word")
  t=$(median /bin/true)
  echo "kot: median $k ns; /bin/true: median $t ns"
fi

echo "-- peak resident memory of one search (kB)"
for n in $sizes; do
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "$n entries: %M kB" "$kot" -f "bench/out/search_$n.img" "$word" >/dev/null
  fi
done

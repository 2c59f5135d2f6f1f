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
sizes="10000 100000 1000000"
for n in $sizes; do
  image="bench/out/search_$n.img"
  [ -s "$image" ] || "$bench" --make-dictionary="$n" --image="$image"
  cat "$image" >/dev/null  # warm page cache
done

echo "-- lookups through search_keywords"
"$bench" --images=bench/out --benchmark_counters_tabular=true --benchmark_min_time=1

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

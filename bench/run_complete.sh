#!/usr/bin/env bash
# Completion: the whole program `kot -f dict.img --complete PREFIX >/dev/null`, as a shell runs it
# at a key press, against /bin/true (hyperfine, median of 300 runs), on the generated dictionaries
# of bench/run_search.sh (10 k and 1 M seven-letter words in an exact English index): a prefix of
# two letters (about 1/676 of the index walked) and of one letter (1/26, the longest walk a
# prefix asks for: the headings past the 100 listed are counted too); each listed heading's entry
# text is read for its written form. With the real dictionary file beside the repository
# (shared/realdata/honmon), also a kana prefix there.
# bench/run.sh builds build-bench first; KOT_BENCH_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KOT_BENCH_BUILD:-build-bench}"
bench="$build/bench/search_bench"
kot="$build/kot"
mkdir -p bench/out
export LC_ALL=C
for n in 10000 1000000; do
  image="bench/out/search_$n.img"
  [ -s "$image" ] || "$bench" --make-dictionary="$n" --image="$image"
  cat "$image" >/dev/null  # warm page cache
done
word=$("$kot" -f bench/out/search_1000000.img --complete ab --max 1)
real=""
for candidate in ../shared/realdata/honmon ../../shared/realdata/honmon; do
  [ -s "$candidate" ] && real=$candidate && break
done
extra=()
[ -n "$real" ] && extra=("$kot -u -f $real --complete あ")
echo "-- whole program (hyperfine, median of 300 runs; a listed heading: $word)"
hyperfine -N --warmup 20 --runs 300 --export-json bench/out/complete.json \
  "$kot -f bench/out/search_10000.img --complete ab" \
  "$kot -f bench/out/search_1000000.img --complete ab" \
  "$kot -f bench/out/search_1000000.img --complete a" \
  "${extra[@]}" "/bin/true" >/dev/null 2>&1
python3 - <<'PY'
import json
runs = json.load(open("bench/out/complete.json"))["results"]
true = [r for r in runs if r["command"] == "/bin/true"][0]["median"]
for r in runs:
    print(f"  {r['command']}: {r['median'] * 1e3:.2f} ms, {r['median'] / true:.2f}x /bin/true")
PY

#!/usr/bin/env bash
# Full-text search: one scan of the whole body text (full_text_bench --scan, one process, warm
# page cache, one core) side by side with GNU grep counting the same words' JIS bytes in the same
# file (grep -a -c -F, the patterns' bytes as typed; grep's output goes to a pipe, since grep
# stops at the first match when it writes to /dev/null). Images: a generated dictionary of 100 k
# entries, and about 113 MB of body text made of the real EDICT lines (../shared/realdata) again
# and again in the real file's layout (skipped without them). Then the peak resident memory of
# one scan.
# bench/run.sh builds build-bench first; KOT_BENCH_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KOT_BENCH_BUILD:-build-bench}"
bench="$(pwd)/$build/bench/full_text_bench"
mkdir -p bench/out
export LC_ALL=C
images="bench/out/full_text_100000.img"
[ -s bench/out/full_text_100000.img ] || "$bench" --make-dictionary=100000 --image=bench/out/full_text_100000.img
edict=""
for candidate in ../shared/realdata/edict.txt ../../shared/realdata/edict.txt /work/shared/realdata/edict.txt; do
  if [ -s "$candidate" ]; then edict="$candidate"; break; fi
done
if [ -n "$edict" ]; then
  [ -s bench/out/full_text_edict.img ] ||
    "$bench" --make-edict=bench/out/full_text_edict.img --edict="$edict" --bytes=113000000
  images="$images bench/out/full_text_edict.img"
fi

pin=""
if command -v taskset >/dev/null; then pin="taskset -c $(($(nproc) - 1))"; fi
queries=("water" "水" "cold water" "水 飲む" "年")
echo "-- medians of 30 runs (hyperfine), ms"
printf '%-28s %-12s %9s %9s %7s %8s\n' image words kot grep ratio matched
for image in $images; do
  cat "$image" >/dev/null
  for q in "${queries[@]}"; do
    # One pattern line per word, as typed.
    : >bench/out/pattern.bin
    for w in $q; do
      "$bench" --pattern="$w" >>bench/out/pattern.bin
      printf '\n' >>bench/out/pattern.bin
    done
    $pin hyperfine -N -i --output=pipe --warmup 3 --runs 30 --style none \
      "$bench --scan=$image --query=$q" "grep -a -c -F -f bench/out/pattern.bin $image" \
      --export-json bench/out/full_text_run.json >/dev/null
    matched=$("$bench" --scan="$image" --query="$q" | cut -d' ' -f1)
    python3 - "$image" "$q" "$matched" <<'PY'
import json, sys
runs = json.load(open("bench/out/full_text_run.json"))["results"]
kot, grep = runs[0]["median"] * 1e3, runs[1]["median"] * 1e3
print(f"{sys.argv[1].split('/')[-1]:<28} {sys.argv[2]:<12} {kot:9.1f} {grep:9.1f} {kot / grep:6.2f}x {sys.argv[3]:>8}")
PY
  done
done

echo "-- peak resident memory of one scan (kB)"
for image in $images; do
  /usr/bin/time -f "$(basename "$image"): %M kB" "$bench" --scan="$image" --query=water >/dev/null
done

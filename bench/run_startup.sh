#!/usr/bin/env bash
# Start-up: one lookup as a whole process, kot on the real dictionary file against `look` on a
# sorted EDICT of the same lines, both in every round (hyperfine, the words as a parameter list),
# in the UTF-8 locale a learner has and with the dictionary's own headwords. Five rounds, each
# command's median per round and the ratio to look's; then perf stat's page faults and CPU time.
# bench/run.sh builds build-bench first; KOT_BENCH_BUILD names another build folder and
# KOT_BASELINE another kot binary to measure beside it (an older build, say).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KOT_BENCH_BUILD:-build-bench}"
kot="$(readlink -f "$build/kot")"
real="${KOT_REAL_DATA:-../../shared/realdata}"
[ -d "$real" ] || real=/work/shared/realdata
if [ ! -s "$real/honmon" ] || [ ! -s "$real/edict.txt" ]; then
  echo "run_startup.sh: no real dictionary file in $real; skipped"
  exit 0
fi
out=bench/out
mkdir -p "$out"
# The EDICT lines, header left out, in UTF-8 and sorted bytewise as look wants them.
tail -n +2 "$real/edict.txt" | iconv -f EUC-JP -t UTF-8 | LC_ALL=C sort >"$out/edict.sorted"
# Eight headwords spread over the file (every 380th line).
words="$(awk 'NR % 380 == 7 { print $1 }' "$out/edict.sorted" | head -8 | paste -sd, -)"
cat "$real/honmon" "$out/edict.sorted" >/dev/null  # warm page cache
export LC_ALL=C.UTF-8

pin=""
if command -v taskset >/dev/null; then pin="taskset -c $(($(nproc) - 1))"; fi
baseline="${KOT_BASELINE:-}"
commands=("$kot -f $real/honmon {w}" "look {w} $out/edict.sorted")
[ -n "$baseline" ] && commands+=("$baseline -f $real/honmon {w}")

echo "-- one lookup as a whole process (LC_ALL=C.UTF-8, words: $words)"
for round in 1 2 3 4 5; do
  $pin hyperfine -N --warmup 10 --runs 40 --style none -L w "$words" "${commands[@]}" \
    --export-json "$out/startup_$round.json" >/dev/null 2>&1
done
python3 - "$out" <<'PY'
import json, statistics, sys
ratios, medians = {}, {}
for round in range(1, 6):
    times = {}
    for r in json.load(open(f"{sys.argv[1]}/startup_{round}.json"))["results"]:
        key = "look" if r["command"].startswith("look") else r["command"].split()[0]
        times.setdefault(key, []).extend(r["times"])
    look = statistics.median(times["look"])
    for key, values in times.items():
        m = statistics.median(values)
        medians.setdefault(key, []).append(m)
        ratios.setdefault(key, []).append(m / look)
for key in medians:
    ms = sorted(m * 1e3 for m in medians[key])
    rs = sorted(ratios[key])
    print(f"  {key}: median of a round {ms[0]:.3f} - {ms[-1]:.3f} ms, ratio to look "
          f"{rs[0]:.2f} - {rs[-1]:.2f} (median {statistics.median(rs):.2f})")
PY

echo "-- page faults and CPU time of one lookup (perf stat, 200 runs)"
if command -v perf >/dev/null; then
  word="${words%%,*}"
  for command in "$kot -f $real/honmon $word" "look $word $out/edict.sorted" \
    ${baseline:+"$baseline -f $real/honmon $word"}; do
    # shellcheck disable=SC2086
    perf stat -x, -e page-faults,task-clock -r 200 $command 2>&1 >/dev/null |
      awk -F, -v c="${command%% *}" '{ printf "  %s: %s %s\n", c, $1, $3 }'
  done
fi

#!/usr/bin/env bash
# Output: a batch of 10,000 lookups through standard input, output to /dev/null, with Shift-JIS
# output, with UTF-8 output (-u) and with --json, side by side in one run on the same words of a
# generated dictionary of 100 k entries, then on the real dictionary file for a check; then the
# system calls of the --json batch.
# bench/run.sh builds build-bench first; KOT_BENCH_BUILD names another build folder, KOT_BASELINE
# another kot binary to measure beside this one (e.g. one built before a change).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KOT_BENCH_BUILD:-build-bench}"
bench="$build/bench/search_bench"
kot="$build/kot"
mkdir -p bench/out
image="bench/out/search_100000.img"
[ -s "$image" ] || "$bench" --make-dictionary=100000 --image="$image"
words="bench/out/output_words.txt"
"$bench" --words=10000:100000 >"$words"

# The real file lies beside the repository, or beside the folder of its worktrees.
realdata="${KOT_REALDATA:-../shared/realdata}"
if [ -z "${KOT_REALDATA:-}" ] && [ ! -s "$realdata/honmon" ] && [ -s ../../shared/realdata/honmon ]; then
  realdata=../../shared/realdata
fi
real_utf8="bench/out/output_real_utf8.txt"
real_sjis="bench/out/output_real_sjis.txt"
real_english="bench/out/output_real_english.txt"
if [ -s "$realdata/honmon" ]; then
  # The readings and headwords of the dictionary's own lines, the same words in both encodings.
  python3 - "$realdata/edict.txt" "$real_utf8" "$real_sjis" "$real_english" <<'PY'
import re, sys
lines = open(sys.argv[1], encoding="euc-jp", errors="replace").read().splitlines()[1:]
# English words of the glosses: the same ASCII input in both encodings, so that only the
# output differs.
english = [w for line in lines for w in re.findall(r"[A-Za-z]{3,}", line.split(" /", 1)[-1])]
english = (english * (10000 // max(len(english), 1) + 1))[:10000]
open(sys.argv[4], "w").write("\n".join(english) + "\n")
words = []
for line in lines:
    head = line.split(" /")[0]
    for w in head.replace("[", " ").replace("]", " ").split():
        try:
            w.encode("cp932")
            words.append(w)
        except UnicodeEncodeError:
            pass
words = (words * (10000 // max(len(words), 1) + 1))[:10000]
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(words) + "\n")
open(sys.argv[3], "w", encoding="cp932").write("\n".join(words) + "\n")
PY
fi

pin=""
if command -v taskset >/dev/null; then pin="taskset -c $(($(nproc) - 1))"; fi
export KOT_OUTPUT_PIN="$pin"
python3 - "$kot" "$image" "$words" "$realdata/honmon" "$real_utf8" "$real_sjis" "$real_english" \
  "${KOT_BASELINE:-}" <<'PY'
import os, statistics, subprocess, sys, time
kot, image, words, real, real_utf8, real_sjis, real_english, baseline = sys.argv[1:9]
pin = os.environ.get("KOT_OUTPUT_PIN", "").split()
env = dict(os.environ, LC_ALL="C")
env.pop("ZAVIZE", None)

def modes(binary, dictionary, utf8_words, sjis_words, tag, json=True):
    runs = [
        (f"{tag}Shift-JIS", [binary, "-f", dictionary], sjis_words),
        (f"{tag}UTF-8 (-u)", [binary, "-u", "-f", dictionary], utf8_words),
    ]
    if json:
        runs.append((f"{tag}--json", [binary, "--json", "-f", dictionary], utf8_words))
    return runs

def measure(runs, repeats=11):
    times = {name: [] for name, _, _ in runs}
    for _ in range(repeats):  # interleaved, so that a slow spell hits every mode alike
        for name, args, stdin in runs:
            with open(stdin, "rb") as f, open(os.devnull, "wb") as null:
                start = time.perf_counter()
                subprocess.run(pin + args, stdin=f, stdout=null, stderr=subprocess.DEVNULL, env=env)
                times[name].append(time.perf_counter() - start)
    return {name: statistics.median(t) for name, t in times.items()}

def report(title, runs, lookups):
    print(f"-- {title} ({lookups} lookups, median of 11 interleaved runs)")
    med = measure(runs)
    for name, seconds in med.items():
        print(f"  {name:28s} {seconds * 1e6 / lookups:7.2f} us a lookup")
    for tag in sorted({n.split("Shift-JIS")[0] for n in med if n.endswith("Shift-JIS")}):
        sjis = med[tag + "Shift-JIS"]
        utf8 = med.get(tag + "UTF-8 (-u)")
        js = med.get(tag + "--json")
        line = f"  {tag or 'now: '}UTF-8 / Shift-JIS {utf8 / sjis:.2f}x"
        if js:
            line += f", --json / Shift-JIS {js / sjis:.2f}x"
        print(line)

runs = modes(kot, image, words, words, "")
if baseline:
    runs += modes(baseline, image, words, words, "before: ", json=False)
report("generated dictionary of 100 k entries", runs, 10000)
if os.path.exists(real) and os.path.exists(real_utf8):
    report("real dictionary file, Japanese words", modes(kot, real, real_utf8, real_sjis, ""), 10000)
    report("real dictionary file, English words", modes(kot, real, real_english, real_english, ""), 10000)
PY

if command -v strace >/dev/null; then
  echo "-- system calls of the --json batch of 10,000 lookups (strace -c)"
  LC_ALL=C strace -c -o bench/out/output_strace.txt "$kot" --json -f "$image" <"$words" >/dev/null 2>&1 || true
  awk 'NR <= 2 || /read|write|ioctl|total/' bench/out/output_strace.txt
fi

#!/usr/bin/env bash
# Runs every fuzz target for a few seconds on its saved corpus, all at once, and fails when a
# target was not built or found a crash, a leak or a hang. New inputs go to a scratch folder,
# never into fuzz/corpus.
#   fuzz/smoke.sh BUILD_DIR [SECONDS]
set -uo pipefail
build=$(cd "${1:?usage: fuzz/smoke.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-5}
cd "$(dirname "$0")/.."

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kot-fuzz-smoke-XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

names=()
pids=()
for source in fuzz/*_fuzz.cc; do
  name=$(basename "$source" _fuzz.cc)
  target="$build/fuzz/${name}_fuzz"
  if [ ! -x "$target" ]; then
    echo "fuzz smoke: $target was not built" >&2
    exit 1
  fi
  mkdir -p "$scratch/$name/new"
  options=(-max_total_time="$seconds" -timeout=10 -close_fd_mask=1 -artifact_prefix="$scratch/$name/")
  if [ -f "fuzz/$name.dict" ]; then options+=(-dict="fuzz/$name.dict"); fi
  "$target" "${options[@]}" "$scratch/$name/new" "fuzz/corpus/$name" >"$scratch/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz smoke: $name $(grep -o 'Done [0-9]* runs' "$scratch/$name.log" | tail -n 1)"
  else
    failed=1
    echo "fuzz smoke: $name FAILED" >&2
    tail -n 40 "$scratch/$name.log" >&2
    for artifact in "$scratch/$name"/crash-* "$scratch/$name"/leak-* "$scratch/$name"/timeout-*; do
      [ -f "$artifact" ] && od -A d -t x1 "$artifact" | head -n 20 >&2
    done
  fi
done
exit $failed

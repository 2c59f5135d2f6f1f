#!/bin/sh
# The folders under src/ depend one way: a file may include headers of its own folder and of the
# folders before it in the order, never of a later one, and nothing outside src/ (the disc
# builder and the test support are for tests). Tests (*_test.cc) and test-support headers (a
# name with "test" in it) may include anything.
# Usage: check_folder_order.sh SRC_ROOT FOLDER... (the folders lowest first)
set -u
root="$1"
shift
order="$*"

rank() {
  n=0
  for folder in $order; do
    [ "$folder" = "$1" ] && { echo "$n"; return; }
    n=$((n + 1))
  done
  echo -1
}

status=0
for folder in $order; do
  own=$(rank "$folder")
  for file in "$root/$folder"/*.cc "$root/$folder"/*.h; do
    [ -e "$file" ] || continue
    case "${file##*/}" in *_test.cc | *test*.h) continue ;; esac
    found=$(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
      sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/') || true
    [ -n "$found" ] || continue
    while read -r line header; do
      case "$header" in */*) target=${header%%/*} ;; *) target= ;; esac
      theirs=$(rank "$target")
      if [ "$theirs" -lt 0 ]; then
        echo "$folder/${file##*/}:$line: #include \"$header\" is no header of a folder of src/"
        status=1
      elif [ "$theirs" -gt "$own" ]; then
        echo "$folder/${file##*/}:$line: #include \"$header\" goes against the folder order ($order)"
        status=1
      fi
    done <<LIST
$found
LIST
  done
done
exit $status

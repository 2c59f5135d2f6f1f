#!/bin/sh
# The folders under src/ depend one way: a file may include headers of its own folder and of the
# folders before it in the order, never of a later one, and nothing outside src/ (the disc
# builder and the test support are for tests). Tests (*_test.cc) and test-support headers
# (test_*.h, *_test_*.h, *_test.h) may include anything. Every file below src/ is read, whatever
# its name, and every folder there must have its place in the order. A header is named in quotes
# or in angle brackets (the compiler finds src/ headers either way); a path through "." or ".."
# and an include by macro cannot be placed, so they are refused too.
# Usage: check_folder_order.sh SRC_ROOT PLACE... (the folders lowest first; folders that share a
# place, and so may not include each other, joined by "|")
set -u
root="$1"
shift
order="$*"

# The place of folder $1 in the order, from 0; -1 for none. Folders of one place are written
# joined by "|" and do not use each other.
rank() {
  n=0
  for place in $order; do
    case "|$place|" in *"|$1|"*) echo "$n"; return ;; esac
    n=$((n + 1))
  done
  echo -1
}

status=0
files=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
while read -r file; do
  [ -n "$file" ] || continue
  case "$file" in
  */*) folder=${file%%/*} ;;
  *)
    echo "$file: a file outside the folders of src/"
    status=1
    continue
    ;;
  esac
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "$file: folder $folder has no place in the folder order ($order)"
    status=1
    continue
  fi
  case "${file##*/}" in *_test.cc | test_*.h | *_test_*.h | *_test.h) continue ;; esac
  found=$(grep -n '^[[:space:]]*#[[:space:]]*include' "$root/$file" |
    sed 's/^\([0-9]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*/\1 /') || true
  [ -n "$found" ] || continue
  while read -r line named; do
    case "$named" in
    \"*) header=${named#\"} header=${header%%\"*} angled=false shown="\"$header\"" ;;
    \<*) header=${named#<} header=${header%%>*} angled=true shown="<$header>" ;;
    *)
      echo "$file:$line: #include $named names no header the order can place"
      status=1
      continue
      ;;
    esac
    case "$header" in */*) target=${header%%/*} ;; *) target= ;; esac
    # A system header in angle brackets is no concern of the order; one of a src/ folder is.
    if $angled && { [ -z "$target" ] || [ ! -d "$root/$target" ]; }; then continue; fi
    case "/$header/" in */./* | */../*) target=.. ;; esac
    theirs=$(rank "$target")
    if [ "$theirs" -lt 0 ]; then
      echo "$file:$line: #include $shown is no header of a folder of src/"
      status=1
    elif [ "$theirs" -gt "$own" ] || { [ "$theirs" -eq "$own" ] && [ "$target" != "$folder" ]; }; then
      echo "$file:$line: #include $shown goes against the folder order ($order)"
      status=1
    fi
  done <<LIST
$found
LIST
done <<FILES
$files
FILES
exit $status

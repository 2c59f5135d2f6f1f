#!/bin/sh
# The folder order check on a small tree: it names each include against the order (in quotes or
# angle brackets, through "..", by macro, between two folders of one place), each include from
# outside src/ and each folder or file with no place in the order, lets tests and test-support
# headers include anything, and passes a tree that keeps the order; a folder between two others
# may include the lower one and not the higher one.
set -u
check="$1"
tree=$(mktemp -d) || exit 1
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/low" "$tree/mid" "$tree/high" "$tree/side"
printf '#pragma once\n#include "low/a.h"\n' >"$tree/mid/m.h"
printf '#pragma once\n' >"$tree/low/a.h"
printf '#pragma once\n#include "low/a.h"\n#include <low/a.h>\n#include "mid/m.h"\n' >"$tree/high/b.h"
printf '#include "high/b.h"\n#include <cstdio>\n#include <sys/types.h>\n' >"$tree/high/b.cc"
printf '#include "high/b.h"\n#include "run_kot.h"\n' >"$tree/low/a_test.cc"
printf '#pragma once\n#include "high/b.h"\n' >"$tree/low/a_test_support.h"
printf '#pragma once\n#include "high/b.h"\n' >"$tree/low/test_a.h"
printf '#pragma once\n#include "low/a.h"\n#include "side/c.h"\n' >"$tree/side/c.h"
sh "$check" "$tree" low mid 'high|side' || { echo "a tree in order was refused"; exit 1; }

printf '#include "low/a.h"\n  #  include "high/b.h"\n#include "run_kot.h"\n' >"$tree/low/a.cc"
printf '#include <high/b.h>\n#include "low/../high/b.h"\n#include KOT_HEADER\n' >"$tree/low/latest.h"
printf '#include "high/b.h"\n' >"$tree/low/a.inc"
mkdir "$tree/extra"
printf '#include "high/b.h"\n' >"$tree/extra/c.cc"
printf '\n' >"$tree/loose.cc"
printf '#include "side/c.h"\n#include "high/b.h"\n' >"$tree/side/c.cc"
printf '#include "mid/m.h"\n#include "low/a.h"\n#include "side/c.h"\n' >"$tree/mid/m.cc"
out=$(sh "$check" "$tree" low mid 'high|side') && { echo "includes against the order passed"; exit 1; }
expected='extra/c.cc: folder extra has no place in the folder order (low mid high|side)
loose.cc: a file outside the folders of src/
low/a.cc:2: #include "high/b.h" goes against the folder order (low mid high|side)
low/a.cc:3: #include "run_kot.h" is no header of a folder of src/
low/a.inc:1: #include "high/b.h" goes against the folder order (low mid high|side)
low/latest.h:1: #include <high/b.h> goes against the folder order (low mid high|side)
low/latest.h:2: #include "low/../high/b.h" is no header of a folder of src/
low/latest.h:3: #include KOT_HEADER names no header the order can place
mid/m.cc:3: #include "side/c.h" goes against the folder order (low mid high|side)
side/c.cc:2: #include "high/b.h" goes against the folder order (low mid high|side)'
[ "$out" = "$expected" ] || { printf 'got:\n%s\nexpected:\n%s\n' "$out" "$expected"; exit 1; }
exit 0

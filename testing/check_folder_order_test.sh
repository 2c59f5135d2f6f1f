#!/bin/sh
# The folder order check on a small tree: it names each include against the order and each
# include from outside src/, lets tests and test-support headers include anything, and passes a
# tree that keeps the order.
set -u
check="$1"
tree=$(mktemp -d) || exit 1
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/low" "$tree/high"
printf '#pragma once\n' >"$tree/low/a.h"
printf '#pragma once\n#include "low/a.h"\n' >"$tree/high/b.h"
printf '#include "high/b.h"\n#include <cstdio>\n' >"$tree/high/b.cc"
printf '#include "high/b.h"\n#include "run_kot.h"\n' >"$tree/low/a_test.cc"
printf '#pragma once\n#include "high/b.h"\n' >"$tree/low/a_test_support.h"
sh "$check" "$tree" low high || { echo "a tree in order was refused"; exit 1; }

printf '#include "low/a.h"\n  #  include "high/b.h"\n#include "run_kot.h"\n' >"$tree/low/a.cc"
out=$(sh "$check" "$tree" low high) && { echo "includes against the order passed"; exit 1; }
expected='low/a.cc:2: #include "high/b.h" goes against the folder order (low high)
low/a.cc:3: #include "run_kot.h" is no header of a folder of src/'
[ "$out" = "$expected" ] || { printf 'got:\n%s\nexpected:\n%s\n' "$out" "$expected"; exit 1; }
exit 0

#!/bin/sh
# An installation into a temporary prefix, plain and under DESTDIR, holds the program and its
# manual page where a system looks for them, its catalogs where it looks for them, and the
# installed program runs.
set -eu
build="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
test -x "$tmp/prefix/bin/kot"
test -f "$tmp/prefix/share/man/man1/kot.1"
test -f "$tmp/prefix/share/locale/en/LC_MESSAGES/kot.mo"
"$tmp/prefix/bin/kot" --help | grep -q -- '--help'
KOT_DRIVES= LC_ALL=en_US.UTF-8 KOT_LOCALEDIR="$tmp/prefix/share/locale" "$tmp/prefix/bin/kot" 2>&1 |
  grep -q 'no CD-ROM drive'
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /opt/kot >/dev/null
test -x "$tmp/stage/opt/kot/bin/kot"
test -f "$tmp/stage/opt/kot/share/man/man1/kot.1"
test -f "$tmp/stage/opt/kot/share/locale/en/LC_MESSAGES/kot.mo"

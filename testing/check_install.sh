#!/bin/sh
# An installation into a temporary prefix, plain and under DESTDIR, holds the program and its
# manual page where a system looks for them, its catalogs and shell completion scripts where
# each looks for them, and the installed program runs.
set -eu
build="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
test -x "$tmp/prefix/bin/kot"
test -f "$tmp/prefix/share/man/man1/kot.1"
test -f "$tmp/prefix/share/locale/en/LC_MESSAGES/kot.mo"
test -f "$tmp/prefix/share/bash-completion/completions/kot"
test -f "$tmp/prefix/share/zsh/site-functions/_kot"
test -f "$tmp/prefix/share/fish/vendor_completions.d/kot.fish"
"$tmp/prefix/bin/kot" --help | grep -q -- '--help'
KOT_DRIVES= LC_ALL=en_US.UTF-8 KOT_LOCALEDIR="$tmp/prefix/share/locale" "$tmp/prefix/bin/kot" 2>&1 |
  grep -q 'no CD-ROM drive'
# The installed bash script completes an option from the installed program's table.
if command -v bash >/dev/null; then
  kot="$tmp/prefix/bin/kot" bash --norc -c '. "$0"; COMP_WORDS=("$kot" --cat); COMP_CWORD=1; _kot
    test "${COMPREPLY[*]}" = --catalog' "$tmp/prefix/share/bash-completion/completions/kot"
fi
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /opt/kot >/dev/null
test -x "$tmp/stage/opt/kot/bin/kot"
test -f "$tmp/stage/opt/kot/share/man/man1/kot.1"
test -f "$tmp/stage/opt/kot/share/locale/en/LC_MESSAGES/kot.mo"
test -f "$tmp/stage/opt/kot/share/bash-completion/completions/kot"

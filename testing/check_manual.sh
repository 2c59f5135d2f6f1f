#!/bin/sh
# The manual page renders without a single warning: groff's warnings all on, output thrown away.
set -u
page="$1"
command -v groff >/dev/null || { echo "groff is needed to check $page" >&2; exit 1; }
warnings=$(groff -ww -z -man "$page" 2>&1) || { echo "$warnings" >&2; exit 1; }
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
# man itself (its preprocessors and the terminal device) as a user would read it.
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
fi
exit 0

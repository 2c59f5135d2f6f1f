#!/bin/sh
# The catalog (a .po file) against the marked messages of the program (the .pot the build
# extracts): every marked message has a translation, and the catalog holds no message that is
# no longer marked.
set -eu
catalog="$1"
marked="$2"
status=0
if ! msgcmp "$catalog" "$marked"; then
  echo "$catalog: the marked messages above have no translation (make update-po, then translate them)" >&2
  status=1
fi
if ! msgcmp --use-untranslated "$marked" "$catalog"; then
  echo "$catalog: the messages above are no longer marked in the program (make update-po)" >&2
  status=1
fi
exit $status

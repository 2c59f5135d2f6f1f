#!/bin/sh
# Writes the marked messages of the given sources (paths relative to SOURCE_ROOT) to OUTPUT, a
# .pot file. The messages spell their Japanese in Shift-JIS escapes, which the message tools read
# as code page 932; the comments are UTF-8, so the sources are read without their non-ASCII bytes.
#   po/extract_messages.sh SOURCE_ROOT OUTPUT FILE...
set -eu
root="$1"
output="$2"
shift 2
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for file in "$@"; do
  mkdir -p "$copy/$(dirname "$file")"
  LC_ALL=C tr -d '\200-\377' <"$root/$file" >"$copy/$file"
done
cd "$copy"
xgettext --from-code=CP932 --language=C++ --keyword=_ --keyword=N_ --keyword=message_text_unchecked --keyword=P_:1,1 \
  --add-comments=TRANSLATORS: --add-location=file --package-name=kot --force-po -o "$output" "$@"

#!/usr/bin/env bash
# The page is one file that names no other: at most 256 KiB, every script and
# style inline, no network address and no reference to another file.
set -u
page=$1
. "$(dirname "$0")/lib/need.sh"
if [ ! -f "$page" ]; then
  need emcmake emscripten
  echo "SKIPPED: $page is missing (make web)"
  exit 77
fi
failed=0
fail() { echo "$*"; failed=1; }
size=$(wc -c <"$page")
[ "$size" -le 262144 ] || fail "the page has $size bytes, more than 262,144 (256 KiB)"
if grep -q -i -E '(https?|wss?|ftp)://' "$page"; then fail "a network address: $(grep -o -i -E '(https?|wss?|ftp)://[^"]{0,40}' "$page" | head -3)"; fi
if grep -q -i -E '<(script|img|iframe|link|embed|object|source|base)[^>]*(src|href|data)=' "$page"; then
  fail "a reference to another file: $(grep -o -i -E '<[a-z]+[^>]*(src|href|data)=[^>]*>' "$page" | head -3)"
fi
grep -q '<html lang="es">' "$page" || fail 'no <html lang="es">'
[ "$failed" -eq 0 ] && echo "one file of $size bytes, nothing outside it"
exit "$failed"

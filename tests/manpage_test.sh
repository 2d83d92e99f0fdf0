#!/usr/bin/env bash
# The manual page is clean for groff (with tbl, as man runs it): no warning
# of any kind; and read with man at 80 columns, no warning and no line
# wider than that.
# Usage: manpage_test.sh PAGE
set -u
. "$(dirname "$0")/lib/need.sh"
need groff groff-base
need man man-db
warnings=$(groff -t -man -ww -z "$1" 2>&1) || { echo "groff failed on $1:"; echo "$warnings"; exit 1; }
[ -z "$warnings" ] || { echo "groff warns on $1:"; echo "$warnings"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$1" >"$work/page" 2>"$work/warnings" || { echo "man failed on $1"; exit 1; }
[ -s "$work/warnings" ] && { echo "man warns at 80 columns:"; cat "$work/warnings"; exit 1; }
export LC_ALL=C.UTF-8
wide=0
while IFS= read -r line; do
  [ "${#line}" -gt 80 ] && { echo "wider than 80 columns: $line"; wide=1; }
done <"$work/page"
exit "$wide"

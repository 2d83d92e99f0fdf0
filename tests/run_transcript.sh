#!/usr/bin/env bash
# Runs the program on NAME.in and compares every byte it writes with NAME.out;
# the session must also end with exit status 0. Prints a diff on failure.
# NAME.args, when it exists, holds the program's arguments, one a line.
set -u
program=$1
base=$2
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT

arguments=()
[ -f "$base.args" ] && mapfile -t arguments <"$base.args"
"$program" "${arguments[@]}" <"$base.in" >"$actual"
status=$?
failed=0
if [ "$status" -ne 0 ]; then
  echo "exit status $status, expected 0"
  failed=1
fi
if ! cmp -s "$base.out" "$actual"; then
  echo "output differs from $base.out (form feeds shown as <FF>, a missing final newline as <EOF>):"
  diff -u --label expected --label actual \
    <(sed 's/\f/<FF>/g' "$base.out"; echo '<EOF>') <(sed 's/\f/<FF>/g' "$actual"; echo '<EOF>')
  failed=1
fi
exit "$failed"

#!/usr/bin/env bash
# Runs `--tabla FORMULA NAME.csv` (with the options of NAME.args, if any)
# in the fixture's folder and compares every
# byte written with NAME.out, what standard error says with NAME.err
# (nothing when there is no such file), and the exit status with STATUS;
# then the same with the CSV on standard input, where the messages name
# "entrada" in place of the file. Prints a diff on failure.
set -u
program=$(realpath "$1")
formula=$2
status=$3
base=$4
name=$(basename "$base")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
: >"$work/no_errors"

check() {
  local how=$1 got=$2 expected_err=$3
  if [ "$got" -ne "$status" ]; then
    echo "$how: exit status $got, expected $status"
    failed=1
  fi
  if ! cmp -s "$base.out" "$work/out"; then
    echo "$how: output differs from $base.out (CR shown as <CR>):"
    diff -u --label expected --label actual <(sed 's/\r/<CR>/g' "$base.out") <(sed 's/\r/<CR>/g' "$work/out")
    failed=1
  fi
  if ! cmp -s "$expected_err" "$work/err"; then
    echo "$how: standard error differs from $expected_err:"
    diff -u --label expected --label actual "$expected_err" "$work/err"
    failed=1
  fi
}

expected_err=$work/no_errors
from_input=$work/no_errors
if [ -f "$base.err" ]; then
  expected_err=$base.err
  from_input=$work/input.err
  sed "s/^autocorreccion: $name.csv\([,:]\)/autocorreccion: entrada\1/" "$base.err" >"$from_input"
fi
# NAME.args, when there is one, adds its options, one a line (--corregir).
options=()
[ -f "$base.args" ] && mapfile -t options <"$base.args"
(cd "$(dirname "$base")" && "$program" --tabla "$formula" "${options[@]}" "$name.csv") >"$work/out" 2>"$work/err"
check "file" $? "$expected_err"
"$program" --tabla "$formula" "${options[@]}" <"$base.csv" >"$work/out" 2>"$work/err"
check "standard input" $? "$from_input"
exit "$failed"

#!/usr/bin/env bash
# Runs `--ejercicios FORMULA --alumnos LIST` (LIST is NAME.txt or NAME.csv,
# with the options of NAME.args, if any) in the fixture's folder and
# compares every byte written with NAME.out, what standard error says with
# NAME.err (nothing when there is no such file), and the exit status with
# STATUS; then the same with the list on standard input (--alumnos -),
# where the messages name "entrada" in place of the file. Prints a diff on
# failure.
set -u
program=$(realpath "$1")
formula=$2
status=$3
base=$4
list=$base.txt
[ -f "$list" ] || list=$base.csv
list_name=$(basename "$list")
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
    echo "$how: output differs from $base.out:"
    diff -u --label expected --label actual "$base.out" "$work/out"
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
  sed "s/^autocorreccion: $list_name\([,:]\)/autocorreccion: entrada\1/" "$base.err" >"$from_input"
fi
options=()
[ -f "$base.args" ] && mapfile -t options <"$base.args"
(cd "$(dirname "$base")" && "$program" --ejercicios "$formula" --alumnos "$list_name" "${options[@]}") >"$work/out" 2>"$work/err"
check "file" $? "$expected_err"
"$program" --ejercicios "$formula" "${options[@]}" --alumnos - <"$list" >"$work/out" 2>"$work/err"
check "standard input" $? "$from_input"
exit "$failed"

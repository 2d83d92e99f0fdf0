#!/usr/bin/env bash
# Runs `--tabla FORMULA NAME.csv` and compares every byte written with
# NAME.out, what standard error says with NAME.err (nothing when there is no
# such file), and the exit status with STATUS; then the same with the CSV on
# standard input. Prints a diff on failure.
set -u
program=$1
formula=$2
status=$3
base=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
expected_err=/dev/null
[ -f "$base.err" ] && expected_err=$base.err

check() {
  local how=$1 got=$2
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

"$program" --tabla "$formula" "$base.csv" >"$work/out" 2>"$work/err"
check "file" $?
"$program" --tabla "$formula" <"$base.csv" >"$work/out" 2>"$work/err"
check "standard input" $?
exit "$failed"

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
. "$(dirname "$0")/lib/fixture_check.sh"
# NAME.args, when there is one, adds its options, one a line (--corregir).
fixture_start "$name.csv"
(cd "$(dirname "$base")" && "$program" --tabla "$formula" "${options[@]}" "$name.csv") >"$work/out" 2>"$work/err"
check "file" $? "$expected_err"
"$program" --tabla "$formula" "${options[@]}" <"$base.csv" >"$work/out" 2>"$work/err"
check "standard input" $? "$from_input"
exit "$failed"

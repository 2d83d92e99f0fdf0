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
. "$(dirname "$0")/lib/fixture_check.sh"
fixture_start "$list_name"
(cd "$(dirname "$base")" && "$program" --ejercicios "$formula" --alumnos "$list_name" "${options[@]}") >"$work/out" 2>"$work/err"
check "file" $? "$expected_err"
"$program" --ejercicios "$formula" "${options[@]}" --alumnos - <"$list" >"$work/out" 2>"$work/err"
check "standard input" $? "$from_input"
exit "$failed"

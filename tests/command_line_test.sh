#!/usr/bin/env bash
# The real program's command line: --help and --version on standard output
# with status 0, a usage error on standard error with status 2; none of
# them starts the dialogue or reads standard input.
# Usage: command_line_test.sh PROGRAM VERSION
set -u
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# Runs the program with the given arguments on an input that would answer the
# dialogue; expects STATUS, and standard output and error as given.
check() {
  local status=$1 out=$2 err=$3
  shift 3
  printf '12\n10 1000 1000 1000\n2\n2\n' | "$program" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$*: exit status $got, expected $status"
  [ "$(cat "$work/out")" = "$out" ] || fail "$*: standard output [$(cat "$work/out")], expected [$out]"
  [ "$(cat "$work/err")" = "$err" ] || fail "$*: standard error [$(cat "$work/err")], expected [$err]"
}

help=$("$program" --help)
for option in "-p, --prefijos" "    --tabla N" "    --cabecera N" "-V, --version" "-h, --help"; do
  grep -qF -- "  $option " <<<"$help" || fail "--help does not list $option"
done
grep -q '^Uso: autocorreccion ' <<<"$help" || fail "--help has no usage line"
check 0 "$help" "" -h
check 0 "autocorreccion $version" "" --version
check 0 "autocorreccion $version" "" -V
try="Pruebe 'autocorreccion --help'."
check 2 "" "autocorreccion: opción desconocida: '--tabal'"$'\n'"$try" --tabal
check 2 "" "autocorreccion: argumento no esperado: 'datos.txt'"$'\n'"$try" -p datos.txt
[ "$failed" -eq 0 ] && echo "command line as expected"
exit "$failed"

#!/usr/bin/env bash
# The command line of the class's exercises: a list that cannot be read, or
# that says two things, writes nothing (status 2); the sheet written goes
# straight into --tabla N --corregir; a thousand students in under a second;
# a write failure reported as the dialogue reports it.
# Usage: exercise_command_test.sh PROGRAM [MOST_SECONDS]
set -u
program=$(realpath "$1")
most_seconds=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# expect STATUS STDOUT STDERR -- ARGS...: the run's status and both outputs.
expect() {
  local status=$1 out=$2 err=$3
  shift 4
  (cd "$work" && "$program" "$@") </dev/null >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$*: exit status $got, expected $status"
  [ "$(cat "$work/out")" = "$out" ] || fail "$*: standard output '$(cat "$work/out")', expected '$out'"
  [ "$(cat "$work/err")" = "$err" ] || fail "$*: standard error '$(cat "$work/err")', expected '$err'"
}

expect 2 "" "autocorreccion: no se puede abrir nada.txt: no existe el archivo o el directorio" \
  -- --ejercicios 12 --alumnos nada.txt
mkdir "$work/carpeta"
expect 2 "" "autocorreccion: no se puede abrir carpeta: es un directorio" -- --ejercicios 12 --alumnos carpeta
printf '\n \n' >"$work/vacia.txt"
expect 2 "" "autocorreccion: vacia.txt: la lista no tiene alumnos" -- --ejercicios 12 --alumnos vacia.txt
printf 'Ana\nBeto\nAna\n' >"$work/dos.txt"
expect 2 "" "autocorreccion: dos.txt: 'Ana' está en las líneas 1 y 3 (una columna id distingue a dos alumnos del mismo nombre)" \
  -- --ejercicios 12 --alumnos dos.txt
printf 'alumno;B;Intento;grupo\nAna;1;2;A\n' >"$work/columnas.csv"
expect 2 "" "$(printf "autocorreccion: columnas.csv: la columna 'B' de la lista es una de la planilla de la fórmula 36\nautocorreccion: columnas.csv: la columna 'Intento' de la lista es una de la planilla de la fórmula 36")" \
  -- --ejercicios 36 --alumnos columnas.csv

# The sheet, with no figure filled in yet, answered and marked by --tabla
# -c without a word: every row, each with its figures and no mark.
printf 'Pérez, Ana\nBeto Gómez\nCarla Núñez\nDaniel Ortiz\nEva Quiroga\n' >"$work/clase.txt"
for formula in 9 12 36 49 71 108; do
  "$program" --ejercicios "$formula" --alumnos "$work/clase.txt" >"$work/clase.csv" 2>"$work/err" ||
    fail "--ejercicios $formula: $(cat "$work/err")"
  "$program" --tabla "$formula" -c "$work/clase.csv" >"$work/notas.csv" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "--tabla $formula -c on its class sheet: status $status, $(cat "$work/err")"
  [ "$(wc -l <"$work/notas.csv")" -eq 6 ] || fail "--tabla $formula -c: $(wc -l <"$work/notas.csv") lines"
  grep -q ';;0;0;0;;' "$work/notas.csv" || fail "--tabla $formula -c: no row without marks"
done

# A thousand students.
for i in $(seq 1000); do echo "Alumno número $i"; done >"$work/mil.txt"
start=$(date +%s%N)
"$program" --ejercicios 49 --alumnos "$work/mil.txt" >"$work/mil.csv" || fail "a thousand students: status $?"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$(wc -l <"$work/mil.csv")" -eq 1001 ] || fail "a thousand students: $(wc -l <"$work/mil.csv") lines"
[ "$elapsed" -lt $((most_seconds * 1000)) ] || fail "a thousand students: $elapsed ms"

# A full disk: status 1 and the dialogue's message.
"$program" --ejercicios 12 --alumnos "$work/clase.txt" >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "full disk: exit status $status, expected 1"
grep -q '^autocorreccion: no se puede escribir la salida: ' "$work/err" || fail "full disk: $(cat "$work/err")"

[ "$failed" -eq 0 ] && echo "exercises' command line checked"
exit "$failed"

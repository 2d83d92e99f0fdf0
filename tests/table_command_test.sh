#!/usr/bin/env bash
# The command line of the answer tables: --cabecera N, --tabla N [ARCHIVO]
# from a file, from "-" and from standard input, cells with SI prefixes
# under -p; status 2 with a message and nothing written for a command line
# or a file that cannot be used; a write failure reported as the dialogue
# reports it.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# expect STATUS STDOUT STDERR -- ARGS...: the run's status and both outputs.
expect() {
  local status=$1 out=$2 err=$3
  shift 4
  "$program" "$@" <"$work/input" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$*: exit status $got, expected $status"
  [ "$(cat "$work/out")" = "$out" ] || fail "$*: standard output '$(cat "$work/out")', expected '$out'"
  [ "$(cat "$work/err")" = "$err" ] || fail "$*: standard error '$(cat "$work/err")', expected '$err'"
}

printf 'alumno,V,R1,R2,R3\nana,10,1000,1000,1000\n' >"$work/input"
cp "$work/input" "$work/clase.csv"
row='ana,10,1000,1000,1000,5.000000,0.005000,0.025000,0.025000,500.000000,3.333333,0.006667,0.003333,0.003333,0.044444,0.011111,0.011111'
header='alumno,V,R1,R2,R3,VAB (V),IT (A),PR1 (W),PR2 (W),RP (ohms),VAB2 (V),I1M (A),I2M (A),I3M (A),PR1M (W),PR2M (W),PR3M (W)'
table=$(printf '%s\n%s' "$header" "$row")

expect 0 "$table" "" -- --tabla 12 "$work/clase.csv"
expect 0 "$table" "" -- --tabla 12
expect 0 "$table" "" -- --tabla 12 -
expect 0 "$table" "" -- --tabla=12 -
expect 0 "$table" "" -- "$work/clase.csv" --tabla 12

expect 0 "alumno,RA,RB,C" "" -- --cabecera 9
expect 0 "alumno,V,R1,R2,R3" "" -- --cabecera 12
expect 0 "alumno,VBB,VEE,VCC,RB,RE,RC,B,analisis,VCES,RL" "" -- --cabecera 36
expect 0 "alumno,Vo,Vi,VCC,VEE,R1,R2,RE1,RC1,B1,R3,R4,RC2,RE2,D,B2,RL" "" -- --cabecera 49
expect 0 "alumno,RE,RB2,V,RB1,RAJ,B1,B2,VLED,RC2" "" -- --cabecera 71
expect 0 "alumno,TJmax,TA,RJA,K,P,RJC,RCD" "" -- --cabecera 108

# Usage errors: one line naming the fault, then the line pointing to --help.
try=$'\n'"Pruebe 'autocorreccion --help'."
formulas='(las fórmulas son 9, 12, 36, 71, 108 y 49)'
expect 2 "" "autocorreccion: la opción '--tabla' no conoce la fórmula '13' $formulas$try" -- --tabla 13
expect 2 "" "autocorreccion: la opción '--tabla' no conoce la fórmula '0' $formulas$try" -- --tabla 0
expect 2 "" "autocorreccion: la opción '--cabecera' no conoce la fórmula '12x' $formulas$try" -- --cabecera 12x
expect 2 "" "autocorreccion: la opción '--tabla' no conoce la fórmula '' $formulas$try" -- --tabla ''
expect 2 "" "autocorreccion: la opción '--tabla' necesita un argumento$try" -- --tabla
expect 2 "" "autocorreccion: la opción '--cabecera' necesita un argumento$try" -- --cabecera
only="autocorreccion: solo se admite una de '--tabla' y '--cabecera', una vez$try"
expect 2 "" "$only" -- --tabla 12 --cabecera 12
expect 2 "" "$only" -- --tabla 12 --tabla 9
expect 2 "" "autocorreccion: argumento no esperado: 'b.csv'$try" -- --tabla 12 a.csv b.csv
expect 2 "" "autocorreccion: argumento no esperado: 'a.csv'$try" -- --cabecera 12 a.csv
expect 2 "" "autocorreccion: opción desconocida: '--tablas'$try" -- --tablas 12 --tabla 12
expect 2 "" "autocorreccion: opción desconocida: '-x'$try" -- --tabla 12 -xy

# A table that cannot start: status 2, nothing written.
expect 2 "" "autocorreccion: no se puede abrir $work/nada.csv: no existe el archivo o el directorio" -- --tabla 12 "$work/nada.csv"
expect 2 "" "autocorreccion: no se puede abrir $work: es un directorio" -- --tabla 12 "$work"
printf 'alumno,V,R1\n' >"$work/short.csv"
expect 2 "" "$(printf 'autocorreccion: falta la columna R2\nautocorreccion: falta la columna R3')" -- --tabla 12 "$work/short.csv"

# A full disk: status 1 and the dialogue's message.
"$program" --tabla 12 "$work/clase.csv" >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "full disk: exit status $status, expected 1"
grep -q '^autocorreccion: no se puede escribir la salida: ' "$work/err" || fail "full disk: $(cat "$work/err")"

# Under -p the cells are read with SI prefixes, as the dialogue's values.
printf 'alumno,V,R1,R2,R3\nana,10,1k,1000,1k0\n' >"$work/input"
prefixed=$(printf '%s\n%s' "$header" "${row/ana,10,1000,1000,1000/ana,10,1k,1000,1k0}")
expect 0 "$prefixed" "" -- -p --tabla 12
expect 0 "$prefixed" "" -- --tabla 12 --prefijos -
expect 1 "$(printf '%s\n%s' "$header" 'ana,10,1k,1000,1k0,,,,,,,,,,,,')" \
  "$(printf "linea 2, columna R1: '1k' no es un numero\nlinea 2, columna R3: '1k0' no es un numero")" -- --tabla 12

[ "$failed" -eq 0 ] && echo "table command line checked"
exit "$failed"

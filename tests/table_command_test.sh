#!/usr/bin/env bash
# The command line of the answer tables: --cabecera N [--separador S],
# --ejercicios N --alumnos LIST (and its sheet into --tabla -c),
# --tabla N [ARCHIVO] from a file, from "-" and from standard input, cells
# with SI prefixes under -p; status 2 with a message and nothing written for
# a command line or a file that cannot be used; a write failure reported as
# the dialogue reports it.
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
row='ana,10,1000,1000,1000,5.000000,0.005000,5.000000,5000.000000,0.025000,25.000000,25000.000000,0.025000,25.000000,25000.000000,500.000000,3.333333,3333.333252,3333333.250000,0.006667,6.666667,6666.666992,0.003333,3.333333,3333.333252,0.003333,3.333333,3333.333252,0.044444,44.444447,44444.445312,0.011111,11.111111,11111.110352,0.011111,11.111111,11111.110352'
header='alumno,V,R1,R2,R3,VAB (V),IT (A),IT (mA),IT (uA),PR1 (W),PR1 (mW),PR1 (uW),PR2 (W),PR2 (mW),PR2 (uW),RP (ohms),VAB2 (V),VAB2 (mV),VAB2 (uV),I1M (A),I1M (mA),I1M (uA),I2M (A),I2M (mA),I2M (uA),I3M (A),I3M (mA),I3M (uA),PR1M (W),PR1M (mW),PR1M (uW),PR2M (W),PR2M (mW),PR2M (uW),PR3M (W),PR3M (mW),PR3M (uW)'
table=$(printf '%s\n%s' "$header" "$row")

expect 0 "$table" "" -- --tabla 12 "$work/clase.csv"
expect 0 "$table" "" -- --tabla 12
expect 0 "$table" "" -- --tabla 12 -
expect 0 "$table" "" -- --tabla=12 -
expect 0 "$table" "" -- "$work/clase.csv" --tabla 12

# The header of each formula, with its units, after a UTF-8 byte-order
# mark; ';' unless --separador says otherwise.
bom=$'\xEF\xBB\xBF'
expect 0 "${bom}alumno;RA (ohms);RB (ohms);C (F)" "" -- --cabecera 9
expect 0 "${bom}alumno;V (V);R1 (ohms);R2 (ohms);R3 (ohms)" "" -- --cabecera 12
expect 0 "${bom}alumno;VBB (V);VEE (V);VCC (V);RB (ohms);RE (ohms);RC (ohms);B;analisis;VCES (V);RL (ohms)" "" -- --cabecera 36
expect 0 "${bom}alumno;Vo (V);Vi (V);VCC (V);VEE (V);R1 (ohms);R2 (ohms);RE1 (ohms);RC1 (ohms);B1;R3 (ohms);R4 (ohms);RC2 (ohms);RE2 (ohms);D;B2;RL (ohms)" "" -- --cabecera 49
expect 0 "${bom}alumno;RE (ohms);RB2 (ohms);V (V);RB1 (ohms);RAJ (ohms);B1;B2;VLED (V);RC2 (ohms)" "" -- --cabecera 71
expect 0 "${bom}alumno;TJmax (C);TA (C);RJA (C/W);K;P (W);RJC (C/W);RCD (C/W)" "" -- --cabecera 108
expect 0 "${bom}alumno,RA (ohms),RB (ohms),C (F)" "" -- --cabecera 9 --separador ,
expect 0 "${bom}alumno"$'\t'"RA (ohms)"$'\t'"RB (ohms)"$'\t'"C (F)" "" -- --separador tab --cabecera 9
expect 0 "${bom}alumno;RA (ohms);RB (ohms);C (F)" "" -- --cabecera=9 --separador=';'
# The header written is the one the table reads.
"$program" --cabecera 12 >"$work/template.csv"
printf 'ana;10;1000;1000;1000\n' >>"$work/template.csv"
"$program" --tabla 12 "$work/template.csv" >"$work/out" 2>"$work/err" || fail "--cabecera then --tabla: $(cat "$work/err")"
[ "$(tail -1 "$work/out" | cut -d';' -f1-7)" = "ana;10;1000;1000;1000;5,000000;0,005000" ] ||
  fail "--cabecera then --tabla: $(tail -1 "$work/out")"

# Usage errors: one line naming the fault, then the line pointing to --help.
# The formulas they name are the directory's, in its order; 13 is a number
# none of them has.
try=$'\n'"Pruebe 'autocorreccion --help'."
listed=$(printf '0\n2\n' | "$program" | sed -n 's/^ F\([0-9]*\) ->.*/\1/p' | paste -sd' ')
[ -n "$listed" ] || fail "the directory lists no formula"
case " $listed " in *" 13 "*) fail "13 is a formula now: these usage errors need a number without one" ;; esac
formulas="(las fórmulas son $(sed 's/ /, /g; s/\(.*\), /\1 y /' <<<"$listed"))"
expect 2 "" "autocorreccion: la opción '--tabla' no conoce la fórmula '13' $formulas$try" -- --tabla 13
expect 2 "" "autocorreccion: la opción '--tabla' no conoce la fórmula '0' $formulas$try" -- --tabla 0
expect 2 "" "autocorreccion: la opción '--cabecera' no conoce la fórmula '12x' $formulas$try" -- --cabecera 12x
expect 2 "" "autocorreccion: la opción '--tabla' no conoce la fórmula '' $formulas$try" -- --tabla ''
expect 2 "" "autocorreccion: la opción '--tabla' necesita un argumento$try" -- --tabla
expect 2 "" "autocorreccion: la opción '--cabecera' necesita un argumento$try" -- --cabecera
only="autocorreccion: solo se admite una de '--tabla', '--cabecera' y '--ejercicios', una vez$try"
expect 2 "" "$only" -- --tabla 12 --cabecera 12
expect 2 "" "$only" -- --tabla 12 --tabla 9
expect 2 "" "autocorreccion: argumento no esperado: 'b.csv'$try" -- --tabla 12 a.csv b.csv
expect 2 "" "autocorreccion: argumento no esperado: 'a.csv'$try" -- --cabecera 12 a.csv
expect 2 "" "autocorreccion: opción desconocida: '--tablas'$try" -- --tablas 12 --tabla 12
expect 2 "" "autocorreccion: opción desconocida: '-x'$try" -- --tabla 12 -xy
expect 2 "" "autocorreccion: la opción '--separador' no conoce el separador '|' (los separadores son ';', ',' y tab)$try" \
  -- --cabecera 12 --separador '|'
expect 2 "" "autocorreccion: la opción '--separador' solo vale con '--cabecera' y '--ejercicios'$try" -- --tabla 12 --separador ';'
expect 2 "" "autocorreccion: la opción '--separador' solo vale con '--cabecera' y '--ejercicios'$try" -- --separador ';'

# A table that cannot start: status 2, nothing written.
expect 2 "" "autocorreccion: no se puede abrir $work/nada.csv: no existe el archivo o el directorio" -- --tabla 12 "$work/nada.csv"
expect 2 "" "autocorreccion: no se puede abrir $work: es un directorio" -- --tabla 12 "$work"
printf 'alumno,V,R1\n' >"$work/short.csv"
expect 2 "" "$(printf 'autocorreccion: %s: falta la columna R2\nautocorreccion: %s: falta la columna R3' "$work/short.csv" "$work/short.csv")" \
  -- --tabla 12 "$work/short.csv"
: >"$work/empty.csv"
expect 2 "" "autocorreccion: $work/empty.csv: la planilla está vacía" -- --tabla 12 "$work/empty.csv"
"$program" --tabla 12 <"$work" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "a folder on standard input: exit status $status, expected 1"
[ "$(cat "$work/err")" = "autocorreccion: entrada: no se puede leer: es un directorio" ] ||
  fail "a folder on standard input: $(cat "$work/err")"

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
expect 1 "$(printf '%s\n%s' "$header" 'ana,10,1k,1000,1k0,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,')" \
  "$(printf "autocorreccion: entrada, línea 2, columna R1: '1k' no es un número (con -p se lee 1000)\nautocorreccion: entrada, línea 2, columna R3: '1k0' no es un número (con -p se lee 1000)")" -- --tabla 12

# --corregir: the students' figures marked after the input's columns, and
# --resumen's file of the class's marks per figure.
printf 'alumno,V,R1,R2,R3,VAB,IT (mA)\nana,10,1000,1000,1000,5,5\nbeto,10,1000,1000,1000,5,0.005\n' >"$work/input"
figures=${row#ana,10,1000,1000,1000,}
marks_header='alumno,V,R1,R2,R3,VAB,IT (mA) hoja,VAB nota,VAB motivo,IT nota,IT motivo,bien,arrastrado,mal,primer error'
corrected=$(printf '%s\n%s\n%s' "$marks_header,${header#alumno,V,R1,R2,R3,}" "ana,10,1000,1000,1000,5,5,bien,,bien,,2,0,0,,$figures" \
  "beto,10,1000,1000,1000,5,0.005,bien,,mal,\"escala: en A, no en mA\",1,0,1,IT,$figures")
expect 0 "$corrected" "" -- --tabla 12 --corregir
expect 0 "$corrected" "" -- -c --tabla 12 --resumen "$work/resumen.csv" --tolerancia 2
[ "$(cat "$work/resumen.csv")" = "$(printf 'figura,bien,arrastrado,mal,motivo más común,en blanco,no es un número,sin valor,primer error\nVAB,2,0,0,,0,0,0,0\nIT,1,0,1,"escala: en A, no en mA",0,0,0,1')" ] ||
  fail "--resumen: $(cat "$work/resumen.csv")"
expect 2 "" "autocorreccion: no se puede escribir $work: es un directorio" -- -c --tabla 12 --resumen "$work"

# --resumen never destroys a file: it may not name the sheet read (given,
# on standard input, or through a link) nor standard output's file, and is
# refused then with nothing touched; a sheet that cannot be read, or
# answered, leaves an existing summary as it was; a summary is written
# beside its path and takes its place once complete, leaving nothing else.
cp "$work/input" "$work/hojas.csv"
cp "$work/hojas.csv" "$work/hojas.kept"
ln -s "$work/hojas.csv" "$work/enlace.csv"
refused="autocorreccion: la opción '--resumen' no puede escribir en"
expect 2 "" "$refused $work/hojas.csv: es la planilla que se lee" -- -c --tabla 12 --resumen "$work/hojas.csv" "$work/hojas.csv"
expect 2 "" "$refused $work/enlace.csv: es la planilla que se lee" -- -c --tabla 12 --resumen "$work/enlace.csv" "$work/hojas.csv"
"$program" -c --tabla 12 --resumen "$work/hojas.csv" <"$work/hojas.csv" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] && [ "$(cat "$work/err")" = "$refused $work/hojas.csv: es la planilla que se lee" ] ||
  fail "--resumen over standard input's sheet: status $status, $(cat "$work/err")"
expect 2 "" "$refused $work/out: es la salida estándar" -- -c --tabla 12 --resumen "$work/out" "$work/hojas.csv"
cmp -s "$work/hojas.csv" "$work/hojas.kept" || fail "--resumen touched the sheet it reads"
printf 'figura,bien\n' >"$work/viejo.csv"
expect 2 "" "autocorreccion: no se puede abrir $work/hoja.csv: no existe el archivo o el directorio" \
  -- -c --tabla 12 --resumen "$work/viejo.csv" "$work/hoja.csv"
expect 2 "" "autocorreccion: $work/short.csv: falta la columna R2"$'\n'"autocorreccion: $work/short.csv: falta la columna R3" \
  -- -c --tabla 12 --resumen "$work/viejo.csv" "$work/short.csv"
[ "$(cat "$work/viejo.csv")" = "figura,bien" ] || fail "a table not answered touched the summary: $(cat "$work/viejo.csv")"
chmod 640 "$work/viejo.csv"
expect 0 "$corrected" "" -- -c --tabla 12 --resumen "$work/viejo.csv" "$work/hojas.csv"
[ "$(head -1 "$work/viejo.csv")" = "figura,bien,arrastrado,mal,motivo más común,en blanco,no es un número,sin valor,primer error" ] || fail "the summary not replaced: $(cat "$work/viejo.csv")"
[ "$(stat -c %a "$work/viejo.csv")" = 640 ] || fail "the summary lost its permissions: $(stat -c %a "$work/viejo.csv")"
leftover=$(find "$work" -name '.*' -newer "$work/hojas.kept")
[ -z "$leftover" ] || fail "files left beside the summary: $leftover"
# A summary that cannot be written is told as the summary's; the answer is
# written in full.
if [ -w /dev/full ]; then
  expect 1 "$corrected" "autocorreccion: no se puede escribir /dev/full: no queda espacio en el dispositivo" \
    -- -c --tabla 12 --resumen /dev/full "$work/hojas.csv"
fi
expect 0 "${bom}alumno;V (V);R1 (ohms);R2 (ohms);R3 (ohms);VAB (V);IT (A);PR1 (W);PR2 (W);RP (ohms);VAB2 (V);I1M (A);I2M (A);I3M (A);PR1M (W);PR2M (W);PR3M (W)" "" -- --cabecera 12 -c

# --ejercicios: a list that cannot be read, or that says two things, writes
# nothing (status 2).
expect 2 "" "autocorreccion: no se puede abrir $work/nada.txt: no existe el archivo o el directorio" \
  -- --ejercicios 12 --alumnos "$work/nada.txt"
expect 2 "" "autocorreccion: no se puede abrir $work: es un directorio" -- --ejercicios 12 --alumnos "$work"
printf '\n \n' >"$work/vacia.txt"
expect 2 "" "autocorreccion: $work/vacia.txt: la lista no tiene alumnos" -- --ejercicios 12 --alumnos "$work/vacia.txt"
printf 'Ana\nBeto\nAna\n' >"$work/input"
expect 2 "" "autocorreccion: entrada: 'Ana' está en las líneas 1 y 3 (una columna id distingue a dos alumnos del mismo nombre)" \
  -- --ejercicios 12 --alumnos -
printf 'alumno;B;Intento;grupo\nAna;1;2;A\n' >"$work/input"
expect 2 "" "$(printf "autocorreccion: entrada: la columna 'B' de la lista es una de la planilla de la fórmula 36\nautocorreccion: entrada: la columna 'Intento' de la lista es una de la planilla de la fórmula 36")" \
  -- --ejercicios 36 --alumnos -

# The class sheet, with no figure filled in yet, answered and marked by
# --tabla -c without a word: every row, each with its figures and no mark;
# for every formula of the directory.
printf 'Pérez, Ana\nBeto Gómez\nCarla Núñez\nDaniel Ortiz\nEva Quiroga\n' >"$work/clase.txt"
for formula in $listed; do
  "$program" --ejercicios "$formula" --alumnos "$work/clase.txt" >"$work/clase.csv" 2>"$work/err" ||
    fail "--ejercicios $formula: $(cat "$work/err")"
  "$program" --tabla "$formula" -c "$work/clase.csv" >"$work/notas.csv" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "--tabla $formula -c on its class sheet: status $status, $(cat "$work/err")"
  [ "$(wc -l <"$work/notas.csv")" -eq 6 ] || fail "--tabla $formula -c: $(wc -l <"$work/notas.csv") lines"
  grep -q ';;0;0;0;;' "$work/notas.csv" || fail "--tabla $formula -c: no row without marks"
done

# A thousand students in under a second (three on Node, which starts
# slower).
most_ms=1000
[[ "$program" == *.js ]] && most_ms=3000
for i in $(seq 1000); do echo "Alumno número $i"; done >"$work/mil.txt"
start=$(date +%s%N)
"$program" --ejercicios 49 --alumnos "$work/mil.txt" >"$work/mil.csv" || fail "a thousand students: status $?"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$(wc -l <"$work/mil.csv")" -eq 1001 ] || fail "a thousand students: $(wc -l <"$work/mil.csv") lines"
[ "$elapsed" -lt "$most_ms" ] || fail "a thousand students: $elapsed ms"
"$program" --ejercicios 12 --alumnos "$work/clase.txt" >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "--ejercicios on a full disk: exit status $status, expected 1"
grep -q '^autocorreccion: no se puede escribir la salida: ' "$work/err" || fail "--ejercicios on a full disk: $(cat "$work/err")"

[ "$failed" -eq 0 ] && echo "table command line checked"
exit "$failed"

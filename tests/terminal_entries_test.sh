#!/usr/bin/env bash
# Entries a prompt cannot take whole, at a real terminal (tmux, 80x25) where
# lines are edited: a notice that quotes the entry and says why, the same
# prompt again, nothing of that line taken, the line in the history; at
# answer prompts too. Under -p the schematic forms are read whole. At a
# terminal without line editing, tests/terminal_plain_test.sh.
# Usage: terminal_entries_test.sh PROGRAM EDITING (ON when the build has it)
set -u
program=$(realpath "$1")
. "$(dirname "$0")/lib/tmux.sh"
if [ "$2" != ON ]; then
  echo "SKIPPED: the program is built without line editing (libedit-dev missing or LINE_EDITING=OFF)"
  exit 77
fi
transcripts=$(dirname "$0")/transcripts

# The lines that follow the first line that is exactly $1 are the rest.
expect_after() {
  local first=$1 expected got
  shift
  expected=$(printf '%s\n' "$first" "$@")
  got=$(screen | grep -xF -A $# -- "$first" | head -n $(($# + 1)))
  [ "$got" = "$expected" ] || { fail "after [$first]: expected"$'\n'"$expected"$'\n'"got"$'\n'"$got"; screen; }
}

# Formula 49: "10m" at Vi is asked again, and the pass runs with the value
# typed next; VCC is not spoilt by the "m".
start_terminal "TERM=xterm '$program'"
wait_for "cero para ayuda"
type_line 49
wait_for "Vo (v)="
type_line 5
wait_for "Vi (v)="
type_line 10m
wait_for "con -p se lee"
expect_screen " NUMERO DE FORMULA =49" "" "CALCULO DE UN MULTIETAPA PARTICULAR" "Vo (v)=5" "Vi (v)=10m" \
  "'10m' no es un número; con -p se lee 0.01" "Vi (v)="
keys Up  # the line is in the history
wait_for_line 7 "Vi (v)=10m"
keys C-u
type_line "0.01 12 12 22000 10000 2200 3300 100 47000 10000 3300 1000 0 150 10000"
wait_for "Repetir formula"
for figure in VCE1 VCE2 AVT; do
  expect_text "$(grep -m 1 "^$figure =" "$transcripts/f49_worked_examples.out")"
done
stop_terminal

# Formula 12: each of these at R1 is asked again with its reason; a fault
# later on a line asks its own prompt again, after the values before it.
start_terminal "TERM=xterm '$program'"
wait_for "cero para ayuda"
type_line 12
wait_for "V (volts)="
type_line 10
wait_for "R1 (ohms) ="
for entry in 4k7 10V 100.000 1.000,5 "1000 4k7"; do
  type_line "$entry"
  sleep 0.2
done
wait_for "R2 (ohms)="
expect_screen " NUMERO DE FORMULA =12" "" "V (volts)=10" \
  "R1 (ohms) =4k7" "'4k7' no es un número; con -p se lee 4700" \
  "R1 (ohms) =10V" "'10V' no es un número" \
  "R1 (ohms) =100.000" "'100.000' es ambiguo: ¿100 o 100000?" \
  "R1 (ohms) =1.000,5" "'1.000,5' no es un número" \
  "R1 (ohms) =1000 4k7" "'4k7' no es un número; con -p se lee 4700" \
  "R2 (ohms)="
type_line "1000 1000"
wait_for "Repetir formula"
expect_text "$(grep -m 1 '^IT =' "$transcripts/f12_equal_resistors.out")"
# An answer prompt: a word, then a number that is not an integer.
type_line s
wait_for "'s' no es un número"
type_line 1.5
wait_for "'1.5' no es un número entero"
expect_line 24 "'1.5' no es un número entero"
expect_line 25 " 1)Repetir formula 2)Salir. >>"
type_line 2
wait_for "1)Otra formula"
type_line 2
expect_status 0
stop_terminal

# With -p, the forms of a schematic are values whole: formula 9's worked
# examples typed with units, spaces and uppercase prefixes.
start_terminal "TERM=xterm '$program' -p"
wait_for "cero para ayuda"
type_line 9
wait_for "RA (ohms)="
type_line "1 kΩ"
type_line "1K ohm"
type_line "1 µF"
wait_for "Repetir formula"
expect_text "$(grep -m 1 '^TMON =' "$transcripts/f9_worked_examples.out")"
type_line 1
wait_for_line 5 "RA (ohms)="
type_line "10 k"
type_line "4k7 ohms"
type_line 100NF
wait_for "Repetir formula"
expect_text "$(grep '^TH =' "$transcripts/f9_worked_examples.out" | sed -n 2p)"
expect_text "$(grep '^F =' "$transcripts/f9_worked_examples.out" | sed -n 2p)"
type_line 1
wait_for_line 5 "RA (ohms)="
type_line "4k7x5"
wait_for "'4k7x5' no es un número"
type_line "4.700"
wait_for "'4.700' es ambiguo: ¿4.7 o 4700?"
expect_screen "" " ---------------------------------------------------------" "               CIRCUITO INTEGRADO 555" "" \
  "RA (ohms)=4k7x5" "'4k7x5' no es un número" "RA (ohms)=4.700" "'4.700' es ambiguo: ¿4.7 o 4700?" "RA (ohms)="
stop_terminal

# Under -p, a unit typed must be the prompt's: "12abc" and "5 mA" at an
# ohms prompt are asked again, with the unit expected; "4k7 ohm" is taken.
start_terminal "TERM=xterm '$program' -p"
wait_for "cero para ayuda"
type_line 12
wait_for "V (volts)="
type_line "10 V"
wait_for "R1 (ohms) ="
type_line "1k"
wait_for "R2 (ohms)="
type_line 12abc
wait_for "'12abc' no se lee"
type_line "5 mA"
wait_for "'5 mA' no se lee"
type_line "1000 ohm"
wait_for "R3 (omhs)="
expect_screen " NUMERO DE FORMULA =12" "" "V (volts)=10 V" "R1 (ohms) =1k" \
  "R2 (ohms)=12abc" "'12abc' no se lee: la unidad aquí es ohms" \
  "R2 (ohms)=5 mA" "'5 mA' no se lee: la unidad aquí es ohms" \
  "R2 (ohms)=1000 ohm" "R3 (omhs)="
type_line "1 kΩ"
wait_for "Repetir formula"
expect_text "$(grep -m 1 '^IT =' "$transcripts/f12_equal_resistors.out")"
stop_terminal

# A value beyond single precision is not taken as an infinity or a 0, with
# or without -p: 1e39, 500 digits, 1e-50.
nines=$(printf '9%.0s' $(seq 500))
start_terminal "TERM=xterm '$program'"
wait_for "cero para ayuda"
type_line 9
wait_for "RA (ohms)="
type_line 1e39
wait_for "demasiado grande"
type_line "$nines"
wait_for "'${nines:0:40}…' es demasiado grande"
type_line 1000
wait_for "RB (ohms)="
type_line 1000
wait_for "C (f)="
type_line 1e-50
wait_for "demasiado pequeño"
expect_after "RA (ohms)=1e39" "'1e39' es demasiado grande (máximo 3.4e38)" "RA (ohms)=${nines:0:70}"
expect_after "${nines:0:30}" "'${nines:0:40}…' es demasiado grande (máximo 3.4e38)" "RA (ohms)=1000" "RB (ohms)=1000" \
  "C (f)=1e-50" "'1e-50' es demasiado pequeño: quedaría en 0" "C (f)="
stop_terminal

finish "entries not taken whole are asked again"

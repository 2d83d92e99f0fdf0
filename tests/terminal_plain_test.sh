#!/usr/bin/env bash
# Entries a prompt cannot take whole at a terminal that does not edit lines
# (TERM=dumb, as in an editor's shell; a TERM no terminal database knows;
# standard output piped; a build without line editing): the same notice and
# the same prompt again as where lines are edited, since someone is typing.
# Usage: terminal_plain_test.sh PROGRAM EDITING (ON when the build has it)
set -u
program=$(realpath "$1")
. "$(dirname "$0")/lib/tmux.sh"
transcripts=$(dirname "$0")/transcripts

# The lines that follow the first line that is exactly $1 are the rest.
expect_after() {
  local first=$1 expected got
  shift
  expected=$(printf '%s\n' "$first" "$@")
  got=$(screen | grep -xF -A $# -- "$first" | head -n $(($# + 1)))
  [ "$got" = "$expected" ] || { fail "after [$first]: expected"$'\n'"$expected"$'\n'"got"$'\n'"$got"; screen; }
}

# Formula 12 as a student types it on such a terminal: "4k7" at V is not
# taken as 4 (which then left "k7" to R1, skipped its prompt and ended in
# PR1 = NaN); it is asked again, and the pass runs on what is typed next.
formula_12() {
  start_terminal "$1"
  wait_for "cero para ayuda"
  type_line 12
  wait_for "V (volts)="
  type_line 4k7
  wait_for "con -p se lee"
  type_line 10
  wait_for "R1 (ohms) ="
  type_line "1000 1000 1000"
  wait_for "Repetir formula"
  expect_after "V (volts)=4k7" "'4k7' no es un número; con -p se lee 4700" "V (volts)=10" "R1 (ohms) =1000 1000 1000"
  for figure in IT PR1 PR1M; do
    expect_text "$(grep -m 1 "^$figure =" "$transcripts/f12_equal_resistors.out")"
  done
  # An answer prompt too.
  type_line s
  wait_for "'s' no es un número"
  expect_after "'s' no es un número" " 1)Repetir formula 2)Salir. >>"
  type_line 2
  wait_for "1)Otra formula"
  type_line 2
  expect_status 0
  stop_terminal
}

formula_12 "TERM=dumb '$program'"
formula_12 "TERM=no-such-terminal '$program'"
# Standard input a terminal, standard output a pipe: still someone typing.
formula_12 "TERM=xterm '$program' | cat"
# A build without line editing, at a terminal that could have it.
[ "$2" = ON ] || formula_12 "TERM=xterm '$program'"

# Under -p, too: a value with a unit the prompt does not read.
start_terminal "TERM=dumb '$program' -p"
wait_for "cero para ayuda"
type_line 9
wait_for "RA (ohms)="
type_line "4k7x5"
wait_for "'4k7x5' no es un número"
expect_after "RA (ohms)=4k7x5" "'4k7x5' no es un número" "RA (ohms)="
stop_terminal

finish "entries asked again at a terminal that does not edit lines"

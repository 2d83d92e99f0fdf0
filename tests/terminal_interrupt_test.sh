#!/usr/bin/env bash
# Ctrl-C and Ctrl-D at a real terminal (tmux, 80x25), with or without line
# editing: Ctrl-C ends the program at once with status 130 and the
# terminal's settings as they were, the screen keeping what was printed;
# Ctrl-D on an empty line ends input as the end of a pipe does (status 0),
# and ends an answer table typed there.
# Usage: terminal_interrupt_test.sh PROGRAM
set -u
program=$(realpath "$1")
. "$(dirname "$0")/lib/tmux.sh"
menu=" Ingrese el numero de formula (cero para ayuda) >>"
title="               Programa de autocorrecion"

# The program between two readings of the terminal's settings.
run_between_settings() {
  start_terminal "stty -g >'$work/before'; TERM=xterm '$program'; status=\$?; stty -g >'$work/after'; (exit \$status)"
}
# The screen after Ctrl-C: without line editing the terminal itself echoes
# the key as "^C" after the prompt.
expect_screen_after_interrupt() {
  local expected got
  expected=$(printf '%s\n' "$@")
  got=$(screen | sed 's/\^C$//')
  [ "$got" = "$expected" ] || { fail "the screen differs:"; diff <(echo "$expected") <(echo "$got"); }
}
expect_same_settings() {
  cmp -s "$work/before" "$work/after" ||
    fail "the terminal's settings changed: [$(cat "$work/before")] before, [$(cat "$work/after")] after"
}

# Ctrl-C at the first prompt, with an answer half typed.
run_between_settings
wait_for "cero para ayuda"
type_text 13
wait_for "${menu}13"
keys C-c
expect_status 130
expect_same_settings
expect_screen_after_interrupt "" "" "$title" "" "${menu}13"
stop_terminal

# Ctrl-C at a value prompt, inside a formula.
run_between_settings
wait_for "cero para ayuda"
type_line 12
wait_for "V (volts)="
type_line 10
wait_for "R1 (ohms) ="
keys C-c
expect_status 130
expect_same_settings
expect_screen_after_interrupt " NUMERO DE FORMULA =12" "" "V (volts)=10" "R1 (ohms) ="
stop_terminal

# Ctrl-D on an empty line, inside a formula: the held prompt stays, and the
# program ends on the next line, as when a pipe ends there.
run_between_settings
wait_for "cero para ayuda"
type_line 12
wait_for "V (volts)="
type_line 10
wait_for "R1 (ohms) ="
keys C-d
expect_status 0
expect_same_settings
expect_screen " NUMERO DE FORMULA =12" "" "V (volts)=10" "R1 (ohms) ="
printf '12\n10\n' | "$program" | tail -c 12 | cmp -s - <(printf 'R1 (ohms) =\n') ||
  fail "a pipe that ends at the same prompt does not end with it and a newline"
stop_terminal

# An answer table typed at the terminal: one line says where it is read
# from and that Ctrl-D ends it, which it does; the answers follow.
start_terminal "TERM=xterm '$program' --tabla 12 >'$work/answers'"
wait_for "Ctrl-D la termina"
expect_line 1 "autocorreccion: se lee la planilla de la terminal; Ctrl-D la termina"
type_line "V;R1;R2;R3"
type_line "10;1000;1000;1000"
keys C-d
expect_status 0
[ "$(tail -1 "$work/answers" | cut -d';' -f1-6)" = "10;1000;1000;1000;5,000000;0,005000" ] ||
  fail "the table typed at the terminal: [$(cat "$work/answers")]"
stop_terminal
# Not at a terminal, nothing is said.
printf 'V;R1;R2;R3\n' | "$program" --tabla 12 2>&1 >/dev/null | grep -q terminal && fail "a pipe is told of Ctrl-D"

# Ctrl-C at the keyboard reaches the whole job: a script that runs the
# program stops with it, as the shell's convention has it.
printf '"%s"\necho "la linea siguiente"\n' "$program" >"$work/script.sh"
start_terminal "TERM=xterm bash '$work/script.sh'"
wait_for "cero para ayuda"
keys C-c
expect_status 130
screen | grep -q "la linea siguiente" && fail "the script went on after Ctrl-C at the keyboard"
stop_terminal

finish "Ctrl-C and Ctrl-D as expected"

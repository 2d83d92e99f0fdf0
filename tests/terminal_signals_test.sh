#!/usr/bin/env bash
# Signals at a real terminal (tmux, 80x25) while a line is being typed. A
# script runs the program and then goes on: SIGINT, SIGTERM, SIGHUP and
# SIGQUIT sent to the program end it alone, with the status of the signal,
# the terminal's settings as they were, and the script reaches its next
# line. Ctrl-Z in an interactive shell stops the program with the settings
# as they were; fg brings it back with its prompt and line drawn again and
# editing on; a stopped program ends on `kill %1`. Without line editing the
# signals keep their default actions, which the first part also checks.
# Usage: terminal_signals_test.sh PROGRAM EDITING (ON when the build has it)
set -u
program=$(realpath "$1")
editing=$2
. "$(dirname "$0")/lib/tmux.sh"
menu=" Ingrese el numero de formula (cero para ayuda) >>"

# The script around the program: it writes the program's process number,
# runs it, then says how it ended.
cat >"$work/around.sh" <<EOF
ulimit -c 0
stty -g >'$work/before'
bash -c 'echo \$\$ >"$work/pid"; exec env TERM=xterm "$program"'
echo "el guion sigue: \$?"
stty -g >'$work/after'
EOF

for entry in INT:130 TERM:143 HUP:129 QUIT:131; do
  signal=${entry%:*}
  rm -f "$work/pid" "$work/after"
  start_terminal "bash '$work/around.sh'"
  wait_for "cero para ayuda"
  type_text 13
  wait_for "${menu}13"
  kill -"$signal" "$(cat "$work/pid")"
  wait_for "el guion sigue: ${entry#*:}"
  expect_status 0
  cmp -s "$work/before" "$work/after" || fail "SIG$signal: the terminal's settings changed"
  stop_terminal
done

[ "$editing" = ON ] || finish "signals end the program alone"

# Job control in an interactive shell.
start_terminal "env -i PATH='$PATH' HOME='$work' HISTFILE=/dev/null TERM=xterm PS1='$ ' bash --norc --noprofile -i"
wait_for_line 1 '$'
type_line "stty -g >'$work/shell'; '$program'"
wait_for "cero para ayuda"
type_line 12
wait_for "V (volts)="
type_text "10 4"
wait_for "V (volts)=10 4"
keys C-z
wait_for "Stopped"
# Each command prints what is waited for in words that its own line does not have.
type_line "stty -g | cmp -s - '$work/shell' && printf 'ajustes %s\\n' iguales"
wait_for "ajustes iguales"
type_line "clear; fg"  # the shell names the job on line 1
wait_for_line 2 "V (volts)=10 4"
keys Left  # editing again: the 9 goes before the 4
type_text 9
wait_for_line 2 "V (volts)=10 94"
keys Enter
wait_for "R1 (ohms) =R2 (ohms)="
keys C-z
wait_for "Stopped"
type_line "p=\$(jobs -p %1); kill %1"
type_line "while kill -0 \$p 2>/dev/null; do sleep 0.1; done; printf 'programa %s\\n' terminado"
wait_for "programa terminado"
type_line "clear; stty -g | cmp -s - '$work/shell' && printf 'ajustes %s\\n' iguales"
wait_for "ajustes iguales"
stop_terminal

finish "signals end or stop the program alone, the terminal as it was"

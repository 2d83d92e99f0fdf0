#!/usr/bin/env bash
# What the student sees: the program in a real 80x25 terminal under tmux,
# typed into one line at a time, each step waiting for the screen to change.
set -u
program=$(realpath "$1")
. "$(dirname "$0")/lib/need.sh"
need tmux tmux

work=$(mktemp -d)
socket="$work/tmux.sock"
status_file="$work/status"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 -s student \
  "TERM=xterm '$program'; echo \$? >'$status_file'; sleep 600"

screen() { tmux -S "$socket" capture-pane -p -t student; }
line() { screen | sed -n "${1}p"; }
type_line() { tmux -S "$socket" send-keys -t student -l "$1"; tmux -S "$socket" send-keys -t student Enter; }

# Waits until the screen shows `text` (a fixed string), for up to 10 s.
wait_for() {
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $1"
  screen
  exit 1
}

failures=0
expect_line() {
  local got
  got=$(line "$1")
  if [ "$got" != "$2" ]; then
    echo "line $1: expected [$2], got [$got]"
    failures=$((failures + 1))
  fi
}

wait_for "cero para ayuda"
expect_line 1 ""
expect_line 2 ""
expect_line 3 "               Programa de autocorrecion"
expect_line 4 ""
expect_line 5 " Ingrese el numero de formula (cero para ayuda) >>"

type_line 12
wait_for "V (volts)="
expect_line 1 " NUMERO DE FORMULA =12"
expect_line 2 ""
expect_line 3 "V (volts)="

# Several numbers on one line answer the following prompts at once.
# Each line waits for its prompt: without the line editor the terminal
# itself echoes what is typed, so a line sent early would land before it.
type_line 10
wait_for "R1 (ohms) ="
type_line "1000 1000 1000"
wait_for "Repetir formula"
expect_line 3 "V (volts)=10"
expect_line 4 "R1 (ohms) =1000 1000 1000"
expect_line 5 "R2 (ohms)=R3 (omhs)="
expect_line 6 "VAB =5.000000 V"
expect_line 7 "IT =0.005000 A =5.000000 mA =5000.000000 uA"
expect_line 19 " 1)Repetir formula 2)Salir. >>"

type_line 2
wait_for "1)Otra formula"
expect_line 1 ""
expect_line 2 ""
expect_line 3 "--------------------------------------------"
expect_line 4 " 1)Otra formula.  2)SALIR DEL PROGRAMA. >>"

type_line 1
wait_for "cero para ayuda"
type_line 50
wait_for "1)Otra formula"
expect_line 1 " NO HAY FORMULAS CON ESE NUMERO"
expect_line 2 ""
expect_line 3 "--------------------------------------------"
expect_line 4 " 1)Otra formula.  2)SALIR DEL PROGRAMA. >>"

type_line 2
for _ in $(seq 200); do
  [ -s "$status_file" ] && break
  sleep 0.05
done
if [ "$(cat "$status_file" 2>/dev/null)" != "0" ]; then
  echo "exit status: expected 0, got [$(cat "$status_file" 2>/dev/null)]"
  failures=$((failures + 1))
fi
if [ -n "$(screen | tr -d ' \n')" ]; then
  echo "the final screen is not blank:"
  screen
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "terminal session as expected"
exit $((failures > 0))

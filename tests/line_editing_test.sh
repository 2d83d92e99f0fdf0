#!/usr/bin/env bash
# Line editing at a real terminal (tmux, 80x25): lines fixed with Left,
# Backspace, Home, Delete and the Ctrl keys, answers taken again with Up,
# "µ" and "μ" reaching the number reader, a resized window mid-line; Esc
# alone and the control keys without a use doing nothing, Ctrl-R looking
# back without a word, Ctrl-L clearing the screen.
# The screens show each line as finally entered, after its prompt.
# Usage: line_editing_test.sh PROGRAM EDITING (ON when the build has it)
set -u
program=$(realpath "$1")
. "$(dirname "$0")/lib/tmux.sh"
if [ "$2" != ON ]; then
  echo "SKIPPED: the program is built without line editing (libedit-dev missing or LINE_EDITING=OFF)"
  exit 77
fi
transcripts=$(dirname "$0")/transcripts
menu=" Ingrese el numero de formula (cero para ayuda) >>"

# Formula 12, every entry edited before Enter.
start_terminal "TERM=xterm '$program' --prefijos"
wait_for "cero para ayuda"
type_text 132
keys Left BSpace
wait_for_line 5 "${menu}12"
keys Enter
wait_for "V (volts)="
expect_line 1 " NUMERO DE FORMULA =12"
type_text x10
keys Home Delete
wait_for_line 3 "V (volts)=10"
keys Enter
wait_for "R1 (ohms) ="
type_line 1k
wait_for "R2 (ohms)="
keys Up  # the line before: 1k
wait_for_line 5 "R2 (ohms)=1k"
keys Enter
wait_for "R3 (omhs)="
type_text 99
keys C-u  # all before the cursor
type_text "x1000 52"
keys C-w  # the last word
keys C-a C-d  # the character under the cursor
wait_for_line 6 "R3 (omhs)=1000"
keys Enter
wait_for "Repetir formula"
# The results of V = 10 and three resistors of 1000 ohms.
mapfile -t results < <(sed -n '/^VAB =/,/Repetir formula/p' "$transcripts/f12_equal_resistors.out" | tr -d '\f')
expect_screen " NUMERO DE FORMULA =12" "" "V (volts)=10" "R1 (ohms) =1k" "R2 (ohms)=1k" "R3 (omhs)=1000" "" \
  "${results[@]}"
# History holds this run's lines, one of each in a row: 12, 10, 1k, 1000.
keys Up Up Up
wait_for_line 21 " 1)Repetir formula 2)Salir. >>10"
keys Down
wait_for_line 21 " 1)Repetir formula 2)Salir. >>1k"
keys C-a C-k
type_text 2
keys End
wait_for_line 21 " 1)Repetir formula 2)Salir. >>2"
keys Enter
wait_for "1)Otra formula"
type_line 2
expect_status 0
stop_terminal

# The micro sign and the Greek mu arrive as the bytes the terminal sends:
# 1µF and 1μ are 1e-6 F, as in the worked example of formula 9.
tmon=$(grep -m 1 '^TMON =' "$transcripts/f9_worked_examples.out")
start_terminal "TERM=xterm '$program' -p"
wait_for "cero para ayuda"
type_line 9
wait_for "RA (ohms)="
type_line "1k 1K 1µF"
wait_for "Repetir formula"
expect_text "$tmon"
type_line 1
wait_for_line 5 "RA (ohms)="
type_line "1000R 1k0 1μ"
wait_for "Repetir formula"
expect_text "$tmon"
stop_terminal

# A resized window while a line is being typed: narrower, so that the line
# wraps, edited there, and wider again; the screen then holds the line
# once, as typed.
start_terminal "TERM=xterm '$program'"
wait_for "cero para ayuda"
title="               Programa de autocorrecion"
type_text 4
resize 30 25
sleep 0.3
type_text 9
keys Left  # the narrow window shows the line on two rows
sleep 0.3
resize 80 25
sleep 0.3
type_text 1
wait_for "${menu}419"
expect_screen "" "" "$title" "" "${menu}419"
# A line longer than the window, through three widths.
keys End C-u
long="1000000000 2000000000 3000000000 4000000000 5000000000 6000000000 7000000000 8000000000"
type_text "$long"
wait_for "8000000000"
resize 60 25
sleep 0.3
resize 100 25
sleep 0.3
resize 80 25
sleep 0.3
keys Left
type_text 9
wait_for "80000000090"
expect_screen "" "" "$title" "" "${menu}${long:0:30}" "${long:30:56}90"
keys End C-u
type_line 12
wait_for "V (volts)="
expect_line 1 " NUMERO DE FORMULA =12"
stop_terminal

# Esc does nothing hidden: no argument count (Esc 1 2 x is "12x", not
# twelve x's), no command line (Esc x is "x"); the arrows still move. Nor
# do transpose (Ctrl-T), yank (Ctrl-Y), quoted insert (Ctrl-V), Ctrl-X or
# Ctrl-S (no flow control: the screen does not freeze).
start_terminal "TERM=xterm '$program'"
wait_for "cero para ayuda"
keys Escape
type_text 12x
wait_for_line 5 "${menu}12x"
keys C-u Escape
type_text x
wait_for_line 5 "${menu}x"
keys C-u
type_text 12
keys C-t C-y C-x C-x C-v C-s Left
type_text 3
wait_for_line 5 "${menu}132"
expect_screen "" "" "               Programa de autocorrecion" "" "${menu}132"
# Ctrl-R: back to the last line that begins as the text before the cursor.
keys End C-u
type_line 12
wait_for "V (volts)="
type_line 100
type_line 2000
wait_for "R2 (ohms)="
type_text 1
keys C-r
wait_for_line 5 "R2 (ohms)=100"
keys C-r
wait_for_line 5 "R2 (ohms)=12"
# Ctrl-L: the screen cleared, the prompt and the line on its first row.
keys C-l
wait_for_line 1 "R2 (ohms)=12"
expect_screen "R2 (ohms)=12"
stop_terminal

finish "line editing as expected"

#!/usr/bin/env bash
# The student's sheet (-c) at a real 80x25 terminal: formula 36's bias
# point, each figure asked for after the screen's last figure line and
# before the sub-menu, an empty line leaving one out, the marks and the
# working of the wrong one with the student's figures.
set -u
program=$(realpath "$1")
. "$(dirname "$0")/lib/tmux.sh"

start_terminal "TERM=xterm '$program' -c"
wait_for "cero para ayuda"
type_line 36
wait_for "VBB(volts)="
type_line "5 0 10 100000 1000 2000 100"
wait_for "IB (A) ="
expect_text "Su hoja (tolerancia 1 %; Intro deja una cifra sin corregir):"
type_line "21,4m"
wait_for "IC (A) ="
type_line "2,14"
for prompt in "IE (A) =" "VCE (V) =" "PRC (W) =" "PRE (W) =" "PRB (W) =" "PT (W) ="; do
  wait_for "$prompt"
  type_line ""
done
wait_for "1)Analizar saturacion"
expect_text "IB = 21,4m; programa 0.02139 mA; mal; escala: en uA, no en mA"
expect_text "IC = 2,14; programa 0.002139 A; arrastrado; de IB"
expect_text "     = (5 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)"
expect_text "bien 0, arrastrado 1, mal 1; primer error: IB"
type_line 3
wait_for "1)Repetir formula"
type_line 2
wait_for "SALIR DEL PROGRAMA"
type_line 2
expect_status 0
finish "terminal sheet: all passed"

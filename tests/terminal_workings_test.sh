#!/usr/bin/env bash
# Each figure's working (-d) at a real 80x25 terminal: formula 36's bias
# point, its small-signal analysis and its loads, each screen's workings
# after its last figure line and before the next prompt.
set -u
program=$(realpath "$1")
. "$(dirname "$0")/lib/tmux.sh"

start_terminal "TERM=xterm '$program' -d"
wait_for "cero para ayuda"
type_line 36
wait_for "VBB(volts)="
type_line "5 0 10 100000 1000 2000 100"
wait_for "1)Analizar saturacion"
# The bias point's last working, then the sub-menu.
expect_text "  PT = VCE * IC"
expect_text "     = 3.5606968 * 0.0021393034"
expect_text "     = 0.007617 W"
expect_text "  VCE < 0.7: 3.5606968 < 0.7, falso"
expect_text " 1)Analizar saturacion 2) Analisis en alterna 3)Salir"
type_line 2
wait_for "RL (ohms)="
# The hybrid-pi screen's workings, then the heading of the load's prompt.
expect_text "  ru = B * ro"
expect_text "     = 11686048 / 1000"
expect_text "     = 11686.048000 K"
expect_text "Ganancias e impedancias"
type_line 10000
wait_for "1)Repetir formula"
expect_text "  Zout_base_comun = RC"
expect_text "                  = 2000.000000 ohms"
type_line 2
wait_for "SALIR DEL PROGRAMA"
type_line 2
expect_status 0
finish "terminal workings: all passed"

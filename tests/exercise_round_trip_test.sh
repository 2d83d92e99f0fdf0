#!/usr/bin/env bash
# The class sheet drawn by --ejercicios 36, filled with figures worked out
# by hand, comes back through --tabla 36 --corregir with the marks its
# slips call for (tests/exercise_round_trip.py); and the manual page's
# example of the loop says what that sheet and those figures are. Skipped
# without python3.
# Usage: exercise_round_trip_test.sh PROGRAM
set -u
here=$(dirname "$0")
. "$here/lib/need.sh"
need python3 python3
exec python3 "$here/exercise_round_trip.py" "$1" "$here/exercises/f36_five_students.out" "$here/../man/autocorreccion.1"

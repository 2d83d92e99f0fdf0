#!/usr/bin/env bash
# The teacher's loop for every formula with exercises: the class sheet of
# --ejercicios N, filled by students who work it by hand, comes back
# through --tabla N --corregir with the marks a fair examiner gives
# (tests/sheets/exercise_class.py). Skipped without python3.
# Usage: exercise_class_test.sh PROGRAM
set -u
here=$(dirname "$0")
. "$here/lib/need.sh"
need /usr/bin/python3 python3
exec /usr/bin/python3 "$here/sheets/exercise_class.py" "$(realpath "$1")"

#!/usr/bin/env bash
# The marks of hand-worked class sheets (tests/sheets): every case's
# `--tabla N --corregir` against the marks that tests/sheets/hand_worked.py,
# which knows the formulas and the marking on its own, expects: each
# figure's mark and reason, `de`, `primer error` and the counts; and the
# same sheets typed into the dialogue's -c (NAME:dialogo). A case
# fails the test only once it is named in tests/sheets/fair_marks_on.txt;
# FAIR_MARKS_ALL=1 makes every case count. With --fixtures, checks instead
# that the committed cases are what the script writes.
# Usage: fair_marks_test.sh PROGRAM | fair_marks_test.sh --fixtures
set -u
here=$(dirname "$0")
. "$here/lib/need.sh"
need /usr/bin/python3 python3
if [ "$1" = --fixtures ]; then
  exec /usr/bin/python3 "$here/sheets/hand_worked.py" generate --check
fi
exec /usr/bin/python3 "$here/sheets/hand_worked.py" check "$(realpath "$1")"

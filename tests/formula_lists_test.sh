#!/usr/bin/env bash
# Every list of the formulas outside the program against the program
# (tests/formula_lists_test.py): the manual page, the README, and what the
# tests hold of each formula.
# Usage: formula_lists_test.sh PROGRAM SOURCE_DIR
set -u
. "$(dirname "$0")/lib/need.sh"
need /usr/bin/python3 python3
exec /usr/bin/python3 "$(dirname "$0")/formula_lists_test.py" "$@"

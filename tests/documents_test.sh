#!/usr/bin/env bash
# The documents against the program and its sources
# (tests/documents_test.py): the files, names, options and the page's size
# they state, the teacher's guide's slips and summary columns, and the
# guides' examples.
# Usage: documents_test.sh PROGRAM SOURCE_DIR
set -u
. "$(dirname "$0")/lib/need.sh"
need /usr/bin/python3 python3
exec /usr/bin/python3 "$(dirname "$0")/documents_test.py" "$@"

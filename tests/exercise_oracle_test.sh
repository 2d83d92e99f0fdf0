#!/usr/bin/env bash
# The class sheets of tests/exercises are what tests/exercise_sheets.py,
# which follows the draw's rules apart from the program, works out for each
# list: each NAME.out is compared with the script's sheet. Skipped without
# python3.
set -u
program=$1
here=$(dirname "$0")
. "$here/lib/need.sh"
need python3 python3
failed=0
while IFS=: read -r name formula status; do
  base=$here/exercises/$name
  list=$base.txt
  [ -f "$list" ] || list=$base.csv
  options=()
  [ -f "$base.args" ] && mapfile -t options <"$base.args"
  if ! python3 "$here/exercise_sheets.py" "$program" "$formula" "$list" "${options[@]}" | cmp -s - "$base.out"; then
    echo "$name: $base.out is not the sheet tests/exercise_sheets.py works out"
    failed=1
  fi
done < <(grep -v '^#' "$here/exercises.txt")
[ "$failed" -eq 0 ] && echo "every class sheet is the one worked out apart"
exit "$failed"

# Sourced by the fixture runners (run_table.sh, run_exercise_sheet.sh), with
# $status and $base set. fixture_start INPUT_NAME makes $work (removed on
# exit), sets $expected_err (NAME.err, or an empty file when there is none),
# $from_input (the same with "entrada" for INPUT_NAME, as the messages name
# standard input) and $options (NAME.args, one a line). check HOW GOT
# EXPECTED_ERR compares a run's exit status GOT with $status, what it wrote
# ($work/out) with $base.out, and its standard error ($work/err) with
# EXPECTED_ERR; each difference is printed (CR shown as <CR>) and sets
# failed=1.
failed=0

fixture_start() {
  local input_name=$1
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  : >"$work/no_errors"
  expected_err=$work/no_errors
  from_input=$work/no_errors
  if [ -f "$base.err" ]; then
    expected_err=$base.err
    from_input=$work/input.err
    sed "s/^autocorreccion: $input_name\([,:]\)/autocorreccion: entrada\1/" "$base.err" >"$from_input"
  fi
  options=()
  [ -f "$base.args" ] && mapfile -t options <"$base.args"
  return 0
}

check() {
  local how=$1 got=$2 expected_err=$3
  if [ "$got" -ne "$status" ]; then
    echo "$how: exit status $got, expected $status"
    failed=1
  fi
  if ! cmp -s "$base.out" "$work/out"; then
    echo "$how: output differs from $base.out (CR shown as <CR>):"
    diff -u --label expected --label actual <(sed 's/\r/<CR>/g' "$base.out") <(sed 's/\r/<CR>/g' "$work/out")
    failed=1
  fi
  if ! cmp -s "$expected_err" "$work/err"; then
    echo "$how: standard error differs from $expected_err:"
    diff -u --label expected --label actual "$expected_err" "$work/err"
    failed=1
  fi
}

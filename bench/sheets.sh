#!/usr/bin/env bash
# Correcting sheets: ROWS students' sheets of formula 49, every figure of
# the template (--cabecera 49 -c) filled in with the program's own figure,
# some of them slipped, corrected by `--tabla 49 --corregir`, against the
# same circuits answered by `--tabla 49`. Prints the time per row of each,
# medians of RUNS alternating runs, and their difference: what marking a
# whole sheet costs. Where valgrind is, also the instructions a row costs
# (callgrind): a plain answer table's row, a corrected row with every
# figure bien, and one with a slip (its first figure a thousand times too
# big, or IC1 written in mA in its column of A).
# Usage: bench/sheets.sh PROGRAM [ROWS] [RUNS]
set -eu
program=$1
rows=${2:-20000}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The circuits: the worked example's, its input voltage and resistors
# varied by a fixed generator, half of them with D = 1.
circuits() {
  awk -v rows="$1" 'BEGIN {
  print "alumno,Vo,Vi,VCC,VEE,R1,R2,RE1,RC1,B1,R3,R4,RC2,RE2,D,B2,RL"
  seed = 12345
  for (i = 0; i < rows; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648; f = 0.9 + (seed % 2000) / 10000
    printf "s%d,5,%.4f,12,12,%d,10000,%d,3300,100,47000,10000,3300,1000,%d,150,10000\n",
      i, 0.01 * f, 22000 * f, 2200 * f, i % 2
  }
}'
}
"$program" --cabecera 49 --separador , --corregir | sed 's/^\xEF\xBB\xBF//' >"$work/template.csv"

# Sheets of the circuits in CIRCUITS: each figure of the template from its
# column of the answer table; every EVERY-th row with the figure of column
# SLIPPED (1 for the first) a thousand times too big.
sheets() {
  "$program" --tabla 49 "$1" >"$work/answers.csv"
  awk -F, -v every="$2" -v slipped="$3" 'NR == FNR { for (i = 18; i <= NF; i++) wanted[i - 17] = $i; count = NF - 17; next }
    FNR == 1 { for (i = 1; i <= NF; i++) column[$i] = i
               line = "alumno,Vo,Vi,VCC,VEE,R1,R2,RE1,RC1,B1,R3,R4,RC2,RE2,D,B2,RL"
               for (j = 1; j <= count; j++) line = line "," wanted[j]
               print line; next }
    { line = $1; for (i = 2; i <= 17; i++) line = line "," $i
      for (j = 1; j <= count; j++) {
        value = $column[wanted[j]]
        if (j == slipped && every > 0 && (FNR - 1) % every == 0) value = value * 1000
        line = line "," value
      }
      print line }' "$work/template.csv" "$work/answers.csv"
}
circuits "$rows" >"$work/circuits.csv"
sheets "$work/circuits.csv" 7 1 >"$work/sheets.csv"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
: >"$work/plain"
: >"$work/corrected"
for _ in $(seq "$runs"); do
  seconds "$program" --tabla 49 "$work/circuits.csv" >>"$work/plain"
  seconds "$program" --tabla 49 --corregir "$work/sheets.csv" >>"$work/corrected"
done
plain=$(median <"$work/plain")
corrected=$(median <"$work/corrected")
marks=$("$program" --tabla 49 --corregir "$work/sheets.csv" | awk -F, 'NR > 1 { n++ } END { print n }')
awk -v p="$plain" -v c="$corrected" -v rows="$rows" -v runs="$runs" -v figures="$(awk -F, 'NR == 1 { print NF - 17 }' "$work/sheets.csv")" 'BEGIN {
  printf "Sheets of formula 49: %d rows of %d figures, medians of %d runs\n", rows, figures, runs
  printf "  --tabla 49:            %.2f us per row\n", p / rows * 1e6
  printf "  --tabla 49 --corregir: %.2f us per row\n", c / rows * 1e6
  printf "  marking a sheet:       %.2f us per row (goal: under 1000)\n", (c - p) / rows * 1e6
}'
[ "$marks" -eq "$rows" ] || { echo "the corrected table has $marks rows, not $rows"; exit 1; }

# Instructions per row under callgrind: the difference between a table of
# CALLGRIND_ROWS rows and one of a single row, so startup is left out.
command -v valgrind >/dev/null 2>&1 || { echo "Instructions per row: valgrind is not installed"; exit 0; }
many=${CALLGRIND_ROWS:-401}
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" --tabla 49 "$@" 2>&1 >/dev/null |
    awk '/Collected :/ { print $NF }'
}
per_row() {
  local a b
  a=$(instructions "$@" "$work/many.csv")
  b=$(instructions "$@" "$work/one.csv")
  awk -v a="$a" -v b="$b" -v n="$many" 'BEGIN { printf "%.0f", (a - b) / (n - 1) }'
}
circuits "$many" >"$work/many_circuits.csv"
circuits 1 >"$work/one_circuits.csv"
cp "$work/many_circuits.csv" "$work/many.csv"
cp "$work/one_circuits.csv" "$work/one.csv"
plain=$(per_row)
# IC1, the template's fifth figure, in its column of A as a number of mA.
for kind in bien first ic1; do
  case $kind in
    bien) every=0 slipped=0 ;;
    first) every=1 slipped=1 ;;
    ic1) every=1 slipped=5 ;;
  esac
  sheets "$work/many_circuits.csv" "$every" "$slipped" >"$work/many.csv"
  sheets "$work/one_circuits.csv" "$every" "$slipped" >"$work/one.csv"
  eval "corrected_$kind=\$(per_row --corregir)"
done
awk -v p="$plain" -v b="$corrected_bien" -v f="$corrected_first" -v i="$corrected_ic1" -v n="$many" 'BEGIN {
  printf "Instructions per row (callgrind, (%d rows - 1 row) / %d)\n", n, n - 1
  printf "  --tabla 49:                               %7d\n", p
  printf "  --corregir, every figure bien:            %7d (%.2fx; goal: 3x)\n", b, b / p
  printf "  --corregir, the first figure 1000x:       %7d (%.2fx; goal: 6x)\n", f, f / p
  printf "  --corregir, IC1 in mA in its column of A: %7d (%.2fx; goal: 6x)\n", i, i / p
}'

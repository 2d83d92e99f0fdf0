#!/usr/bin/env bash
# The batch benchmark: a teacher's session of formula 49 piped through the
# program and through the bare scanf/printf floor (bench/floor.c), the
# program's startup and peak memory beside a minimal C++ program's, the same
# circuits as an answer table of a million rows, as a comma file and as a
# Spanish spreadsheet writes it (time per row against the dialogue's per
# pass, memory after few rows and after all), and, where
# valgrind exists, the instructions each pass and each row cost. `make bench`
# builds the program first; the figures are recorded in bench/RESULTS.md.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build}
PASSES=${PASSES:-20000}          # passes of the timed session
RUNS=${RUNS:-5}                  # timed runs of each, alternating
STARTUP_ROUNDS=${STARTUP_ROUNDS:-20}
STARTUP_RUNS=${STARTUP_RUNS:-50}   # runs per round; rounds alternate
CALLGRIND_PASSES=${CALLGRIND_PASSES:-500}
TABLE_ROWS=${TABLE_ROWS:-1000000}  # rows of the timed answer table

program=$BUILD/autocorreccion
work=$BUILD/bench
[ -x "$program" ] || { echo "bench: build $program first (make)" >&2; exit 1; }
mkdir -p "$work"
cc -O2 -o "$work/floor" bench/floor.c
cc -O2 -o "$work/measure" bench/measure.c
${CXX:-c++} -O2 -o "$work/minimal" bench/minimal.cpp
floor=$work/floor
measure=$work/measure
minimal=$work/minimal

. bench/session.sh

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { awk -v f="$1" '{ print $f }'; }

input=$work/session.in
session "$PASSES" >"$input"
small_input=$work/session_small.in
session "$CALLGRIND_PASSES" >"$small_input"
one_input=$work/session_one.in
session 1 >"$one_input"
startup_input=$work/startup.in
printf '5\n2\n' >"$startup_input"
table_input=$work/table.csv
circuits "$TABLE_ROWS" csv >"$table_input"
small_table=$work/table_small.csv
circuits "$CALLGRIND_PASSES" csv >"$small_table"
one_table=$work/table_one.csv
circuits 1 csv >"$one_table"
spanish_table=$work/table_es.csv
circuits "$TABLE_ROWS" es >"$spanish_table"
small_spanish=$work/table_small_es.csv
circuits "$CALLGRIND_PASSES" es >"$small_spanish"
one_spanish=$work/table_one_es.csv
circuits 1 es >"$one_spanish"

echo "Batch: $PASSES passes of formula 49 ($(wc -c <"$input") bytes typed)"
# The floor must do the same job: on these values its output is the program's, byte for byte.
if ! cmp -s <("$program" <"$input") <("$floor" <"$input"); then
  echo "bench: the floor's output differs from the program's" >&2
  exit 1
fi
echo "  output: $("$program" <"$input" | wc -c) bytes, identical from both"

ratios=$work/ratios
program_times=$work/program_times
floor_times=$work/floor_times
: >"$ratios"
: >"$program_times"
: >"$floor_times"
for ((run = 1; run <= RUNS; ++run)); do
  p=$("$measure" "$input" "$program" | field 1)
  f=$("$measure" "$input" "$floor" | field 1)
  echo "$p" >>"$program_times"
  echo "$f" >>"$floor_times"
  awk -v p="$p" -v f="$f" 'BEGIN { printf "%.4f\n", p / f }' >>"$ratios"
done
printf '  program: median %.1f ms   floor: median %.1f ms\n' \
  "$(median <"$program_times" | awk '{ print $1 * 1000 }')" "$(median <"$floor_times" | awk '{ print $1 * 1000 }')"
printf '  time program/floor: median %.3fx, range %.3fx .. %.3fx (%d runs each, alternating)\n' \
  "$(median <"$ratios")" "$(sort -g "$ratios" | head -1)" "$(sort -g "$ratios" | tail -1)" "$RUNS"

# The same session with each figure's working (-d), timed in turn with the
# session without it: the cost of a pass with its workings against one
# without.
working_ratios=$work/working_ratios
: >"$working_ratios"
for ((run = 1; run <= RUNS; ++run)); do
  w=$("$measure" "$input" "$program" -d | field 1)
  p=$("$measure" "$input" "$program" | field 1)
  awk -v w="$w" -v p="$p" 'BEGIN { printf "%.4f\n", w / p }' >>"$working_ratios"
done
printf '  with -d / without: median %.2fx, range %.2fx .. %.2fx (%d runs each, alternating; %d bytes written with -d)\n' \
  "$(median <"$working_ratios")" "$(sort -g "$working_ratios" | head -1)" "$(sort -g "$working_ratios" | tail -1)" \
  "$RUNS" "$("$program" -d <"$input" | wc -c)"

# The answer table: the same circuits, a row each, timed in turn with the
# dialogue's session so that both see the same machine; per row against
# per pass.
echo "Answer table: $TABLE_ROWS rows of formula 49 ($(wc -c <"$table_input") bytes read)"
echo "  output: $("$program" --tabla 49 <"$table_input" | wc -c) bytes"
row_ratios=$work/row_ratios
table_times=$work/table_times
session_times=$work/session_times
: >"$row_ratios"
: >"$table_times"
: >"$session_times"
for ((run = 1; run <= RUNS; ++run)); do
  t=$("$measure" "$table_input" "$program" --tabla 49 | field 1)
  d=$("$measure" "$input" "$program" | field 1)
  echo "$t" >>"$table_times"
  echo "$d" >>"$session_times"
  awk -v t="$t" -v d="$d" -v rows="$TABLE_ROWS" -v passes="$PASSES" 'BEGIN { printf "%.4f\n", (t / rows) / (d / passes) }' >>"$row_ratios"
done
awk -v t="$(median <"$table_times")" -v d="$(median <"$session_times")" -v rows="$TABLE_ROWS" -v passes="$PASSES" 'BEGIN {
  printf "  table: median %.2f s, %.2f us per row   dialogue: median %.1f ms, %.2f us per pass\n", t, t / rows * 1e6, d * 1000, d / passes * 1e6 }'
printf '  time per row / per pass: median %.3fx, range %.3fx .. %.3fx (%d runs each, alternating)\n' \
  "$(median <"$row_ratios")" "$(sort -g "$row_ratios" | head -1)" "$(sort -g "$row_ratios" | tail -1)" "$RUNS"

# The same table as a spreadsheet in Spanish writes it (';', decimal
# commas, thousands points): the same figures, with decimal commas, first
# checked on the small tables; then timed the same way.
if ! cmp -s <("$program" --tabla 49 "$small_spanish" | tail -n +2 | cut -d';' -f18- | tr ',;' '.,') \
  <("$program" --tabla 49 "$small_table" | tail -n +2 | cut -d, -f18-); then
  echo "bench: the Spanish table's figures differ from the table's" >&2
  exit 1
fi
echo "Answer table in Spanish style: the same $TABLE_ROWS rows ($(wc -c <"$spanish_table") bytes read), the same figures"
spanish_ratios=$work/spanish_ratios
spanish_times=$work/spanish_times
: >"$spanish_ratios"
: >"$spanish_times"
: >"$session_times"
for ((run = 1; run <= RUNS; ++run)); do
  t=$("$measure" "$spanish_table" "$program" --tabla 49 | field 1)
  d=$("$measure" "$input" "$program" | field 1)
  echo "$t" >>"$spanish_times"
  echo "$d" >>"$session_times"
  awk -v t="$t" -v d="$d" -v rows="$TABLE_ROWS" -v passes="$PASSES" 'BEGIN { printf "%.4f\n", (t / rows) / (d / passes) }' >>"$spanish_ratios"
done
awk -v t="$(median <"$spanish_times")" -v d="$(median <"$session_times")" -v rows="$TABLE_ROWS" -v passes="$PASSES" 'BEGIN {
  printf "  table: median %.2f s, %.2f us per row   dialogue: median %.1f ms, %.2f us per pass\n", t, t / rows * 1e6, d * 1000, d / passes * 1e6 }'
printf '  time per row / per pass: median %.3fx, range %.3fx .. %.3fx (%d runs each, alternating)\n' \
  "$(median <"$spanish_ratios")" "$(sort -g "$spanish_ratios" | head -1)" "$(sort -g "$spanish_ratios" | tail -1)" "$RUNS"

# Peak resident memory: GNU time's %M where it is installed, the same
# getrusage figure from the measuring tool otherwise; the median of
# MEMORY_RUNS runs, as the shared library pages counted vary a little from
# run to run. time writes to a file so that its figure is not mixed with the
# program's own messages.
MEMORY_RUNS=${MEMORY_RUNS:-5}
gnu_time=no
if [ -x /usr/bin/time ] && /usr/bin/time -f %M true >/dev/null 2>&1; then gnu_time=yes; fi
peak_of() {
  local in=$1 run
  shift
  for ((run = 1; run <= MEMORY_RUNS; ++run)); do
    if [ "$gnu_time" = yes ]; then
      /usr/bin/time -o "$work/peak" -f %M "$@" <"$in" >/dev/null
      tail -1 "$work/peak"
    else
      "$measure" "$in" "$@" | field 3
    fi
  done | median
}
peak_many=$(peak_of "$input" "$program")
peak_small=$(peak_of "$small_input" "$program")
peak_one=$(peak_of "$one_input" "$program")
peak_minimal=$(peak_of "$startup_input" "$minimal")
peak_floor=$(peak_of "$input" "$floor")
table_peak() { peak_of "$1" "$program" --tabla 49; }
table_peak_one=$(table_peak "$one_table")
table_peak_small=$(table_peak "$small_table")
table_peak_many=$(table_peak "$table_input")
spanish_peak_many=$(table_peak "$spanish_table")
echo "Peak resident memory, KiB (median of $MEMORY_RUNS runs)"
echo "  program: $peak_one after 1 pass, $peak_small after $CALLGRIND_PASSES, $peak_many after $PASSES"
echo "  minimal C++ program: $peak_minimal   floor: $peak_floor"
awk -v p="$peak_many" -v m="$peak_minimal" 'BEGIN { printf "  program/minimal C++: %.2fx\n", p / m }'
echo "  table: $table_peak_one after 1 row, $table_peak_small after $CALLGRIND_PASSES, $table_peak_many after $TABLE_ROWS"
echo "  table in Spanish style: $spanish_peak_many after $TABLE_ROWS"

# Startup: the time from starting the program to its first prompt, on
# printf '5\n2\n'; rounds of each program alternate so that both see the
# same machine.
startup_program=$work/startup_program
startup_minimal=$work/startup_minimal
: >"$startup_program"
: >"$startup_minimal"
for ((round = 1; round <= STARTUP_ROUNDS; ++round)); do
  "$measure" -p -r "$STARTUP_RUNS" "$startup_input" "$program" >>"$startup_program"
  "$measure" -p -r "$STARTUP_RUNS" "$startup_input" "$minimal" >>"$startup_minimal"
done
first_p=$(field 2 <"$startup_program" | median)
first_m=$(field 2 <"$startup_minimal" | median)
whole_p=$(field 1 <"$startup_program" | median)
whole_m=$(field 1 <"$startup_minimal" | median)
printf "Startup, printf '5\\\\n2\\\\n' | %s (%d runs each, medians)\n" "$program" $((STARTUP_ROUNDS * STARTUP_RUNS))
awk -v fp="$first_p" -v fm="$first_m" -v wp="$whole_p" -v wm="$whole_m" 'BEGIN {
  printf "  first prompt: program %.0f us, minimal C++ %.0f us, ratio %.2fx\n", fp * 1e6, fm * 1e6, fp / fm
  printf "  whole run:    program %.0f us, minimal C++ %.0f us, ratio %.2fx\n", wp * 1e6, wm * 1e6, wp / wm
}'

# Instructions per pass under callgrind: the difference between a session of
# CALLGRIND_PASSES passes and one of a single pass, so startup is left out.
instructions() {
  local in=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$in" 2>&1 >/dev/null |
    awk '/Collected :/ { print $NF }'
}
if command -v valgrind >/dev/null 2>&1; then
  echo "Instructions per pass (callgrind, ($CALLGRIND_PASSES passes - 1 pass) / $((CALLGRIND_PASSES - 1)))"
  for name in program floor; do
    binary=$program
    [ "$name" = floor ] && binary=$floor
    many=$(instructions "$small_input" "$binary")
    one=$(instructions "$one_input" "$binary")
    awk -v name="$name" -v many="$many" -v one="$one" -v n="$CALLGRIND_PASSES" 'BEGIN {
      printf "  %-8s %.0f per pass (startup and one pass: %.0f)\n", name ":", (many - one) / (n - 1), one }'
  done
  many=$(instructions "$small_input" "$program" -d)
  one=$(instructions "$one_input" "$program" -d)
  awk -v many="$many" -v one="$one" -v n="$CALLGRIND_PASSES" 'BEGIN {
    printf "  %-8s %.0f per pass (startup and one pass: %.0f)\n", "-d:", (many - one) / (n - 1), one }'
  many=$(instructions "$small_table" "$program" --tabla 49)
  one=$(instructions "$one_table" "$program" --tabla 49)
  awk -v many="$many" -v one="$one" -v n="$CALLGRIND_PASSES" 'BEGIN {
    printf "  %-8s %.0f per row (startup and one row: %.0f)\n", "table:", (many - one) / (n - 1), one }'
  many=$(instructions "$small_spanish" "$program" --tabla 49)
  one=$(instructions "$one_spanish" "$program" --tabla 49)
  awk -v many="$many" -v one="$one" -v n="$CALLGRIND_PASSES" 'BEGIN {
    printf "  %-8s %.0f per row (startup and one row: %.0f)\n", "Spanish:", (many - one) / (n - 1), one }'
else
  echo "Instructions per pass: valgrind is not installed"
fi

# Correcting the students' sheets (--tabla 49 --corregir).
bash "$(dirname "$0")/sheets.sh" "$program"

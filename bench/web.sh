#!/usr/bin/env bash
# The web edition's benchmark (make bench-web): the page's size, its time
# from load to the first prompt against a plain page of 400 KiB, the
# time to answer a line after 500 typed lines against the first ones
# (bench/web_page.py, in headless Chromium), and the Node entry per pass
# against the native program, hardware and software extended, on the batch
# of bench/run.sh. The figures are recorded in bench/RESULTS.md.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build}
SOFT_BUILD=${SOFT_BUILD:-build-soft}
PASSES=${PASSES:-20000}
RUNS=${RUNS:-5}
native=$BUILD/autocorreccion
soft=$SOFT_BUILD/autocorreccion
node_entry=build/web/autocorreccion.js
page=build/web/index.html
work=$BUILD/bench
for file in "$native" "$node_entry" "$page"; do
  [ -e "$file" ] || { echo "bench-web: build $file first (make, make web)" >&2; exit 1; }
done
mkdir -p "$work"
cc -O2 -o "$work/measure" bench/measure.c
measure=$work/measure

. bench/session.sh
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "Page: $page, $(wc -c <"$page") bytes (at most 262,144)"
/usr/bin/python3 bench/web_page.py "$page" "$work"

input=$work/session.in
one=$work/session_one.in
session "$PASSES" >"$input"
session 1 >"$one"
programs=("$native" "$node_entry")
[ -x "$soft" ] && programs+=("$soft")
for program in "${programs[@]}"; do
  if ! cmp -s <("$program" <"$input") <("$native" <"$input"); then
    echo "bench-web: $program writes other bytes than $native" >&2
    exit 1
  fi
done
echo "Per pass: $PASSES passes of formula 49 less a single pass, median of $RUNS runs each, alternating"
declare -A per_pass
for ((run = 1; run <= RUNS; ++run)); do
  for program in "${programs[@]}"; do
    many=$("$measure" "$input" "$program" | awk '{ print $1 }')
    single=$("$measure" "$one" "$program" | awk '{ print $1 }')
    echo "$many $single" | awk -v n="$PASSES" '{ printf "%.9f\n", ($1 - $2) / (n - 1) }' >>"$work/per_pass_$(basename "$(dirname "$program")")_$(basename "$program")"
  done
done
for program in "${programs[@]}"; do
  file="$work/per_pass_$(basename "$(dirname "$program")")_$(basename "$program")"
  per_pass[$program]=$(median <"$file")
  rm -f "$file"
done
for program in "${programs[@]}"; do
  awk -v name="$program" -v p="${per_pass[$program]}" -v n="${per_pass[$native]}" \
    'BEGIN { printf "  %-28s %7.2f us per pass, %5.2fx the native program\n", name, p * 1e6, p / n }'
done
if [ -x "$soft" ]; then
  awk -v p="${per_pass[$node_entry]}" -v s="${per_pass[$soft]}" \
    'BEGIN { printf "  Node / native software extended: %.2fx\n", p / s }'
fi
startup=$("$measure" -r 20 "$one" "$node_entry" | awk '{ print $1 }' | median)
awk -v s="$startup" 'BEGIN { printf "  Node entry, a whole run of one pass: %.0f ms (its start included)\n", s * 1000 }'

#!/usr/bin/env bash
# The software extended type as WebAssembly runs it under Node, against the
# x87 hardware's results: the native table writer feeds the web build's
# checker. Skipped where there is no x87, no Node or no web build.
set -u
table=$1
checker=$2
. "$(dirname "$0")/lib/need.sh"
need node nodejs
if [ ! -f "$checker" ]; then
  need emcmake emscripten
  echo "SKIPPED: $checker is missing (make web)"
  exit 77
fi
"$table" | node "$checker"
statuses=("${PIPESTATUS[@]}")
if [ "${statuses[0]}" -eq 77 ]; then
  echo "SKIPPED: long double is not the x87 extended format here"
  exit 77
fi
[ "${statuses[0]}" -eq 0 ] && [ "${statuses[1]}" -eq 0 ]

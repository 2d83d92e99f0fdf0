#!/usr/bin/env bash
# The page's host under Node with asyncify's checks (tests/page_waits_test.js):
# every transcript, each read suspending the program, and no function on the
# stack of a read that asyncify leaves alone. Skipped, with the reason, when
# Node or the web build is missing.
set -u
check=$1
. "$(dirname "$0")/lib/need.sh"
need node nodejs
if [ ! -f "$check" ]; then
  need emcmake emscripten
  echo "SKIPPED: $check is missing (make web)"
  exit 77
fi
exec node "$(dirname "$0")/page_waits_test.js" "$@"

#!/usr/bin/env bash
# The page's scripts that need no browser (tests/page_scripts_test.js), on
# Node, with the page's inflater as the web build makes it; skipped, with the
# reason, without Node or the build.
set -u
. "$(dirname "$0")/lib/need.sh"
need node nodejs
if [ ! -f "$2" ]; then
  need emcmake emscripten
  echo "SKIPPED: $2 is missing (make web)"
  exit 77
fi
exec node "$(dirname "$0")/page_scripts_test.js" "$@"

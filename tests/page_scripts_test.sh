#!/usr/bin/env bash
# The page's scripts that need no browser (tests/page_scripts_test.js), on
# Node; skipped, with the reason, without it.
set -u
. "$(dirname "$0")/lib/need.sh"
need node nodejs
exec node "$(dirname "$0")/page_scripts_test.js" "$@"

#!/usr/bin/env bash
# Runs a test script on the Node entry of the web edition in place of the
# native program: on_node.sh ENTRY SCRIPT ARGS... runs SCRIPT ENTRY ARGS...
# Skipped, with the reason, when Node or the web build is missing.
set -u
entry=$1
script=$2
shift 2
. "$(dirname "$0")/lib/need.sh"
need node nodejs
if [ ! -x "$entry" ]; then
  need emcmake emscripten
  echo "SKIPPED: $entry is missing (make web)"
  exit 77
fi
exec bash "$(dirname "$0")/$script" "$entry" "$@"

#!/usr/bin/env bash
# Builds the web edition (make web) for the tests that run it: once, in the
# source tree's build/wasm, whichever build folder the tests run from; an
# up-to-date build takes a few seconds. Skipped when emscripten or Node is
# missing. It fails when the build warns.
set -u
source_dir=$1
. "$(dirname "$0")/lib/need.sh"
need emcmake emscripten
need node nodejs

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# This runs inside make test: the outer make's job server is not ours.
if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$source_dir" web JOBS="${JOBS:-2}" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "make web failed"
  exit 1
fi
# A warning of the build (an asyncify entry that names no function, an unused
# setting) is a fault of the build.
if grep -i 'warning' "$log"; then
  echo "make web warned"
  exit 1
fi
echo "web edition built in $source_dir/build/web"

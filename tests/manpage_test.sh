#!/usr/bin/env bash
# The manual page is clean for groff: no warning of any kind.
# Usage: manpage_test.sh PAGE
set -u
. "$(dirname "$0")/lib/need.sh"
need groff groff-base
warnings=$(groff -man -ww -z "$1" 2>&1) || { echo "groff failed on $1:"; echo "$warnings"; exit 1; }
[ -z "$warnings" ] || { echo "groff warns on $1:"; echo "$warnings"; exit 1; }

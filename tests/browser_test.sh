#!/usr/bin/env bash
# The page's tests in headless Chromium (tests/browser_test.py), with
# Debian's chromium, chromium-driver and python3-selenium; skipped, with the
# reason, when one of them or the web build is missing.
set -u
page=$1
. "$(dirname "$0")/lib/need.sh"
need chromium chromium
need chromedriver chromium-driver
if ! /usr/bin/python3 -c 'import selenium' 2>/dev/null; then
  echo "SKIPPED: selenium is not installed for /usr/bin/python3 (apt-get install python3-selenium)"
  exit 77
fi
if [ ! -f "$page" ]; then
  need emcmake emscripten
  echo "SKIPPED: $page is missing (make web)"
  exit 77
fi
exec /usr/bin/python3 "$(dirname "$0")/browser_test.py" "$@"

# Sourced by every test that needs a tool the build itself does not: a missing
# tool skips the test (exit 77, which CTest reports as skipped) and says which
# Debian package brings it. `make test` lists these reasons after the summary.
# Usage: need COMMAND PACKAGE
need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "SKIPPED: $1 is not installed (apt-get install $2)"
  exit 77
}

#!/usr/bin/env bash
# `make install` as a user runs it, staged below a scratch DESTDIR, with the
# default prefix and with a given one: exactly the program and its manual
# page land under the prefix, the installed program runs a whole session and
# the installed page is the source page, compressed.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR TRANSCRIPT_BASE
set -u
source_dir=$1
build_dir=$2
transcript=$3
here=$(dirname "$0")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Variables given to the make that runs ctest must not leak into this one.
unset MAKEFLAGS MFLAGS MAKELEVEL

failed=0
fail() { echo "$*"; failed=1; }

# PREFIX given to make (empty: left to its default), and where files must go.
check_install() {
  local prefix=$1 expected=$2
  local destdir="$stage/destdir${prefix//\//_}"
  local make_args=(-s --no-print-directory -C "$source_dir" install BUILD="$build_dir" DESTDIR="$destdir")
  [ -n "$prefix" ] && make_args+=(PREFIX="$prefix")
  if ! make "${make_args[@]}" >"$stage/log" 2>&1; then
    fail "make install PREFIX='$prefix' failed:"; cat "$stage/log"; return
  fi

  local program="$expected/bin/autocorreccion" page="$expected/share/man/man1/autocorreccion.1.gz"
  local files
  files=$(cd "$destdir" && find . -type f -o -type l | sed 's/^\.//' | sort)
  if [ "$files" != "$(printf '%s\n' "$program" "$page" | sort)" ]; then
    fail "make install PREFIX='$prefix' installed, below DESTDIR:"; echo "$files"; return
  fi
  [ -x "$destdir$program" ] || fail "$program is not executable"

  bash "$here/run_transcript.sh" "$destdir$program" "$transcript" || fail "installed $program failed its session"

  gzip -dc "$destdir$page" | cmp -s - "$source_dir/man/autocorreccion.1" ||
    fail "the installed $page is not man/autocorreccion.1"
}

check_install "" /usr/local
check_install /usr /usr
exit "$failed"

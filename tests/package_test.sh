#!/usr/bin/env bash
# `make package`: the Debian package names itself, its version and its
# maintainer, has its library dependencies computed, carries exactly the
# program and its manual page, and the program it carries runs a session.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION TRANSCRIPT_BASE
set -u
source_dir=$1
build_dir=$2
version=$3
transcript=$4
here=$(dirname "$0")
. "$here/lib/need.sh"
# CPack's Debian generator computes the dependencies with dpkg-shlibdeps,
# which reads the program with file.
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need file file
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL

failed=0
fail() { echo "$*"; failed=1; }

rm -f "$build_dir"/autocorreccion_*.deb
if ! make -s --no-print-directory -C "$source_dir" package BUILD="$build_dir" >"$scratch/log" 2>&1; then
  echo "make package failed:"; cat "$scratch/log"; exit 1
fi
debs=("$build_dir"/autocorreccion_*.deb)
expected_deb="$build_dir/autocorreccion_${version}_$(dpkg --print-architecture).deb"
if [ "${debs[*]}" != "$expected_deb" ]; then
  echo "make package made '${debs[*]}', expected $expected_deb"; exit 1
fi
deb=$expected_deb

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = autocorreccion ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'Name <address>': $(field Maintainer)"
# Computed from the program's shared libraries, never written by hand.
[[ "$(field Depends)" == *libc6* && "$(field Depends)" == *libstdc++6* ]] || fail "Depends: $(field Depends)"
[ "$(field Description | wc -l)" -gt 1 ] || fail "Description has no long text"

files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if [ "$files" != "$(printf '%s\n' ./usr/bin/autocorreccion ./usr/share/man/man1/autocorreccion.1.gz)" ]; then
  fail "the package carries:"; echo "$files"
fi

dpkg-deb --extract "$deb" "$scratch/root"
bash "$here/run_transcript.sh" "$scratch/root/usr/bin/autocorreccion" "$transcript" || fail "the packaged program failed its session"
exit "$failed"

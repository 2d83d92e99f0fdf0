#!/usr/bin/env bash
# Output that cannot be written is never reported as success: a full disk
# ends the program at once with a message and status 1; a reader that has
# gone away ends it by SIGPIPE (or status 1 where SIGPIPE is ignored).
# Input that cannot be read (a directory) is an error too, not the end of
# input: the session ends, then a message and status 1. Also standard input
# at its end from the start.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

printf '12\n10\n1000\n1000\n1000\n2\n2\n' >"$work/session"
timeout 10 "$program" <"$work/session" >/dev/full 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "full disk: exit status $status, expected 1"
grep -q '^autocorreccion: no se puede escribir la salida: no queda espacio en el dispositivo$' "$work/stderr" ||
  fail "full disk: no message on standard error: $(cat "$work/stderr")"

# A long session, so that the output outgrows any pipe buffer.
{ printf '0\n'; yes 1 | head -n 20000; printf '2\n2\n'; } >"$work/long"
timeout 10 "$program" <"$work/long" 2>"$work/stderr" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
case "$status" in
  141) ;;  # killed by SIGPIPE
  1) grep -q 'no se puede escribir' "$work/stderr" || fail "closed pipe: status 1 without a message" ;;
  *) fail "closed pipe: exit status $status, expected SIGPIPE (141) or 1" ;;
esac

start_screen='\f\n\n               Programa de autocorrecion\n\n Ingrese el numero de formula (cero para ayuda) >>\n'
timeout 10 "$program" <"$work" >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "unreadable input: exit status $status, expected 1"
[ "$(cat "$work/stderr")" = "autocorreccion: no se puede leer la entrada: es un directorio" ] ||
  fail "unreadable input: standard error says [$(cat "$work/stderr")]"
cmp -s "$work/stdout" <(printf "$start_screen") || fail "unreadable input: the start screen is not shown whole"

output=$(timeout 10 "$program" </dev/null | od -An -c | tr -s ' ')
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "input at its end from the start: exit status $status"
expected=$(printf "$start_screen" | od -An -c | tr -s ' ')
[ "$output" = "$expected" ] || fail "input at its end from the start: unexpected output"

[ "$failed" -eq 0 ] && echo "output and input failures reported, empty input handled"
exit "$failed"

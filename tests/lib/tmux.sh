# Sourced by the tests that drive the program in a real terminal: a tmux
# server of their own, one window of 80x25 (or as asked), and the steps a
# student takes, each waiting for the screen to show its effect.
# Usage: start_terminal COMMAND [COLUMNS ROWS]; then keys, type_text, ...
. "$(dirname "${BASH_SOURCE[0]}")/need.sh"
need tmux tmux

work=$(mktemp -d)
terminals=0
socket="$work/tmux0.sock"
status_file="$work/status0"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0

# COMMAND runs under bash in the window, and its status goes to
# $status_file; Ctrl-C ends COMMAND but not that bash. Each terminal has a
# server of its own: one that is shutting down does not take a new one with it.
start_terminal() {
  terminals=$((terminals + 1))
  socket="$work/tmux$terminals.sock"
  status_file="$work/status$terminals"
  printf 'trap : INT\n%s\necho $? >%q\nsleep 600\n' "$1" "$status_file" >"$work/command$terminals"
  tmux -S "$socket" -f /dev/null new-session -d -x "${2:-80}" -y "${3:-25}" -s student \
    "exec bash '$work/command$terminals'"
}
stop_terminal() { tmux -S "$socket" kill-server 2>/dev/null; }

screen() { tmux -S "$socket" capture-pane -p -t student; }
line() { screen | sed -n "${1}p"; }
# Named keys (Left, Home, C-d, Enter...) or literal text, as tmux sends them.
keys() { tmux -S "$socket" send-keys -t student "$@"; }
type_text() { tmux -S "$socket" send-keys -t student -l "$1"; }
type_line() { type_text "$1"; keys Enter; }
resize() { tmux -S "$socket" resize-window -t student -x "$1" -y "$2"; }

fail() {
  echo "$*"
  failures=$((failures + 1))
}

# Waits until the screen shows `text` (a fixed string), for up to 10 s.
wait_for() {
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $1"
  screen
  exit 1
}

# Waits until line N of the screen is exactly `text`, for up to 10 s.
wait_for_line() {
  for _ in $(seq 200); do
    [ "$(line "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "line $1: expected [$2], got [$(line "$1")]"
  screen
}

expect_line() {
  local got
  got=$(line "$1")
  [ "$got" = "$2" ] || fail "line $1: expected [$2], got [$got]"
}

# Some line of the screen is exactly `text`.
expect_text() {
  screen | grep -qxF -- "$1" || { fail "no line [$1] on the screen:"; screen; }
}

# The whole screen is these lines, then blank ones.
expect_screen() {
  local expected got
  expected=$(printf '%s\n' "$@")
  got=$(screen)  # without the blank lines at the end
  if [ "$got" != "$expected" ]; then
    fail "the screen differs:"
    diff <(echo "$expected") <(echo "$got")
  fi
}

# Waits for the command to end, for up to 10 s, and checks its status.
expect_status() {
  for _ in $(seq 200); do
    [ -s "$status_file" ] && break
    sleep 0.05
  done
  local got
  got=$(cat "$status_file" 2>/dev/null)
  [ "$got" = "$1" ] || fail "exit status: expected $1, got [$got]"
}

finish() {
  [ "$failures" -eq 0 ] && echo "$1"
  exit $((failures > 0))
}

// Signals at a terminal where lines are edited: the terminal is left as it
// was, and only this process is signalled.
#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace {

// What the handlers know, written before they are set (in_editor apart);
// and the editor's settings, which only the editor reads.
struct SharedState {
  int terminal = -1;
  int events = -1;  // the write end of the pipe the editor watches
  termios original{};
  volatile sig_atomic_t in_editor = 0;
  termios editing{};
  bool knows_editing = false;
};
SharedState shared;

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr char kResized = 'W';
constexpr char kContinued = 'C';

void restore_the_terminal() {
  if (shared.in_editor != 0) ::tcsetattr(shared.terminal, TCSANOW, &shared.original);
}

void tell_the_editor(char event) {
  [[maybe_unused]] const ssize_t written = ::write(shared.events, &event, 1);
}

void set_action(int signal, void (*handler)(int), int flags, const sigset_t& mask, struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = mask;
  ::sigaction(signal, &action, old);
}

sigset_t empty_set() {
  sigset_t set;
  sigemptyset(&set);
  return set;
}

// The signal stays blocked while its handler runs: sent again to this
// process, it is delivered as the handler returns, with the default action
// set.
void end_the_program(int signal) {
  const int saved = errno;
  restore_the_terminal();
  set_action(signal, SIG_DFL, 0, empty_set(), nullptr);
  ::kill(::getpid(), signal);
  errno = saved;
}

// Stops here. While stopped, the signals that end the program have their
// default action, with the terminal already restored: the kernel then ends
// a stopped program on SIGTERM (a handler would wait for a SIGCONT that
// `kill %1` does not send). Once continued, the handlers are set again.
void stop_the_program(int /*signal*/) {
  const int saved = errno;
  restore_the_terminal();
  struct sigaction mine[std::size(kEnding) + 1] {};
  set_action(SIGTSTP, SIG_DFL, 0, empty_set(), &mine[0]);
  for (std::size_t i = 0; i < std::size(kEnding); ++i) {
    ::sigaction(kEnding[i], nullptr, &mine[i + 1]);
    if (mine[i + 1].sa_handler == end_the_program) set_action(kEnding[i], SIG_DFL, 0, empty_set(), nullptr);
  }
  sigset_t stop = empty_set();
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::kill(::getpid(), SIGTSTP);
  for (std::size_t i = 0; i < std::size(kEnding); ++i) ::sigaction(kEnding[i], &mine[i + 1], nullptr);
  ::sigaction(SIGTSTP, &mine[0], nullptr);
  errno = saved;
}

// The editor's settings come back in the editor's own time (take_events),
// once the handlers above are set again.
void continue_the_program(int /*signal*/) {
  const int saved = errno;
  if (shared.in_editor != 0) tell_the_editor(kContinued);
  errno = saved;
}

void note_the_resize(int /*signal*/) {
  const int saved = errno;
  tell_the_editor(kResized);
  errno = saved;
}

}  // namespace

bool TerminalSignals::install(int fd) {
  if (::tcgetattr(fd, &shared.original) != 0) return false;
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  shared.terminal = fd;
  shared.events = pipe_[1];
  sigset_t ending = empty_set();
  for (int signal : kEnding) sigaddset(&ending, signal);
  sigaddset(&ending, SIGTSTP);
  const struct {
    int signal;
    void (*handler)(int);
    int flags;
    sigset_t mask;
  } handlers[] = {
      {SIGINT, end_the_program, 0, ending},   {SIGTERM, end_the_program, 0, ending},
      {SIGHUP, end_the_program, 0, ending},   {SIGQUIT, end_the_program, 0, ending},
      {SIGTSTP, stop_the_program, SA_RESTART, empty_set()},
      {SIGCONT, continue_the_program, SA_RESTART, empty_set()},
      {SIGWINCH, note_the_resize, SA_RESTART, empty_set()},
  };
  for (const auto& h : handlers) {
    struct sigaction old {};
    if (::sigaction(h.signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    set_action(h.signal, h.handler, h.flags, h.mask, &old_[h.signal]);
    installed_[h.signal] = true;
  }
  return true;
}

TerminalSignals::~TerminalSignals() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (installed_[signal]) ::sigaction(signal, &old_[signal], nullptr);
  }
  shared.events = -1;
  for (int fd : pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

// In the background the terminal is not the program's to set: it is set
// when the program is brought back, and continued again.
TerminalEvents TerminalSignals::take_events() {
  TerminalEvents taken;
  char bytes[64];
  for (ssize_t got; (got = ::read(pipe_[0], bytes, sizeof bytes)) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      taken.resized = taken.resized || bytes[i] == kResized;
      taken.continued = taken.continued || bytes[i] == kContinued;
    }
  }
  if (taken.continued && shared.knows_editing && ::tcgetpgrp(shared.terminal) == ::getpgrp()) {
    ::tcsetattr(shared.terminal, TCSANOW, &shared.editing);
  }
  return taken;
}

void TerminalSignals::begin_editing() { shared.in_editor = 1; }

void TerminalSignals::end_editing() { shared.in_editor = 0; }

void TerminalSignals::note_editing_settings() {
  if (!shared.knows_editing) shared.knows_editing = ::tcgetattr(shared.terminal, &shared.editing) == 0;
}

// The program's own handling of signals while lines are edited at a
// terminal. A signal that ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) restores the terminal's settings, puts back the default action
// and sends the signal again, to this process alone, so that it ends with
// the status that signal gives and whoever started it is not signalled.
// SIGTSTP restores the settings and stops; SIGCONT has the editor take its
// settings back and draw the line again; SIGWINCH has it drawn again. A
// handler does only what is safe in one: tcsetattr, sigaction,
// sigprocmask, kill, getpid and write.
#pragma once

#include <csignal>

// What the signals since the last look ask of the editor.
struct TerminalEvents {
  bool resized = false;    // the window has a new size
  bool continued = false;  // the program was stopped and goes on
};

// One at a time: the handlers share one state.
class TerminalSignals {
 public:
  TerminalSignals() = default;
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;
  // The handlers that were there before, and the pipe closed.
  ~TerminalSignals();

  // Takes the settings the terminal on `fd` has now as the ones to restore,
  // and sets the handlers (a signal that is ignored stays ignored). False
  // when that cannot be done.
  bool install(int fd);
  // Readable when there are events to take.
  int events() const { return pipe_[0]; }
  // The events since the last call; after a continue, with the editor's
  // settings set again on the terminal.
  TerminalEvents take_events();
  // Around the editor's wait for a line, when the terminal is in the
  // editor's settings, which a signal undoes and a continue brings back.
  void begin_editing();
  void end_editing();
  // Called once the editor has set its settings: those a continue restores.
  void note_editing_settings();

 private:
  int pipe_[2] = {-1, -1};
  bool installed_[NSIG] = {};
  struct sigaction old_[NSIG] {};
};

// The dialogue's pass loop, one for every formula: the clear, the heading,
// the inputs asked first, the pass, the repeat question, until the student
// leaves the formula. Values a read cannot take keep the ones they had.
#pragma once

#include <span>

#include "core/numbers/books.h"
#include "core/runtime/formula.h"
#include "core/runtime/inputs.h"
#include "core/runtime/screen.h"
#include "platform/console.h"

// Told of each pass as it goes: what its screens show, when each screen
// has shown its figures (before the next prompt), and when the whole pass
// has (before its repeat question). The workings of -d, the student's
// sheet of -c and the page's pictures are listeners; each may print
// through the console or the screen it was given, in its turn.
class PassListener {
 public:
  // A pass of `formula` starts, the inputs asked first given. A listener
  // that records the pass hands the book the pass is to run with.
  virtual TracingBook* pass_starts(const Formula& /*formula*/) { return nullptr; }
  // The screen is about to be cleared: what a listener holds of it goes
  // first.
  virtual void clearing() {}
  // A line or verdict the screen has just shown.
  virtual void line_shown(const ScreenLine& /*line*/) {}
  virtual void verdict_shown(const Verdict& /*verdict*/, bool /*holds*/, const ScreenLine& /*when_holds*/) {}
  // The screen's figures are all shown, on the values given so far.
  virtual void screen_ends(const GivenValues& /*given*/) {}
  // The pass has shown everything.
  virtual void pass_done(const Formula& /*formula*/, const GivenValues& /*given*/) {}

 protected:
  ~PassListener() = default;
};

// What shows a dialogue's passes: the screen that prints them, and the
// listeners told of them, in this order.
struct PassDisplay {
  Screen& screen;
  std::span<PassListener* const> listeners = {};
};

// One pass of `formula` on values given all at once, shown on `display`
// and told to its listeners as the dialogue tells them.
void run_pass(const Formula& formula, const GivenValues& given, const PassDisplay& display);

// Passes of `formula` until the repeat question is answered with anything
// but 1, shown on `display`. A failed read keeps the value an input had in
// the pass before.
void run_formula(Console& console, const Formula& formula, const PassDisplay& display);

// The dialogue's pass loop, one for every formula: the clear, the heading,
// the inputs asked first, the pass, the repeat question, until the student
// leaves the formula. Values a read cannot take keep the ones they had.
#pragma once

#include "core/numbers/books.h"
#include "core/runtime/formula.h"
#include "core/runtime/inputs.h"
#include "core/runtime/screen.h"
#include "platform/console.h"

// Told when each pass of the dialogue has shown everything, before its
// repeat question: a front end that does something with a whole pass (the
// page draws it).
class PassObserver {
 public:
  virtual void pass_done(const Formula& formula, const GivenValues& given) = 0;

 protected:
  ~PassObserver() = default;
};

// Told when a pass starts, and when each screen of it has shown its figures,
// before the next prompt, with the values the pass has been given so far
// (the student's sheet, -c, asks for it there).
class ScreenEndListener {
 public:
  virtual void pass_starts(const Formula& formula) = 0;
  virtual void screen_ends(const GivenValues& given) = 0;

 protected:
  ~ScreenEndListener() = default;
};

// Records each pass that shows its workings (-d): hands over the book a
// pass runs with, and writes the workings of each screen before the next
// prompt.
class PassTracer {
 public:
  virtual TracingBook& start_pass() = 0;
  virtual void screen_ends() = 0;

 protected:
  ~PassTracer() = default;
};

// What shows a dialogue's passes: the screen, which prints them on the
// console (and may do more), and who is told when each ends, if anyone.
struct PassDisplay {
  Screen& screen;
  PassObserver* passes = nullptr;
  // With each figure's working (-d): the screen below `screen` that writes
  // them, whose book the passes run with; nullptr for none.
  PassTracer* working = nullptr;
  // Correcting the student's sheet (-c): the screen below `screen` that
  // asks for it at the end of each screen; nullptr for none.
  ScreenEndListener* sheet = nullptr;
};

// Passes of `formula` until the repeat question is answered with anything
// but 1, shown on `display`. A failed read keeps the value an input had in
// the pass before.
void run_formula(Console& console, const Formula& formula, const PassDisplay& display);

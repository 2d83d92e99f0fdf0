// The formula modules, one per formula number: each one's dialogue entry,
// which runs its own pass loop and returns 0 when the student leaves it, and
// what a table needs of it, its inputs and one pass on given values.
#pragma once

#include <span>

#include "core/inputs.h"
#include "core/screen.h"
#include "platform/console.h"

// The dialogue: prompts and reads on the console; everything a pass shows
// goes to `screen`, which prints it on that console.
int F9(Console& console, Screen& screen);
int F12(Console& console, Screen& screen);
int F36(Console& console, Screen& screen);
int F49(Console& console, Screen& screen);
int F71(Console& console, Screen& screen);
int F108(Console& console, Screen& screen);

// A formula as a table runs it: its inputs in the dialogue's order, and one
// pass (the same computation and present step as the dialogue's) on values
// given for every input the pass asks for.
struct TableFormula {
  int number;
  std::span<const InputField> inputs;
  void (*pass)(const PassValues& values, Screen& screen);
};

extern const TableFormula kTable9;
extern const TableFormula kTable12;
extern const TableFormula kTable36;
extern const TableFormula kTable49;
extern const TableFormula kTable71;
extern const TableFormula kTable108;

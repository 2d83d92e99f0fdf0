// The formula menu, and a whole session of it on a console.
#pragma once

#include "core/runtime/pass.h"
#include "core/runtime/screen.h"
#include "platform/console.h"

// The menu loop: start screen, formula number, the formula, another formula?
// The formulas show their passes on `display`.
void run_menu(Console& console, const PassDisplay& display);

// The menu until the student leaves or input ends, then everything still
// held is shown and written. Returns the exit status. Throws OutputFailed,
// and InputFailed once what was held is shown, as at the end of input.
int run_session(Console& console);
// The same with every pass shown on `display`, whose screen must print on
// the console what it is told (the page's screen, a screen that also
// collects figures in tests).
int run_session(Console& console, const PassDisplay& display);

// The formula menu, and a whole session of it on a console.
#pragma once

#include "platform/console.h"

// The menu loop: start screen, formula number, the formula, another formula?
int run_menu(Console& console);

// The menu until the student leaves or input ends, then everything still
// held is shown and written. Returns the exit status. Throws OutputFailed.
int run_session(Console& console);

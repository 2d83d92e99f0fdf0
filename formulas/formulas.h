// Entry functions of the formula modules, one per formula number. Each runs
// its own pass loop and returns 0 when the student leaves it.
#pragma once

#include "platform/console.h"

int F9(Console& console);
int F12(Console& console);
int F36(Console& console);
int F49(Console& console);
int F71(Console& console);
int F108(Console& console);

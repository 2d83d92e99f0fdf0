// The directory of formulas, formula number 0.
#pragma once

#include "platform/console.h"

int F0(Console& console);

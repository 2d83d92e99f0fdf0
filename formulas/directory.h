// The directory of formulas, formula number 0.
#pragma once

#include "platform/console.h"

inline constexpr int kDirectoryNumber = 0;

// The registry's formulas, one line each, shown again while the student asks.
void F0(Console& console);

// The directory of formulas, formula number 0.
#pragma once

#include "platform/console.h"

#include "core/screen.h"

// Shows nothing through `screen`: the directory has no figures.
int F0(Console& console, Screen& screen);

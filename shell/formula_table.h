// The formula table: which entry function answers which formula number.
#pragma once

#include "platform/console.h"

using FormulaEntry = int (*)(Console&);

// The entry for `number`, or nullptr when no formula has that number.
FormulaEntry find_formula(int number);

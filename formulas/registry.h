// The formula table: which entry function answers which formula number.
#pragma once

#include <span>

#include "core/screen.h"
#include "formulas/formulas.h"
#include "platform/console.h"

// A formula's dialogue: prompts and reads on the console, everything its
// passes show through the screen.
using FormulaEntry = int (*)(Console&, Screen&);

// The entry for `number`, or nullptr when no formula has that number.
FormulaEntry find_formula(int number);

// The formula a table can run for `number`, or nullptr: every formula of the
// menu but the directory.
const TableFormula* find_table_formula(int number);
// Those formulas, in the order the directory lists them.
std::span<const TableFormula* const> table_formulas();

// The registry: every formula's descriptor, by number, in the order the
// directory lists them. The directory itself is number 0 (formulas/directory.h).
#pragma once

#include <span>

#include "core/runtime/formula.h"

// Every formula, in the order of the directory.
std::span<const Formula* const> formulas();
// The formula of this number, or nullptr: no formula has it (the directory
// is none).
const Formula* find_formula(int number);

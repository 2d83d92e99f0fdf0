// Reads a figure's working back, as a student would check it: the second
// line is the first with each name replaced by that name's value, every
// line of values evaluated exactly (rationals) gives the next, and the last
// is the figure as the screen prints it, within the screen's rounding.
//
// Each decimal of a line stands for the stored value it reads back to: an
// integer below 2^24 exactly, any other within 2^-23 of itself, so every
// value is bounded by an interval; sqrt is bounded too. A step that scales
// a stored value (RB1 / 1000) must scale the value the line before gave.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tests/lib/working_arithmetic.h"

// The value of each name a working may mention, as the pass stored it (a
// float, or a constant's double); nothing for a name it does not know.
using NameValues = std::function<std::optional<double>(std::string_view name)>;

// A working, its lines each ending in a newline: "" when it reads back,
// else what does not.
std::string check_working(std::string_view working, const NameValues& names);
// A verdict's line: its comparison, the same with values, and an outcome
// that the values give.
std::string check_verdict(std::string_view line, const NameValues& names);

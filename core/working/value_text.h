// The text of a value in a working: the shortest decimal that reads back to
// it at its own width (0.7f and the double 0.7 are both "0.7"; an integer
// constant as its digits), written as number text writes it.
#pragma once

#include <string>

#include "core/numbers/trace.h"
#include "platform/number_text.h"

void append_value_text(std::string& out, Extended value, Width width);

// The shortest digits of a positive finite value at `width`, for comparing
// two texts by the values they read as.
DecimalDigits value_digits(Extended magnitude, Width width);

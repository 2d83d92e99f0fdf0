// Whether a value read whole is one that single precision holds, and how
// the program says it is not: the rule of the value prompts and of the
// answer tables' input cells.
#pragma once

#include <optional>
#include <string_view>

#include "platform/console.h"

// What is wrong with `value`, read from `number` (the text it was read
// from, with its prefix and unit if any): TooLarge when it rounded to an
// infinity ("1e39", 500 digits), TooSmall when it rounded to 0 though a
// digit other than 0 stands before its exponent ("1e-50"); nothing for any
// other value, a subnormal ("1e-40") and a written 0 ("0e-50") included.
std::optional<EntryFault> range_fault(std::string_view number, float value);

// What is wrong with a value of `fault` (TooLarge or TooSmall), as it
// follows the value quoted: "es demasiado grande (máximo 3.4e38)", "es
// demasiado pequeño: quedaría en 0".
std::string_view range_fault_words(EntryFault fault);

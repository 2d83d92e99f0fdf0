// Values beyond single precision, told from those it holds.
#include "platform/value_range.h"

#include <algorithm>
#include <cmath>

namespace {

// A number written that is not 0 (a digit other than 0 before its
// exponent) stored as 0.
bool lost_to_zero(std::string_view number, float value) {
  if (value != 0.0f) return false;
  const std::size_t exponent = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, exponent);
  return std::any_of(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; });
}

}  // namespace

std::optional<EntryFault> range_fault(std::string_view number, float value) {
  if (std::isinf(value)) return EntryFault::TooLarge;
  if (lost_to_zero(number, value)) return EntryFault::TooSmall;
  return std::nullopt;
}

std::string_view range_fault_words(EntryFault fault) {
  return fault == EntryFault::TooLarge ? "es demasiado grande (máximo 3.4e38)" : "es demasiado pequeño: quedaría en 0";
}

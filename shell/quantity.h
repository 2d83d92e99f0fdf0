// The precision model: a quantity is stored in single precision and every
// operation on it happens in 80-bit extended precision.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the precision model needs x87 extended precision: long double with a 64-bit significand");

// The format formulas are evaluated in.
using Extended = long double;

// A stored value. Reading it yields an Extended, so any expression built from
// quantities and constants is evaluated in extended precision exactly as
// written; storing a result rounds it to single precision once.
class Quantity {
 public:
  constexpr Quantity() = default;
  constexpr Quantity(Extended value) : stored_(static_cast<float>(value)) {}  // NOLINT: rounding on store is the model
  constexpr operator Extended() const { return stored_; }  // NOLINT: every use computes in extended precision
  constexpr float stored() const { return stored_; }

 private:
  float stored_ = 0.0f;
};

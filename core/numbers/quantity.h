// The precision model: a quantity is stored in single precision and every
// operation on it happens in 80-bit extended precision.
#pragma once

#include <type_traits>

#include "platform/extended.h"

static_assert(!std::is_same_v<Extended, long double> || kLongDoubleIsX87Extended,
              "formulas are evaluated in the x87 80-bit extended format: long double serves only where it is that "
              "format (64-bit significand, 15-bit exponent); elsewhere Extended must be the software SoftExtended");

// A stored value. Reading it yields an Extended, so any expression built from
// quantities and constants is evaluated in extended precision exactly as
// written; storing a result rounds it to single precision once.
class Quantity {
 public:
  constexpr Quantity() = default;
  constexpr Quantity(Extended value) : stored_(static_cast<float>(value)) {}  // NOLINT: rounding on store is the model
  // A plain number (a typed entry, a constant of either width) is widened
  // exactly to Extended first, so it stores as an expression would.
  template <class T>
    requires std::is_arithmetic_v<T>
  constexpr Quantity(T value) : Quantity(Extended(value)) {}  // NOLINT: as above
  constexpr operator Extended() const { return stored_; }  // NOLINT: every use computes in extended precision
  // The stored value at a fixed width, for the few places that need one
  // (a double argument to sqrt); the same with either Extended.
  explicit constexpr operator float() const { return stored_; }
  explicit constexpr operator double() const { return stored_; }
  constexpr float stored() const { return stored_; }

 private:
  float stored_ = 0.0f;
};

// Values at their widths as shortest decimals. An extended value is taken
// apart into its significand and exponent, whichever type Extended is.
#include "core/working/value_text.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

enum class Class { zero, finite, infinite, nan };

struct Parts {
  Class kind;
  bool negative;
  std::uint64_t significand;
  int exponent;
};

[[maybe_unused]] Parts parts_of(long double v) {
  if (std::isnan(v)) return {Class::nan, false, 0, 0};
  const bool negative = std::signbit(v);
  if (std::isinf(v)) return {Class::infinite, negative, 0, 0};
  if (v == 0) return {Class::zero, negative, 0, 0};
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1), exact
  return {Class::finite, negative, static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

[[maybe_unused]] Parts parts_of(const SoftExtended& v) {
  const extended_detail::Unpacked u = extended_detail::unpack(v);
  switch (u.kind) {
    case extended_detail::Kind::zero: return {Class::zero, u.negative, 0, 0};
    case extended_detail::Kind::infinite: return {Class::infinite, u.negative, 0, 0};
    case extended_detail::Kind::nan: return {Class::nan, false, 0, 0};
    case extended_detail::Kind::finite: break;
  }
  return {Class::finite, u.negative, u.significand, u.exponent};
}

// The integer constants a formula writes are far below this; one beyond it
// (a 64-bit constant of its top half) is written as a double is.
constexpr double kIntegerTop = 9223372036854775808.0;  // 2^63

// The extended format's quantum below its normals; shortest_digits needs
// the magnitude within double range, which every constant a formula writes
// is in.
constexpr int kExtendedMinQuantum = -16445;
bool within_double_range(const Parts& p) {
  const int top = p.exponent + 63 - std::countl_zero(p.significand);
  return top >= -1022 && top <= 1023;
}

void append_extended(std::string& out, Extended v) {
  const Parts p = parts_of(v);
  if (p.kind != Class::finite || !within_double_range(p)) {
    append_shortest(out, static_cast<double>(v));
    return;
  }
  append_decimal(out, p.negative, shortest_digits(p.significand, p.exponent, 64, kExtendedMinQuantum));
}

}  // namespace

void append_value_text(std::string& out, Extended value, Width width) {
  switch (width) {
    case Width::integer:
      // Integers are written in full, as a formula writes them.
      if (std::fabs(static_cast<double>(value)) < kIntegerTop) {
        append_int(out, static_cast<std::int64_t>(static_cast<double>(value)));
        return;
      }
      break;
    case Width::single: append_shortest(out, static_cast<float>(value)); return;
    case Width::double_precision: break;
    case Width::extended: append_extended(out, value); return;
  }
  append_shortest(out, static_cast<double>(value));
}

DecimalDigits value_digits(Extended magnitude, Width width) {
  if (width == Width::single) return shortest_digits(static_cast<float>(magnitude));
  if (width == Width::extended) {
    const Parts p = parts_of(magnitude);
    if (within_double_range(p)) return shortest_digits(p.significand, p.exponent, 64, kExtendedMinQuantum);
  }
  return shortest_digits(static_cast<double>(magnitude));
}

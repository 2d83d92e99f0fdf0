// Reads numbers as typed by the student: a decimal point or a comma, an
// optional exponent, the longest complete number on the line.
#include "platform/number_reading.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/big_integer.h"
#include "platform/bit_cast.h"
#include "platform/console.h"
#include "platform/entry_check.h"
#include "platform/extended.h"
#include "platform/number_shape.h"

namespace {

using namespace number_shape;

float convert(const NumberShape& shape) {
  return decimal_to_float(shape.negative, shape.integer_digits, shape.fraction_digits, exponent_value(shape));
}

// Skips blanks and empty lines, taking lines as needed; the current line then
// has a character that is not blank.
void skip_blanks(Console& console) {
  for (;;) {
    const std::string_view rest = console.line_rest();
    std::size_t i = 0;
    while (i < rest.size() && is_blank(rest[i])) ++i;
    console.consume(i);
    if (i < rest.size()) return;
    console.take_line();
  }
}

}  // namespace

namespace {

using extended_detail::U128;

// The significant digits of a decimal number, from its first digit that is
// not 0 to its last: value = digits x 10^exponent.
struct SignificantDigits {
  std::string_view integer_digits;
  std::string_view fraction_digits;
  std::size_t first = 0;  // index of the first significant digit in I then F
  std::size_t count = 0;  // 0 when every digit is 0
  std::int64_t exponent = 0;

  char at(std::size_t i) const {
    i += first;
    return i < integer_digits.size() ? integer_digits[i] : fraction_digits[i - integer_digits.size()];
  }
};

SignificantDigits significant_digits(std::string_view integer_digits, std::string_view fraction_digits,
                                     std::int64_t exponent) {
  SignificantDigits d{integer_digits, fraction_digits};
  std::size_t first = integer_digits.find_first_not_of('0');
  if (first == std::string_view::npos) {
    const std::size_t in_fraction = fraction_digits.find_first_not_of('0');
    if (in_fraction == std::string_view::npos) return d;
    first = integer_digits.size() + in_fraction;
  }
  std::size_t last = fraction_digits.find_last_not_of('0');
  last = last != std::string_view::npos ? integer_digits.size() + last : integer_digits.find_last_not_of('0');
  d.first = first;
  d.count = last - first + 1;
  // The digit at index i of I then F weighs 10^(|I| - 1 - i).
  d.exponent = exponent + static_cast<std::int64_t>(integer_digits.size()) - 1 - static_cast<std::int64_t>(last);
  return d;
}

// 5^0 to 5^27.
constexpr std::uint64_t kPowersOfFive[] = {
    1u, 5u, 25u, 125u, 625u, 3125u, 15625u, 78125u, 390625u, 1953125u, 9765625u, 48828125u, 244140625u,
    1220703125u, 6103515625u, 30517578125u, 152587890625u, 762939453125u, 3814697265625u, 19073486328125u,
    95367431640625u, 476837158203125u, 2384185791015625u, 11920928955078125u, 59604644775390625u,
    298023223876953125u, 1490116119384765625u, 7450580596923828125u};
constexpr int kMostFastExponent = 27;  // 5^27 < 2^63
constexpr std::size_t kMostFastDigits = 19;

// The float nearest to (sig + f) x 2^exponent, ties to even, where 0 <= f < 1
// and f > 0 exactly when `sticky`: the one rounding of every conversion.
float round_to_float(bool negative, U128 sig, int exponent, bool sticky) {
  using extended_detail::kFloatFormat;
  const extended_detail::Rounded r = extended_detail::round_to(sig, exponent, sticky, kFloatFormat);
  std::uint32_t bits = negative ? 0x80000000u : 0;
  if (r.overflow) {
    bits |= 0x7F800000u;
  } else {
    // A normal significand's integer bit carries into the exponent field.
    bits += (static_cast<std::uint32_t>(r.quantum - kFloatFormat.min_quantum) << 23) +
            static_cast<std::uint32_t>(r.significand);
  }
  return bit_cast<float>(bits);
}

// Up to 19 digits and a power of ten within 5^27: the exact product, or a
// quotient of at least 64 bits and whether it has a remainder, in 128 bits.
// value = D x 10^E = D x 5^E x 2^E.
float fast_conversion(bool negative, std::uint64_t digits, int exponent) {
  if (exponent >= 0) return round_to_float(negative, U128{digits} * kPowersOfFive[exponent], exponent, false);
  const std::uint64_t divisor = kPowersOfFive[-exponent];
  const int shift = 127 - extended_detail::bit_length(digits);
  const U128 numerator = U128{digits} << shift;
  return round_to_float(negative, numerator / divisor, exponent - shift, numerator % divisor != 0);
}

// Any other number of digits and exponent within the range of float. A
// float halfway point has at most about 115 significant digits, so digits
// past the first kKeptDigits only tell that the value lies above the digits
// kept: they become the sticky flag.
constexpr std::size_t kKeptDigits = 200;

float big_conversion(bool negative, const SignificantDigits& d) {
  const std::size_t kept = std::min(d.count, kKeptDigits);
  const bool truncated = kept < d.count;  // the last digit is never 0
  const auto exponent = static_cast<int>(d.exponent + static_cast<std::int64_t>(d.count - kept));
  BigInteger value;
  for (std::size_t i = 0; i < kept; ++i) {
    value.multiply(10);
    value.add(static_cast<std::uint32_t>(d.at(i) - '0'));
  }
  if (exponent >= 0) {
    value.multiply_by_power_of_five(exponent);
    const int dropped = std::max(value.bit_length() - 128, 0);
    const bool sticky = truncated || value.any_bit_below(dropped);
    value.shift_right(dropped);
    return round_to_float(negative, value.low_128(), exponent + dropped, sticky);
  }
  // A quotient of 66 or 67 bits by long division, one bit at a time.
  BigInteger divisor(1);
  divisor.multiply_by_power_of_five(-exponent);
  const int shift = 66 + divisor.bit_length() - value.bit_length();
  if (shift >= 0) {
    value.shift_left(shift);
  } else {
    divisor.shift_left(-shift);
  }
  constexpr int kQuotientBits = 67;
  divisor.shift_left(kQuotientBits - 1);
  U128 quotient = 0;
  for (int i = kQuotientBits; i-- > 0;) {
    quotient <<= 1;
    if (compare(value, divisor) >= 0) {
      value.subtract(divisor);
      quotient |= 1;
    }
    divisor.shift_right(1);
  }
  return round_to_float(negative, quotient, exponent - shift, truncated || !value.is_zero());
}

}  // namespace

// value = D x 10^E with D's first digit not 0 lies in [10^(n-1+E), 10^(n+E)):
// at 10^39 and above it is beyond FLT_MAX and the last halfway point above
// it; below 10^-46 it is below half the least subnormal (7.0e-46).
float decimal_to_float(bool negative, std::string_view integer_digits, std::string_view fraction_digits,
                       std::int64_t exponent) {
  exponent = std::clamp(exponent, -kExponentBound, kExponentBound);
  const SignificantDigits d = significant_digits(integer_digits, fraction_digits, exponent);
  const float zero = negative ? -0.0f : 0.0f;
  if (d.count == 0) return zero;
  const std::int64_t order = static_cast<std::int64_t>(d.count) + d.exponent;
  if (order > 39) return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  if (order < -45) return zero;
  if (d.count <= kMostFastDigits && d.exponent >= -kMostFastExponent && d.exponent <= kMostFastExponent) {
    std::uint64_t digits = 0;
    for (std::size_t i = 0; i < d.count; ++i) digits = digits * 10 + static_cast<std::uint64_t>(d.at(i) - '0');
    return fast_conversion(negative, digits, static_cast<int>(d.exponent));
  }
  return big_conversion(negative, d);
}

ScannedFloat scan_float(std::string_view text) {
  const NumberShape shape = shape_of(text);
  if (shape.length == 0) return {0, 0.0f};
  return {shape.length, convert(shape)};
}

ScannedInt scan_int(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && is_sign(text[i])) negative = text[i++] == '-';
  const std::size_t digits = count_digits(text, i);
  if (digits == 0) return {0, 0};
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
  std::int64_t magnitude = 0;
  for (char c : text.substr(i, digits)) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  return {i + digits, static_cast<int>(value)};
}

namespace {
// A front end that asks again has shown the notice and dropped the line.
bool asked_again(Console& console, std::string_view rest, EntryKind kind, std::optional<std::string_view> unit) {
  const std::optional<EntryNotTaken> fault =
      entry_fault(console.current_line(), rest, kind, console.value_syntax(), unit);
  return fault.has_value() && console.entry_not_taken(*fault);
}

// scanf's conversion on the console: skip blanks, scan, consume or discard.
template <class Target, class Scanned>
bool read_number(Console& console, Target& target, Scanned (&scan)(std::string_view), EntryKind kind,
                 std::optional<std::string_view> unit = std::nullopt) {
  for (;;) {
    skip_blanks(console);
    const std::string_view rest = console.line_rest();
    if (console.observes_entries() && asked_again(console, rest, kind, unit)) continue;
    const Scanned scanned = scan(rest);
    if (scanned.length == 0) {
      console.discard_line();
      return false;
    }
    console.take(scanned.length);
    target = scanned.value;
    return true;
  }
}
}  // namespace

bool read_float(Console& console, float& target) {
  return read_number(console, target, scan_float, EntryKind::Value);
}

bool read_int(Console& console, int& target) { return read_number(console, target, scan_int, EntryKind::Answer); }

bool read_value(Console& console, float& target, std::optional<std::string_view> unit) {
  if (console.value_syntax() == ValueSyntax::Prefixed) {
    return read_number(console, target, scan_prefixed_float, EntryKind::Value, unit);
  }
  return read_number(console, target, scan_float, EntryKind::Value, unit);
}

// The tolerance decided on decimals: at once in double precision where the
// difference is plainly inside or outside, exactly in big integers near the
// edge.
#include "core/marking/tolerance.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/big_integer.h"
#include "platform/number_text.h"

namespace {

// A decimal in double precision, within a few units in the last place.
double approximate(const WrittenDecimal& d) {
  double value = static_cast<double>(d.digits);
  for (int i = 0; i < d.exponent; ++i) value *= 10;
  for (int i = 0; i > d.exponent; --i) value /= 10;
  return d.negative ? -value : value;
}

// An exact non-negative value: mantissa x 2^two x 5^five.
struct Exact {
  unsigned __int128 mantissa = 0;
  int two = 0;
  int five = 0;
};

Exact exact_of(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction x 2^exponent, 0.5 <= fraction < 1
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  return {mantissa, exponent - 53, 0};
}

BigInteger big_of(unsigned __int128 value) {
  BigInteger big(static_cast<std::uint64_t>(value >> 64));
  big.shift_left(32);
  big.add(static_cast<std::uint32_t>(value >> 32));
  big.shift_left(32);
  big.add(static_cast<std::uint32_t>(value));
  return big;
}

// The value scaled by 2^-two x 5^-five of the common scale.
BigInteger scaled(const Exact& value, int two, int five) {
  BigInteger big = big_of(value.mantissa);
  big.multiply_by_power_of_five(value.five - five);
  big.shift_left(value.two - two);
  return big;
}

// Whether every scaled value stays well inside the big integers.
bool fits(const Exact& a, const Exact& b, const Exact& c, int two, int five) {
  const Exact* values[] = {&a, &b, &c};
  return std::none_of(std::begin(values), std::end(values), [&](const Exact* e) {
    return (e->two - two) + 3 * (e->five - five) > BigInteger::kBits - 200;
  });
}

bool within_exactly(const WrittenDecimal& written, double value, double reference, double percent) {
  const Exact s{written.digits, written.exponent, written.exponent};
  const Exact v = value == 0 ? Exact{} : exact_of(std::fabs(value));
  Exact limit;  // percent x reference, to be compared with 100 |s - v|
  if (reference != 0) {
    const Exact p = exact_of(percent);
    const Exact r = exact_of(reference);
    // Two 53-bit mantissas: their product fits 106 bits.
    limit = {p.mantissa * r.mantissa, p.two + r.two, 0};
  }
  const int two = std::min({s.two, v.two, limit.two});
  const int five = std::min({s.five, v.five, limit.five});
  if (!fits(s, v, limit, two, five)) {
    const double difference = std::fabs(approximate(written) - value);
    return difference * 100 <= percent * reference;
  }
  BigInteger a = scaled(s, two, five);
  BigInteger b = scaled(v, two, five);
  const BigInteger bound = scaled(limit, two, five);
  const bool same_sign = written.is_zero() || value == 0 || written.negative == (value < 0);
  if (!same_sign) {
    // |s| + |v| <= bound / 100 exactly when 100 |s| <= bound - 100 |v|.
    a.multiply(100);
    b.multiply(100);
    if (compare(b, bound) > 0) return false;
    BigInteger room = bound;
    room.subtract(b);
    return compare(a, room) <= 0;
  }
  if (compare(a, b) < 0) std::swap(a, b);
  a.subtract(b);
  a.multiply(100);
  return compare(a, bound) <= 0;
}

}  // namespace

WrittenDecimal written_decimal(float value) {
  WrittenDecimal d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  const DecimalDigits digits = shortest_digits(std::fabs(value));
  for (int i = 0; i < digits.count; ++i) d.digits = d.digits * 10 + static_cast<std::uint64_t>(digits.digits[i] - '0');
  d.exponent = digits.point - digits.count;
  return d;
}

ScreenDecimal screen_decimal(std::string_view text) {
  ScreenDecimal screen;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    screen.decimal.negative = true;
    ++i;
  }
  bool point = false;
  bool any = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return {};
    any = true;
    // Eighteen significant digits hold in 64 bits; a screen prints fewer
    // but for huge values, whose last digits are then dropped.
    if (screen.significant >= 18) {
      if (!point) ++screen.decimal.exponent;
      continue;
    }
    if (point) --screen.decimal.exponent;
    screen.decimal.digits = screen.decimal.digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (screen.decimal.digits != 0) ++screen.significant;
  }
  screen.read = any;
  return screen;
}

bool same_number(const WrittenDecimal& a, const WrittenDecimal& b) {
  if (a.is_zero() || b.is_zero()) return a.is_zero() && b.is_zero();
  if (a.negative != b.negative) return false;
  WrittenDecimal x = a;
  WrittenDecimal y = b;
  for (WrittenDecimal* d : {&x, &y}) {
    while (d->digits % 10 == 0) {
      d->digits /= 10;
      ++d->exponent;
    }
  }
  return x.digits == y.digits && x.exponent == y.exponent;
}

bool within(const WrittenDecimal& written, double value, double reference, double fraction) {
  const double percent = fraction * 100;
  const double difference = std::fabs(approximate(written) - value);
  const double limit = fraction * reference;
  // Plainly inside or outside: the double errors are far smaller than
  // these margins.
  if (limit > 0) {
    if (difference < limit * (1 - 1e-9)) return true;
    if (difference > limit * (1 + 1e-9)) return false;
  } else if (difference > (std::fabs(value) + std::fabs(approximate(written))) * 1e-9) {
    return false;
  }
  return within_exactly(written, value, reference, percent);
}

// The shortest decimal of a float and of a double: read back by the
// program's own reader, no shorter digit string reads back, the text rule
// for tiny and huge values, and agreement with the C library.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/number_reading.h"
#include "platform/number_text.h"

namespace {

template <class Real>
std::string shortest(Real v) {
  std::string out;
  append_shortest(out, v);
  return out;
}

TEST(ShortestDecimal, WritesEachValueAsItsFewestDigits) {
  EXPECT_EQ(shortest(0.7f), "0.7");
  EXPECT_EQ(shortest(0.7), "0.7");
  EXPECT_EQ(shortest(1.1), "1.1");
  EXPECT_EQ(shortest(0.693), "0.693");
  EXPECT_EQ(shortest(0.1f), "0.1");
  EXPECT_EQ(shortest(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(shortest(static_cast<double>(0.7f)), "0.699999988079071");
  EXPECT_EQ(shortest(5.0f), "5");
  EXPECT_EQ(shortest(100000.0f), "100000");
  EXPECT_EQ(shortest(0.000021f), "0.000021");
  EXPECT_EQ(shortest(16777216.0f), "16777216");
  EXPECT_EQ(shortest(16777218.0f), "16777218");
  EXPECT_EQ(shortest(1234.5f), "1234.5");
  EXPECT_EQ(shortest(-10.0f), "-10");
  EXPECT_EQ(shortest(0.0f), "0");
  EXPECT_EQ(shortest(-0.0f), "-0");
  EXPECT_EQ(shortest(-0.0), "-0");
}

// Plain up to six zeros between the point and the first digit, or after the
// last digit; an exponent of two digits at least beyond that.
TEST(ShortestDecimal, TinyAndHugeValuesTakeAnExponent) {
  EXPECT_EQ(shortest(1e-7f), "0.0000001");
  EXPECT_EQ(shortest(1.5e-7f), "0.00000015");
  EXPECT_EQ(shortest(1e-8f), "1e-08");
  EXPECT_EQ(shortest(1e-9f), "1e-09");
  EXPECT_EQ(shortest(-2.5e-12f), "-2.5e-12");
  EXPECT_EQ(shortest(1e6f), "1000000");
  EXPECT_EQ(shortest(12000000.0f), "12000000");
  EXPECT_EQ(shortest(1e7f), "1e+07");
  EXPECT_EQ(shortest(25000000.0f), "25000000");
  EXPECT_EQ(shortest(2.5e8f), "2.5e+08");
  EXPECT_EQ(shortest(FLT_MAX), "3.4028235e+38");
  EXPECT_EQ(shortest(FLT_MIN), "1.1754944e-38");
  EXPECT_EQ(shortest(std::numeric_limits<float>::denorm_min()), "1e-45");
  EXPECT_EQ(shortest(DBL_MAX), "1.7976931348623157e+308");
  EXPECT_EQ(shortest(DBL_MIN), "2.2250738585072014e-308");
  EXPECT_EQ(shortest(std::numeric_limits<double>::denorm_min()), "5e-324");
  EXPECT_EQ(shortest(1e100), "1e+100");
}

// For a reader of plain decimals alone: the same digits, never an exponent.
TEST(ShortestDecimal, PlainlyWrittenTakesEveryZero) {
  const auto plain = [](float v) {
    std::string out;
    append_plain_shortest(out, v);
    return out;
  };
  EXPECT_EQ(plain(1e-7f), "0.0000001");
  EXPECT_EQ(plain(4.7e-9f), "0.0000000047");
  EXPECT_EQ(plain(1e8f), "100000000");
  EXPECT_EQ(plain(2.2e7f), "22000000");
  EXPECT_EQ(plain(4700.0f), "4700");
  EXPECT_EQ(plain(0.2f), "0.2");
  EXPECT_EQ(plain(62.5f), "62.5");
  EXPECT_EQ(plain(-12.0f), "-12");
  EXPECT_EQ(plain(FLT_MAX), "340282350000000000000000000000000000000");
  EXPECT_EQ(plain(0.0f), "0");
}

TEST(ShortestDecimal, InfinitiesAndNaNAsTheScreenWritesThem) {
  EXPECT_EQ(shortest(std::numeric_limits<float>::infinity()), "Inf");
  EXPECT_EQ(shortest(-std::numeric_limits<float>::infinity()), "-Inf");
  EXPECT_EQ(shortest(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(shortest(-std::numeric_limits<double>::infinity()), "-Inf");
  EXPECT_EQ(shortest(-std::numeric_limits<double>::quiet_NaN()), "NaN");
}

// The decimal D x 10^(point - count) that `digits` stands for, as a digit
// string and an exponent.
struct Decimal {
  std::string digits;
  int exponent;
};
Decimal decimal_of(const DecimalDigits& d) { return {std::string(d.digits, d.count), d.point - d.count}; }

float read_float(const Decimal& d) { return decimal_to_float(false, d.digits, "", d.exponent); }
double read_double(const Decimal& d) {
  const std::string text = d.digits + "e" + std::to_string(d.exponent);
  return std::strtod(text.c_str(), nullptr);
}

// The two decimals of one digit fewer on either side of `d`: d cut to
// count - 1 digits, and that plus one in its last digit. If no decimal of
// count - 1 digits (or fewer) reads back to the value, neither of these does;
// and if either does, the value is not written in its fewest digits.
std::vector<Decimal> one_digit_fewer(const Decimal& d) {
  if (d.digits.size() < 2) return {};
  Decimal below{d.digits.substr(0, d.digits.size() - 1), d.exponent + 1};
  Decimal above = below;
  std::size_t i = above.digits.size();
  while (i > 0 && above.digits[i - 1] == '9') above.digits[--i] = '0';
  if (i == 0) {
    above.digits.insert(above.digits.begin(), '1');
  } else {
    ++above.digits[i - 1];
  }
  return {below, above};
}

// A value's digits read back to it with the reader, no shorter digits do,
// and the text reads back whole with scan_float.
void expect_shortest_float(float v) {
  const DecimalDigits d = shortest_digits(v);
  ASSERT_EQ(read_float(decimal_of(d)), v) << v;
  for (const Decimal& fewer : one_digit_fewer(decimal_of(d))) {
    ASSERT_NE(read_float(fewer), v) << v << " also reads from " << fewer.digits << "e" << fewer.exponent;
  }
  const std::string text = shortest(v);
  const ScannedFloat scanned = scan_float(text);
  ASSERT_EQ(scanned.length, text.size()) << text;
  ASSERT_EQ(scanned.value, v) << text;
}

void expect_shortest_double(double v) {
  const DecimalDigits d = shortest_digits(v);
  ASSERT_EQ(read_double(decimal_of(d)), v) << v;
  for (const Decimal& fewer : one_digit_fewer(decimal_of(d))) {
    ASSERT_NE(read_double(fewer), v) << v << " also reads from " << fewer.digits << "e" << fewer.exponent;
  }
  const std::string text = shortest(v);
  ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
}

std::uint64_t next_pattern(std::uint64_t& state) {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Every exponent of the format, each with the significands at its ends (a
// power of two has its lower neighbour twice as close), the subnormals'
// and a run of random ones; and a float in every few of two whole binades.
TEST(ShortestDecimal, EveryFloatExponentReadsBackInItsFewestDigits) {
  std::uint64_t state = 23;
  for (std::uint32_t field = 0; field < 255; ++field) {
    std::vector<std::uint32_t> fractions = {0, 1, 2, 3, 1u << 22, (1u << 23) - 1, (1u << 23) - 2};
    for (int i = 0; i < 64; ++i) fractions.push_back(static_cast<std::uint32_t>(next_pattern(state)) & ((1u << 23) - 1));
    for (std::uint32_t fraction : fractions) {
      const float v = bit_cast<float>(field << 23 | fraction);
      if (v != 0) expect_shortest_float(v);
    }
  }
  for (std::uint32_t bits = 0x3F800000u; bits < 0x3F800000u + (1u << 23); bits += 61) expect_shortest_float(bit_cast<float>(bits));
  for (std::uint32_t bits = 0x36000000u; bits < 0x36000000u + (1u << 23); bits += 97) expect_shortest_float(bit_cast<float>(bits));
}

TEST(ShortestDecimal, EveryDoubleExponentReadsBackInItsFewestDigits) {
  std::uint64_t state = 25;
  const std::uint64_t mask = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t field = 0; field < 2047; ++field) {
    std::vector<std::uint64_t> fractions = {0, 1, 2, std::uint64_t{1} << 51, mask, mask - 1};
    for (int i = 0; i < 8; ++i) fractions.push_back(next_pattern(state) & mask);
    for (std::uint64_t fraction : fractions) {
      const double v = bit_cast<double>(field << 52 | fraction);
      if (v != 0) expect_shortest_double(v);
    }
  }
}

// The fewest digits n with which the C library's correctly rounded "%.ng"
// reads back; the shortest decimal has no more, and the same digits when it
// has as many (both are then the nearest decimal of that length).
template <class Real>
std::string c_library_shortest(Real v, int most) {
  char buffer[64];
  for (int n = 1;; ++n) {
    std::snprintf(buffer, sizeof buffer, "%.*g", n, static_cast<double>(v));
    const bool back = sizeof(Real) == sizeof(float) ? std::strtof(buffer, nullptr) == static_cast<float>(v)
                                                      : std::strtod(buffer, nullptr) == static_cast<double>(v);
    if (back || n == most) return buffer;
  }
}

std::string digits_of(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  digits.erase(0, first == std::string::npos ? digits.size() : first);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

TEST(ShortestDecimal, AgreesWithTheCLibraryOnRandomValues) {
  std::uint64_t state = 108;
  for (int i = 0; i < 60000; ++i) {
    const float v = bit_cast<float>(static_cast<std::uint32_t>(next_pattern(state)));
    if (!std::isfinite(v) || v == 0) continue;
    const std::string ours = shortest(v);
    ASSERT_EQ(std::strtof(ours.c_str(), nullptr), v) << ours;
    const std::string theirs = digits_of(c_library_shortest(v, 9));
    const std::string mine = digits_of(ours);
    ASSERT_LE(mine.size(), theirs.size()) << ours;
    if (mine.size() == theirs.size()) {
      ASSERT_EQ(mine, theirs) << ours;
    }
  }
  for (int i = 0; i < 30000; ++i) {
    const double v = bit_cast<double>(next_pattern(state));
    if (!std::isfinite(v) || v == 0) continue;
    const std::string ours = shortest(v);
    ASSERT_EQ(std::strtod(ours.c_str(), nullptr), v) << ours;
    const std::string theirs = digits_of(c_library_shortest(v, 17));
    const std::string mine = digits_of(ours);
    ASSERT_LE(mine.size(), theirs.size()) << ours;
    if (mine.size() == theirs.size()) {
      ASSERT_EQ(mine, theirs) << ours;
    }
  }
}

}  // namespace

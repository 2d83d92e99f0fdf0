// Number text: rounding, the sign rule, infinities, NaN and the conversions.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/bit_cast.h"

namespace {

std::string fixed(double v, int decimals = 6) {
  std::string out;
  append_fixed(out, v, decimals);
  return out;
}

struct FixedCase {
  double value;
  int decimals;
  const char* text;
};

TEST(NumberText, RoundsTheExactBinaryValueTiesToEven) {
  const FixedCase cases[] = {
      {0.0078125, 6, "0.007812"},     // halfway, down to the even digit
      {0.0234375, 6, "0.023438"},     // halfway, up to the even digit
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {0.0625, 3, "0.062"},
      {0.25, 1, "0.2"},
      {0.35, 1, "0.3"},                // 0.34999999999999997779...
      {double{0.7f}, 1, "0.7"},        // 0.699999988 shown with one decimal
      {double{0.001f}, 6, "0.001000"},
      {double{0.001f} * 1000000, 6, "1000.000047"},
      {double{1e-6f}, 6, "0.000001"},
      {double{0.005f} * 1000000, 6, "4999.999888"},
      {12.0, 6, "12.000000"},
      {150.0, 2, "150.00"},
  };
  for (const FixedCase& c : cases) EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberText, NoMinusSignWhenEveryPrintedDigitIsZero) {
  EXPECT_EQ(fixed(-0.0), "0.000000");
  EXPECT_EQ(fixed(-0.0000001), "0.000000");
  EXPECT_EQ(fixed(-0.0000005), "0.000000");  // just below half a unit: rounds to zero
  EXPECT_EQ(fixed(-0.0000006), "-0.000001");
  EXPECT_EQ(fixed(-0.04, 1), "0.0");
  EXPECT_EQ(fixed(-0.0000002), "0.000000");
  EXPECT_EQ(fixed(-0.0000002 * 1000), "-0.000200");
  EXPECT_EQ(fixed(-0.0000002 * 1000000), "-0.200000");
  EXPECT_EQ(fixed(-1.5, 2), "-1.50");
}

TEST(NumberText, InfinityAndNaNReplaceTheWholeNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(fixed(inf), "Inf");
  EXPECT_EQ(fixed(-inf), "-Inf");
  EXPECT_EQ(fixed(inf, 3), "Inf");
  EXPECT_EQ(fixed(nan), "NaN");
  EXPECT_EQ(fixed(-nan), "NaN");
  EXPECT_EQ(fixed(nan, 2), "NaN");
}

TEST(NumberText, LargeAndTinyValuesAreWrittenInFull) {
  EXPECT_EQ(fixed(FLT_MAX), "340282346638528859811704183484516925440.000000");
  const std::string biggest = fixed(-DBL_MAX);
  EXPECT_EQ(biggest.size(), 1 + 309 + 1 + 6u);
  EXPECT_EQ(biggest.substr(0, 18), "-17976931348623157");
  EXPECT_EQ(fixed(FLT_MIN), "0.000000");
  EXPECT_EQ(fixed(std::nextafter(0.0, 1.0)), "0.000000");
  EXPECT_EQ(fixed(1e15, 3), "1000000000000000.000");
}

// glibc's printf prints the exact binary value rounded ties to even, as the
// program must; only its "-0.000000" differs from the program's sign rule.
std::string c_library_fixed(double v, int decimals) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  std::string text = buffer;
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// A fixed sequence of 64-bit patterns (splitmix64).
std::uint64_t next_pattern(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Every finite value, whichever way it is converted, against printf: ties
// at every decimal count, the halfway points around zero, the ends of the
// integer range (near 1e12) and of the double range, single-precision
// values and their scaled copies, and random doubles of every magnitude.
TEST(NumberText, AgreesWithTheCLibraryOnFiniteValues) {
  std::vector<double> values = {0.0, DBL_MIN, DBL_TRUE_MIN, DBL_MAX, 5e-7, 5e-4, 5e-3, 5e-2, 0.5, 1e12, 999999999999.99988,
                                std::nextafter(1e12, 0.0), std::nextafter(1e12, 2e12), 0x1p40, 0x1p52, 0x1p53 + 2, 0x1p64};
  for (double v : {5e-7, 5e-4, 5e-3, 5e-2, 0.5}) {
    values.push_back(std::nextafter(v, 0.0));
    values.push_back(std::nextafter(v, 1.0));
  }
  for (int odd = 1; odd < 4096; odd += 2) {  // halfway cases for 1, 2, 3 and 6 decimals, and finer
    // cppcheck-suppress useStlAlgorithm
    for (double unit : {0x1p-2, 0x1p-3, 0x1p-4, 0x1p-7, 0x1p-20}) values.push_back(odd * unit);
  }
  std::uint64_t state = 49;
  for (int i = 0; i < 10000; ++i) {
    const std::uint64_t pattern = next_pattern(state);
    values.push_back(bit_cast<double>(pattern));                                  // any magnitude
    values.push_back(bit_cast<double>((pattern & 0x800FFFFFFFFFFFFFu) | ((0x3B0u + pattern % 0x90u) << 52)));  // 2^-79 .. 2^64
    const float stored = bit_cast<float>(static_cast<std::uint32_t>(pattern >> 32) & 0xBFFFFFFFu);  // |x| < 2
    values.push_back(stored);
    values.push_back(static_cast<double>(static_cast<long double>(stored) * 1000000.0));
  }
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    for (int decimals : {6, 3, 2, 1}) {
      for (double signed_value : {v, -v}) {
        ASSERT_EQ(fixed(signed_value, decimals), c_library_fixed(signed_value, decimals)) << signed_value << " " << decimals;
      }
    }
  }
}

// Every decimal count from 0 to 9, which the big-integer path serves beyond
// 6 decimals and at 1e12 and above: ties at each count (odd multiples of
// 2^-k need k decimals), the smallest values, and every magnitude.
TEST(NumberText, AgreesWithTheCLibraryAtEveryDecimalCount) {
  std::vector<double> values = {0.0, 0.5, 1.5, 2.5, DBL_TRUE_MIN, DBL_MIN, DBL_MAX, 1e12, 0x1p53 - 1, 0x1p63, 0x1p1023,
                                4503599627370495.5, 999999999999.5};
  for (int k = 1; k <= 10; ++k) {
    for (int odd = 1; odd < 64; odd += 2) values.push_back(std::ldexp(odd, -k));
  }
  std::uint64_t state = 71;
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t pattern = next_pattern(state);
    values.push_back(bit_cast<double>(pattern & 0x7FFFFFFFFFFFFFFFu));
    values.push_back(bit_cast<double>((pattern & 0x000FFFFFFFFFFFFFu) | ((0x427u + pattern % 0x3D0u) << 52)));  // 2^40 and up
  }
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    for (int decimals = 0; decimals <= 9; ++decimals) {
      for (double signed_value : {v, -v}) {
        const std::string text = c_library_fixed(signed_value, decimals);
        ASSERT_EQ(fixed(signed_value, decimals), text) << signed_value << " " << decimals;
        // The significant digits it shows, counted from the C library's text.
        const std::size_t first = text.find_first_of("123456789");
        const auto digits = first == std::string::npos ? 0 : std::count_if(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                                                                          [](char c) { return c >= '0' && c <= '9'; });
        ASSERT_EQ(fixed_significant_digits(signed_value, decimals), digits) << text;
      }
    }
  }
}

TEST(NumberText, FormatsEachConversionInPlace) {
  std::string out;
  const PrintArg args[] = {{false, 0.5, 0}, {true, 0, -12}, {false, 2.25, 0}, {false, 0.7, 0}, {false, 1.0 / 3, 0}};
  append_formatted(out, "\nA =%f B =%d C =%.1f D =%.2f E =%.3f end", args, 5);
  EXPECT_EQ(out, "\nA =0.500000 B =-12 C =2.2 D =0.70 E =0.333 end");
}

TEST(NumberText, IntegersCoverTheWholeRange) {
  std::string out;
  append_int(out, INT_MIN);
  out += ' ';
  append_int(out, INT_MAX);
  out += ' ';
  append_int(out, 0);
  out += ' ';
  append_int(out, INT64_MIN);
  out += ' ';
  append_int(out, INT64_MAX);
  EXPECT_EQ(out, "-2147483648 2147483647 0 -9223372036854775808 9223372036854775807");
}

}  // namespace

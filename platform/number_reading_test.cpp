// Number reading: the grammar, the comma, partial prefixes, range, clamping.
#include "platform/number_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct FloatCase {
  const char* text;
  std::size_t length;
  float value;
};

TEST(ScanFloat, TakesTheLongestCompleteNumber) {
  const float inf = std::numeric_limits<float>::infinity();
  const FloatCase cases[] = {
      {"12", 2, 12.0f},
      {"-5", 2, -5.0f},
      {"+3", 2, 3.0f},
      {".5", 2, 0.5f},
      {"-.5", 3, -0.5f},
      {"4.7e3", 5, 4700.0f},
      {"1e-6", 4, 1e-6f},
      {"1E+2", 4, 100.0f},
      {"0.001", 5, 0.001f},
      {"0,7", 3, 0.7f},  // a comma is the decimal separator too
      {",5", 2, 0.5f},
      {"1.", 2, 1.0f},
      {"1.e2", 4, 100.0f},
      {"1e", 1, 1.0f},    // the "e" is left for the next read
      {"1e+", 1, 1.0f},
      {"4k7", 1, 4.0f},
      {"12abc", 2, 12.0f},
      {"3 4", 1, 3.0f},
      {"1,5,3", 3, 1.5f},
      {"1e999999999", 11, inf},
      {"-1e99999999999999999999", 23, -inf},
      {"99999999999999999999e-20", 24, 1.0f},
  };
  for (const FloatCase& c : cases) {
    const ScannedFloat got = scan_float(c.text);
    EXPECT_EQ(got.length, c.length) << c.text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(c.value)) << c.text;
  }
}

TEST(ScanFloat, FindsNoNumber) {
  const std::string_view texts[] = {"", "-", "+", ".", ",", "-.", "e5", "abc", " 5", "\n", "--5", "\xff", std::string_view("\0 5", 3)};
  for (std::string_view text : texts) EXPECT_EQ(scan_float(text).length, 0u) << text;
}

TEST(ScanFloat, RoundsCorrectlyToSinglePrecision) {
  EXPECT_EQ(scan_float("16777217").value, 16777216.0f);  // halfway: to even
  EXPECT_EQ(scan_float("16777219").value, 16777220.0f);
  EXPECT_EQ(scan_float("16777217.000000000000000000001").value, 16777218.0f);  // just past halfway
  EXPECT_EQ(scan_float("0.1").value, 0.1f);
  EXPECT_EQ(scan_float("0.7").value, 0.7f);
  EXPECT_EQ(scan_float("3.4028235e38").value, 3.4028235e38f);
  EXPECT_EQ(scan_float("3.5e38").value, std::numeric_limits<float>::infinity());
}

TEST(ScanFloat, UnderflowGivesSubnormalsOrZeroOfTheSign) {
  const float subnormal = scan_float("1e-40").value;
  EXPECT_EQ(subnormal, 1e-40f);
  EXPECT_EQ(std::fpclassify(subnormal), FP_SUBNORMAL);
  EXPECT_EQ(scan_float("1.4e-45").value, std::numeric_limits<float>::denorm_min());
  const float tiny = scan_float("1e-50").value;
  EXPECT_EQ(tiny, 0.0f);
  EXPECT_FALSE(std::signbit(tiny));
  const float negative_tiny = scan_float("-1e-999999999").value;
  EXPECT_EQ(negative_tiny, 0.0f);
  EXPECT_TRUE(std::signbit(negative_tiny));
  EXPECT_TRUE(std::signbit(scan_float("-0").value));
  EXPECT_TRUE(std::signbit(scan_float("-0e999999999").value));
}

TEST(ScanFloat, VeryLongDigitStrings) {
  const std::string huge = "1" + std::string(2000, '0');
  EXPECT_EQ(scan_float(huge).length, huge.size());
  EXPECT_EQ(scan_float(huge).value, std::numeric_limits<float>::infinity());
  const std::string small = "0." + std::string(40, '0') + "1";
  EXPECT_EQ(scan_float(small).value, 1e-41f);
  const std::string long_one = "1." + std::string(5000, '0') + "1";
  EXPECT_EQ(scan_float(long_one).value, 1.0f);
  const std::string zeros = std::string(3000, '0') + "25e-1";
  EXPECT_EQ(scan_float(zeros).value, 2.5f);
}

struct IntCase {
  const char* text;
  std::size_t length;
  int value;
};

TEST(ScanInt, SignDigitsAndClamping) {
  const IntCase cases[] = {
      {"12", 2, 12},
      {"-9", 2, -9},
      {"+7", 2, 7},
      {"0", 1, 0},
      {"12.5", 2, 12},
      {"1e3", 1, 1},
      {"2147483647", 10, INT_MAX},
      {"2147483648", 10, INT_MAX},
      {"-2147483648", 11, INT_MIN},
      {"-2147483649", 11, INT_MIN},
      {"99999999999999999999", 20, INT_MAX},
      {"-99999999999999999999", 21, INT_MIN},
      {"", 0, 0},
      {"-", 0, 0},
      {"x1", 0, 0},
      {".5", 0, 0},
  };
  for (const IntCase& c : cases) {
    const ScannedInt got = scan_int(c.text);
    EXPECT_EQ(got.length, c.length) << c.text;
    if (c.length > 0) {
      EXPECT_EQ(got.value, c.value) << c.text;
    }
  }
}

}  // namespace

// Number reading: the grammar, the comma, partial prefixes, range, clamping.
#include "platform/number_reading.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/bit_cast.h"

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
    EXPECT_EQ(bit_cast<std::uint32_t>(got.value), bit_cast<std::uint32_t>(c.value)) << c.text;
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

// Each text reads as the plain decimal beside it does, bit for bit, and
// leaves what the last column shows for the next read.
struct PrefixCase {
  const char* text;
  const char* as_if;
  const char* left;
};

TEST(ScanPrefixedFloat, ReadsAsThePlainDecimal) {
  const PrefixCase cases[] = {
      {"4k7", "4700", ""},
      {"4K7", "4700", ""},
      {"4,7k", "4700", ""},
      {"4.7k", "4700", ""},
      {"100nF", "100e-9", ""},
      {"2M2", "2200000", ""},
      {"2.2M", "2200000", ""},
      {"2,2meg", "2200000", ""},
      {"1MEG", "1000000", ""},
      {"1meg", "1000000", ""},
      {"1mEg", "1000000", ""},
      {"2meg2", "2000000", "2"},  // no decimals after "meg"
      {"2megohm", "2000000", ""},
      {"10m", "0.01", ""},
      {"10mA", "0.01", ""},
      {"1me", "0.001", ""},  // not "meg": milli, then a unit
      {"10uF", "10e-6", ""},
      {"10\xc2\xb5" "F", "10e-6", ""},  // µ, the micro sign
      {"10\xce\xbc" "F", "10e-6", ""},  // μ, the Greek mu
      {"4\xc2\xb5" "7", "4.7e-6", ""},
      {"1p", "1e-12", ""},
      {"1n5", "1.5e-9", ""},
      {"3G3", "3.3e9", ""},
      {"4R7", "4.7", ""},
      {"0R22", "0.22", ""},
      {"560R", "560", ""},
      {"560ohm", "560", ""},
      {"5F", "5", ""},
      {"10kHz", "10000", ""},
      {"1e3k", "1e6", ""},
      {"1E-3k", "1", ""},
      {"-4k7", "-4700", ""},
      {"+4k7", "4700", ""},
      {".5k", "500", ""},
      {"-0k", "-0", ""},
      {"1e39k", "1e42", ""},     // infinite
      {"1e-46k", "1e-43", ""},   // a subnormal, not 0
      {"1e999999999k", "1e999999999", ""},
      {"4.7k3", "4700", "3"},    // a separator: no decimals after the prefix
      {"4.k7", "4000", "7"},
      {"4k7e3", "4700", "3"},    // "e" is a unit letter here
      {"4k7.5", "4700", ".5"},
      {"1e", "1", ""},           // the "e" scan_float leaves is a unit letter
      {"1e+", "1", "+"},
      {"10k 5", "10000", " 5"},
      // Parts as they are marked: N, U and P for n, u and p, r for R; no peta.
      {"4N7", "4.7e-9", ""},
      {"100NF", "100e-9", ""},
      {"100UF", "100e-6", ""},
      {"10PF", "10e-12", ""},
      {"1P", "1e-12", ""},
      {"4r7", "4.7", ""},
      {"0r1", "0.1", ""},
      // A code that begins with its prefix, its digits the decimals.
      {"R47", "0.47", ""},
      {"r47", "0.47", ""},
      {"n47", "0.47e-9", ""},
      {"N47", "0.47e-9", ""},
      {"\xc2\xb5" "1", "0.1e-6", ""},
      {"\xce\xbc" "1", "0.1e-6", ""},
      {"k47", "470", ""},
      {"K47", "470", ""},
      {"M1", "100000", ""},
      {"p5", "0.5e-12", ""},
      {"-R47", "-0.47", ""},
      {"+k47", "470", ""},
      {"n47F", "0.47e-9", ""},
      {"\xc2\xb5" "1F", "0.1e-6", ""},
      {"R47 ohm", "0.47", ""},
      {"k47 5", "470", " 5"},
      // Units after the prefix: the ohm sign both ways, degrees.
      {"4k7\xce\xa9", "4700", ""},
      {"4k7\xe2\x84\xa6", "4700", ""},
      {"10\xce\xa9", "10", ""},
      {"25\xc2\xb0" "C", "25", ""},
      {"25\xc2\xb0", "25", ""},
      {"4k7ohms", "4700", ""},
      // One space before the prefix or the unit, where it ends the word.
      {"10 k", "10000", ""},
      {"10 K", "10000", ""},
      {"10 k 5", "10000", " 5"},
      {"2,2 k", "2200", ""},
      {"100 nF", "100e-9", ""},
      {"10 mA", "0.01", ""},
      {"10 ms", "0.01", ""},
      {"1 meg", "1000000", ""},
      {"1 MEG", "1000000", ""},
      {"10 k\xce\xa9", "10000", ""},
      {"10 kohm", "10000", ""},
      {"10 k ohm", "10000", ""},
      {"10 k \xe2\x84\xa6", "10000", ""},
      {"10 P", "10e-12", ""},
      {"4k7 ohm", "4700", ""},
      {"4k7 ohms", "4700", ""},
      {"4k7 Ohm", "4700", ""},
      {"4k7 \xce\xa9", "4700", ""},
      {"25 \xc2\xb0" "C", "25", ""},
      {"25 \xc2\xb0", "25", ""},
      {"5 V", "5", ""},
      {"5 A", "5", ""},
      {"5 W", "5", ""},
      {"5 F", "5", ""},
      {"50 Hz", "50", ""},
      {"5 s", "5", ""},
      {"5 V 6", "5", " 6"},
      // A space not crossed: what follows is a value of its own, or no unit.
      {"10 k47", "10", " k47"},   // 10, then the code k47
      {"10 5", "10", " 5"},
      {"10  k", "10", "  k"},     // two spaces
      {"10\tk", "10", "\tk"},     // a tab
      {"10 kx", "10", " kx"},
      {"10 Kelvin", "10", " Kelvin"},
      {"10 ohmios", "10", " ohmios"},
      {"10 V5", "10", " V5"},
      {"10 x", "10", " x"},
      {"4k7 ohm,", "4700", " ohm,"},
      {"4k7  ohm", "4700", "  ohm"},
      {"7\xc2", "7", "\xc2"},  // half a micro sign is no prefix
      // Rounded once, from the decimal: 16777.219 in single precision times
      // 1000 would give 16777218.
      {"16777.219k", "16777219", ""},
      {"16777k217", "16777217", ""},
  };
  for (const PrefixCase& c : cases) {
    const std::string_view text(c.text);
    const ScannedFloat got = scan_prefixed_float(text);
    const ScannedFloat plain = scan_float(c.as_if);
    EXPECT_EQ(got.length, text.size() - std::string_view(c.left).size()) << c.text;
    EXPECT_EQ(bit_cast<std::uint32_t>(got.value), bit_cast<std::uint32_t>(plain.value)) << c.text;
    // The decimal a notice shows for it reads back as the same value.
    const ScannedFloat shown = scan_float(prefixed_decimal_text(text));
    EXPECT_EQ(bit_cast<std::uint32_t>(shown.value) & 0x7fffffffu, bit_cast<std::uint32_t>(got.value) & 0x7fffffffu)
        << c.text << " shown as " << prefixed_decimal_text(text);
  }
  EXPECT_EQ(scan_prefixed_float("1e39k").value, std::numeric_limits<float>::infinity());
  EXPECT_EQ(std::fpclassify(scan_prefixed_float("1e-46k").value), FP_SUBNORMAL);
  EXPECT_TRUE(std::signbit(scan_prefixed_float("-0k").value));
  EXPECT_EQ(scan_prefixed_float("16777.219k").value, 16777220.0f);
}

TEST(ScanPrefixedFloat, APrefixAloneIsNoNumber) {
  for (const char* text : {"k", "meg", "meg5", "R", "-R", "\xc2\xb5", "-k", ".k", "k.5", "", "e3", " k", "k\xce\xa9",
                           "\xce\xa9", "\xc2\xb0\x43", "V", "ohm"}) {
    EXPECT_EQ(scan_prefixed_float(text).length, 0u) << text;
  }
}

// The value a notice says -p reads: the decimal as written, without prefix
// or unit, fixed-point up to twenty characters.
TEST(PrefixedDecimalText, TheDecimalAsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"4k7", "4700"},
      {"10m", "0.01"},
      {"100NF", "0.0000001"},
      {"-4N7", "-0.0000000047"},
      {"1p", "0.000000000001"},
      {"1e-3p", "0.000000000000001"},
      {"1e-9p", "1e-21"},
      {"0R22", "0.22"},
      {"4.70k", "4700"},
      {"123.456k", "123456"},
      {"1,5e-3", "0.0015"},
      {"2meg2", "2000000"},
      {"1G", "1000000000"},
      {"1e30k", "1e33"},
      {"12345678901234567890123", "1.2345678901234567890123e22"},
      {"-0k", "0"},
      {"000.000", "0"},
      {"x", ""},
      {"", ""},
  };
  for (const auto& [text, decimal] : cases) EXPECT_EQ(prefixed_decimal_text(text), decimal) << text;
}

// glibc's strtof rounds correctly, as the program must: the same bits for
// the same text, on every path of the conversion.
void expect_as_c_library(const std::string& text) {
  const ScannedFloat got = scan_float(text);
  ASSERT_EQ(got.length, text.size()) << text;
  const float expected = std::strtof(text.c_str(), nullptr);
  ASSERT_EQ(bit_cast<std::uint32_t>(got.value), bit_cast<std::uint32_t>(expected)) << text;
}

// A fixed sequence of 64-bit patterns (splitmix64).
std::uint64_t next_pattern(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// The exact decimal text of a double, with `digits` digits after the point.
std::string exact_text(double v, int digits) {
  std::vector<char> buffer(static_cast<std::size_t>(digits) + 16);
  std::snprintf(buffer.data(), buffer.size(), "%.*e", digits, v);
  return buffer.data();
}

// Halfway between two neighbouring floats, exactly (a tie, to even), a hair
// above it (up) and a hair below it (down), for floats of every kind:
// subnormal, normal, the largest (whose upper neighbour is the overflow
// threshold). Long texts pass the digits the conversion keeps, so that the
// digits past them must still count.
TEST(ScanFloat, HalfwayPointsAgreeWithTheCLibrary) {
  std::vector<float> floats = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::max(), 1.0f, 0.1f, 16777216.0f};
  std::uint64_t state = 9;
  for (int i = 0; i < 3000; ++i) {
    const auto bits = static_cast<std::uint32_t>(next_pattern(state)) & 0x7FFFFFFFu;
    const float f = bit_cast<float>(bits);
    if (std::isfinite(f)) floats.push_back(f);
    floats.push_back(bit_cast<float>(bits & 0x807FFFFFu));  // subnormal
  }
  for (float f : floats) {
    const double next = f == std::numeric_limits<float>::max() ? 0x1p128 : std::nextafter(f, INFINITY);
    const double halfway = (static_cast<double>(f) + next) / 2;  // exact: 26 bits at most
    const std::string tie = exact_text(halfway, 160);
    // The tie's digits, then more digits ending in 1, then its exponent.
    const auto above = [&tie](std::size_t zeros) {
      std::string text = tie;
      text.insert(tie.find('e'), std::string(zeros, '0') + "1");
      return text;
    };
    expect_as_c_library(tie);
    expect_as_c_library(above(0));
    expect_as_c_library(above(300));
    expect_as_c_library(exact_text(std::nextafter(halfway, 0.0), 400));
    expect_as_c_library("-" + tie);
  }
}

// Random texts: few digits or many, leading zeros, the point anywhere and an
// exponent that spans the whole range of float and beyond its ends.
TEST(ScanFloat, RandomTextsAgreeWithTheCLibrary) {
  std::uint64_t state = 12;
  for (int i = 0; i < 60000; ++i) {
    const std::uint64_t pattern = next_pattern(state);
    static const int lengths[] = {1, 3, 7, 9, 12, 19, 20, 25, 40, 120, 250};
    const int length = lengths[pattern % 11];
    std::string digits(static_cast<std::size_t>((pattern >> 8) % 4 == 0 ? (pattern >> 10) % 5 : 0), '0');
    std::uint64_t digit_state = pattern;
    for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + next_pattern(digit_state) % 10);
    const auto point = static_cast<std::size_t>((pattern >> 16) % (digits.size() + 1));
    const int order = static_cast<int>((pattern >> 24) % 110) - 60;  // of the first digit typed
    std::string text = (pattern >> 40) % 2 == 0 ? "" : "-";
    text += digits.substr(0, point) + "." + digits.substr(point) + "e" + std::to_string(order - static_cast<int>(point));
    expect_as_c_library(text);
  }
}

// The ends of the range: subnormals, the least and largest floats, and the
// thresholds of underflow to zero and of overflow.
TEST(ScanFloat, EndsOfTheRangeAgreeWithTheCLibrary) {
  const char* texts[] = {"1.401298464324817e-45", "7.006492321624085e-46", "7.006492321624086e-46", "7.0064923216240854e-46",
                         "1e-46",  "2.8e-45", "1.1754942e-38", "1.17549435e-38", "1.1754944e-38",
                         "3.4028234e38", "3.40282356779733661637539395458142568448e38",
                         "3.40282356779733661637539395458142568447e38", "3.40282356779733661637539395458142568449e38",
                         "9.99e38", "1e39", "0.000000000000000000000000000000000000000000001", "123456789012345678901234567890",
                         "4.7e3", "1e-6", "0.1", "0.7", "330", "2.2e-9"};
  for (const char* text : texts) expect_as_c_library(text);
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

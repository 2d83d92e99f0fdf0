// Number text: rounding, the sign rule, infinities, NaN and the conversions.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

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
  EXPECT_EQ(out, "-2147483648 2147483647 0");
}

}  // namespace

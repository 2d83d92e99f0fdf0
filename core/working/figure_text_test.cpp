// A working's last line: the screen's text of the figure where it shows
// four significant digits, else the first of its line's copies that does,
// else more decimals, else the shortest decimal.
#include "core/working/figure_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

std::string text(const std::vector<ScaledFigure>& scales) {
  std::string out = "=";
  append_figure_text(out, scales);
  return out.substr(1);
}

TEST(FigureText, TheFirstScaleThatShowsFourSignificantDigits) {
  const double ib = 0.0000213930;
  const std::vector<ScaledFigure> amps = {{ib, 6, "A"}, {ib * 1000, 6, "mA"}, {ib * 1000000, 6, "uA"}};
  EXPECT_EQ(text(amps), "0.021393 mA");
  const double th = 0.0000024299;
  EXPECT_EQ(text({{th, 6, "s"}, {th * 1000, 6, "ms"}, {th * 1000000, 6, "us"}}), "0.002430 ms");
  EXPECT_EQ(text({{0.0011, 6, "s"}, {1.1, 6, "ms"}}), "0.001100 s");  // 1100: four already
  EXPECT_EQ(text({{-0.000464343, 6, "A"}, {-0.464343, 6, "mA"}}), "-0.464343 mA");
  EXPECT_EQ(text({{480, 6, "Hz"}, {0.48, 6, "KHz"}}), "480.000000 Hz");
}

TEST(FigureText, MoreDecimalsWhereNoScaleHasFour) {
  EXPECT_EQ(text({{6, 2, "W"}}), "6.000 W");
  EXPECT_EQ(text({{0.0001234, 6, "A/V"}}), "0.0001234 A/V");
  EXPECT_EQ(text({{0.012, 3, "W"}}), "0.01200 W");
  EXPECT_EQ(text({{-0.5, 1, ""}}), "-0.5000");
  // Past nine decimals, the shortest decimal, a float's where it is one.
  EXPECT_EQ(text({{static_cast<double>(6.93e-10f), 6, "s"}, {6.93e-7, 6, "ms"}, {0.000693, 6, "us"}}), "6.93e-10 s");
  EXPECT_EQ(text({{1e-30, 6, "W"}}), "1e-30 W");
}

TEST(FigureText, ZerosInfinitiesAndNaNAsTheScreenPrintsThem) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(text({{0, 6, "A"}, {0, 6, "mA"}}), "0.000000 A");
  EXPECT_EQ(text({{-0.0, 6, "A"}}), "0.000000 A");
  EXPECT_EQ(text({{inf, 6, "cm2"}}), "Inf cm2");
  EXPECT_EQ(text({{-inf, 6, ""}}), "-Inf");
  EXPECT_EQ(text({{std::numeric_limits<double>::quiet_NaN(), 6, "V"}}), "NaN V");
}

}  // namespace

// The lines in two and three scales and the verdicts, as present steps report them.
#include "core/screen.h"

using screen_detail::real;

namespace {
// The milli factor of the two-scale lines, single precision (exact).
constexpr float kMilli = 1000.0f;
// Each value's factor from its figure, on the lines in two scales.
constexpr double kTwoScales[] = {1, kMilli};
constexpr double kTwoPairs[] = {1, kMilli, 1, kMilli};
// The last value is a figure of its own, so its factor goes back to 1.
constexpr double kTwoScalesThenOne[] = {1, kMilli, 1};
}  // namespace

// With x = 0.002, k1 = 1000 and k2 = 1000000, the line carries 0.002, 2 and 2000, each narrowed to
// double only after its product is formed.
void show_three_scales(Screen& screen, FormatString<double, double, double> format, const Label& label, Quantity x, double k1,
                       double k2) {
  const PrintArg args[] = {real(x), real(x * k1), real(x * k2)};
  const Label labels[] = {label, {}, {}};
  const double factors[] = {1, k1, k2};
  // The line holds bare pointers into this call's arrays, so a screen that keeps any of it past
  // `line` must copy it.
  screen.line(ScreenLine{format.text, args, labels, 3, format.decimals, factors});
}

void show_two_scales(Screen& screen, FormatString<double, double> format, const Label& label, Quantity x) {
  const PrintArg args[] = {real(x), real(x * kMilli)};
  const Label labels[] = {label, {}};
  // The count must match both arrays and the factor table, as the pointers carry no lengths.
  screen.line(ScreenLine{format.text, args, labels, 2, format.decimals, kTwoScales});
}

void show_two_scales(Screen& screen, FormatString<double, double, double, double> format, const Label& x_label, Quantity x,
                     const Label& y_label, Quantity y) {
  const PrintArg args[] = {real(x), real(x * kMilli), real(y), real(y * kMilli)};
  // Values, labels and factors share one order: y's label sits at index 2, where its factor is 1
  // again.
  const Label labels[] = {x_label, {}, y_label, {}};
  screen.line(ScreenLine{format.text, args, labels, 4, format.decimals, kTwoPairs});
}

void show_two_scales(Screen& screen, FormatString<double, double, double> format, const Label& label, Quantity x, Fig then) {
  const PrintArg args[] = {real(x), real(x * kMilli), real(then.value)};
  const Label labels[] = {label, {}, then.label};
  screen.line(ScreenLine{format.text, args, labels, 3, format.decimals, kTwoScalesThenOne});
}

// The holding line is passed even when `holds` is false.
void state(Screen& screen, const Verdict& verdict, bool holds) {
  screen.verdict(verdict, holds, ScreenLine{verdict.holds, nullptr, nullptr, 0});
}

void state(Screen& screen, const Verdict& verdict, bool holds, const Fig& shown) {
  const PrintArg args[] = {real(shown.value)};
  // The single label is passed by address as an array of one.
  screen.verdict(verdict, holds, ScreenLine{verdict.holds, args, &shown.label, 1});
}

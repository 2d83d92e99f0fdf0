// A figure as a working's last line writes it: the screen's own text where
// that shows four significant digits or more, for a figure printed as
// 0.000002 s is 2.4299 us, and the working says so.
#pragma once

#include <span>
#include <string>
#include <string_view>

// A figure in one of the units its line prints it in: the value "%f" is
// handed, the decimals it is printed with, the unit after it.
struct ScaledFigure {
  double value;
  int decimals;
  std::string_view unit;
};

// `scales[0]` is the figure in its own unit, the others its copies in
// further units, in the order its line prints them. The text of the first
// that shows four significant digits; else the figure in its own unit with
// as many more decimals as show four, up to nine; beyond them, its
// shortest decimal (at a float's width where it is a float: 6.93e-10). A
// zero, an infinity or NaN as the screen prints it.
void append_figure_text(std::string& out, std::span<const ScaledFigure> scales);

// The last line of a working: the first scale whose text shows four
// significant digits, or more decimals.
#include "core/working/figure_text.h"

#include <cmath>

#include "platform/number_text.h"

namespace {

constexpr int kSignificant = 4;
constexpr int kMostDecimals = 9;

void append_scaled(std::string& out, const ScaledFigure& figure, int decimals) {
  append_fixed(out, figure.value, decimals);
  if (!figure.unit.empty()) out.append(" ").append(figure.unit);
}

}  // namespace

void append_figure_text(std::string& out, std::span<const ScaledFigure> scales) {
  const ScaledFigure& own = scales[0];
  if (!std::isfinite(own.value) || own.value == 0 || fixed_significant_digits(own.value, own.decimals) >= kSignificant) {
    append_scaled(out, own, own.decimals);
    return;
  }
  for (const ScaledFigure& copy : scales.subspan(1)) {
    if (fixed_significant_digits(copy.value, copy.decimals) >= kSignificant) {
      append_scaled(out, copy, copy.decimals);
      return;
    }
  }
  for (int decimals = own.decimals + 1; decimals <= kMostDecimals; ++decimals) {
    if (fixed_significant_digits(own.value, decimals) >= kSignificant) {
      append_scaled(out, own, decimals);
      return;
    }
  }
  // Its shortest decimal, at the width of the float it is where it is one.
  const auto single = static_cast<float>(own.value);
  if (static_cast<double>(single) == own.value) {
    append_shortest(out, single);
  } else {
    append_shortest(out, own.value);
  }
  if (!own.unit.empty()) out.append(" ").append(own.unit);
}

// The last line of a working: the first scale whose text shows four
// significant digits, or more decimals.
#include "core/working/figure_text.h"

#include <algorithm>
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
  const auto copies = scales.subspan(1);
  const auto copy = std::find_if(copies.begin(), copies.end(), [](const ScaledFigure& scaled) {
    return fixed_significant_digits(scaled.value, scaled.decimals) >= kSignificant;
  });
  if (copy != copies.end()) {
    append_scaled(out, *copy, copy->decimals);
    return;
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

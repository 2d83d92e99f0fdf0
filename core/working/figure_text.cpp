// The last line of a working: the first scale whose text shows four
// significant digits, or more decimals.
#include "core/working/figure_text.h"

#include <cmath>

#include "platform/number_text.h"

namespace {

constexpr int kSignificant = 4;
constexpr int kMostDecimals = 9;

// The digits a fixed-point text shows from its first that is not zero:
// 0.001100 shows 4.
int significant_digits(std::string_view text) {
  int count = 0;
  bool started = false;
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    started = started || c != '0';
    if (started) ++count;
  }
  return count;
}

void append_unit(std::string& out, std::string_view unit) {
  if (!unit.empty()) out.append(" ").append(unit);
}

}  // namespace

void append_figure_text(std::string& out, std::span<const ScaledFigure> scales) {
  const ScaledFigure& own = scales[0];
  const std::size_t start = out.size();
  append_fixed(out, own.value, own.decimals);
  if (!std::isfinite(own.value) || own.value == 0 || significant_digits(std::string_view(out).substr(start)) >= kSignificant) {
    append_unit(out, own.unit);
    return;
  }
  for (const ScaledFigure& copy : scales.subspan(1)) {
    out.resize(start);
    append_fixed(out, copy.value, copy.decimals);
    if (significant_digits(std::string_view(out).substr(start)) >= kSignificant) {
      append_unit(out, copy.unit);
      return;
    }
  }
  for (int decimals = own.decimals + 1; decimals <= kMostDecimals; ++decimals) {
    out.resize(start);
    append_fixed(out, own.value, decimals);
    if (significant_digits(std::string_view(out).substr(start)) >= kSignificant) {
      append_unit(out, own.unit);
      return;
    }
  }
  // Its shortest decimal, at the width of the float it is where it is one.
  out.resize(start);
  const auto single = static_cast<float>(own.value);
  if (static_cast<double>(single) == own.value) {
    append_shortest(out, single);
  } else {
    append_shortest(out, own.value);
  }
  append_unit(out, own.unit);
}

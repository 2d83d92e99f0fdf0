// The lines in several scales and the verdicts, as present steps report them.
#include "core/runtime/screen.h"

#include <array>

using screen_detail::real;

namespace {
// The most values a line in scales prints: two pairs.
constexpr std::size_t kMostScaled = 4;
}  // namespace

void screen_detail::show_in_scales(Screen& screen, const char* format, const signed char* decimals,
                                   std::span<const double> values, std::span<const Label> labels,
                                   std::span<const double> factors, std::span<const NodeId> nodes) {
  std::array<PrintArg, kMostScaled> args{};
  for (std::size_t i = 0; i < values.size(); ++i) args[i] = PrintArg{false, values[i], 0};
  screen.line(ScreenLine{format, std::span(args).first(values.size()), labels, std::span(decimals, values.size()), factors,
                         nodes});
}

void show_verdict(Screen& screen, const Verdict& verdict, bool holds) {
  screen.verdict(verdict, holds, ScreenLine{verdict.holds, {}, {}});
}

void show_verdict(Screen& screen, const Verdict& verdict, bool holds, const Fig& shown) {
  const PrintArg args[] = {real(shown.value)};
  screen.verdict(verdict, holds, ScreenLine{verdict.holds, args, std::span(&shown.label, 1), {}, {}, std::span(&shown.node, 1)});
}

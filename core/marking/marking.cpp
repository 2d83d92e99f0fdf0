// A figure's comparisons with the tolerance, the slips of writing and sign
// that take a value to the student's, and what a figure without a value
// lacks.
#include "core/marking/marking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/number_reading.h"
#include "platform/number_text.h"

namespace {

// The decimal point off by one or two places: the student's figure 10^shift
// times the right one.
struct PointSlip {
  // Positive when the student's figure is too large; slip_to shifts by the negative of it to get
  // back the value meant.
  int shift;
  // cppcheck-suppress unusedStructMember
  const char* reason;
};
constexpr const char* kOpposite = "signo: el opuesto";
constexpr PointSlip kDecimalPoint[] = {
    {1, "coma: 10 veces"},
    {2, "coma: 100 veces"},
    {-1, "coma: 0,1 veces"},
    {-2, "coma: 0,01 veces"},
};

// The decimal as a float, rounded once as a typed value is. (A student's
// decimal has the nine digits of a float's shortest at most.)
float float_of(const WrittenDecimal& d) {
  std::string digits;
  append_int(digits, static_cast<std::int64_t>(d.digits));
  return decimal_to_float(d.negative, digits, {}, d.exponent);
}

bool matches_decimal(const WrittenDecimal& s, double t, double least_reference, double tolerance) {
  if (!std::isfinite(t)) return false;
  // The larger reference gives a t of 0 some room: with a least reference of 0.000006 and 1 %,
  // figures up to 0.00000006 match. The slips pass 0 here, so they are held to t alone.
  return within(s, t, std::fmax(std::fabs(t), least_reference), tolerance);
}

}  // namespace

std::string_view mark_word(Mark mark) {
  switch (mark) {
    case Mark::Bien: return "bien";
    case Mark::Arrastrado: return "arrastrado";
    case Mark::Mal: return "mal";
    case Mark::SinValor: return {};
  }
  return {};
}

std::optional<double> tolerance_from_percent(double percent) {
  // Written as a negated range so that NaN, which fails both comparisons, is turned down too.
  if (!(percent > 0 && percent <= 50)) return std::nullopt;
  return percent / 100;
}

WrittenFigure written_figure(float value, std::size_t unit, TypedUnit typed) {
  WrittenFigure figure{value, {}, unit, typed};
  // An infinity or NaN has no decimal and leaves the default one, so the value must be found
  // finite before the decimal is read.
  if (std::isfinite(value)) figure.decimal = written_decimal(value);
  return figure;
}

bool figure_matches(const WrittenFigure& student, double t, double least_reference, double tolerance) {
  // NaN is settled before the equality below, which would be false even for two NaNs; that
  // equality then tells the infinities apart by sign.
  if (std::isnan(t)) return std::isnan(student.value);
  if (!std::isfinite(t) || !std::isfinite(student.value)) return static_cast<double>(student.value) == t;
  return matches_decimal(student.decimal, t, least_reference, tolerance);
}

bool plainly_matches(float value, double t, double tolerance) {
  if (!std::isfinite(value) || !std::isfinite(t)) return false;
  const double read = value;
  const double difference = std::fabs(read - t);
  // The 2^-23 term more than covers the float's rounding and the last factor that of this
  // arithmetic, so false means undecided, not wrong: for t = 5 at 1 %, 5.04 passes, but 5.05 lies
  // on the edge and needs the decimal comparison.
  return difference + std::fabs(read) * 0x1p-23 < tolerance * std::fabs(t) * (1 - 1e-9);
}

std::optional<Slip> slip_to(const WrittenFigure& student, double t, double tolerance, std::span<const UnitScale> scales) {
  // Tested before the guard below, which turns every infinity away.
  if (std::isinf(t) && static_cast<double>(student.value) == -t) return Slip{kOpposite, {}, {}, std::nullopt};
  if (!std::isfinite(t) || !std::isfinite(student.value) || t == 0) return std::nullopt;
  const WrittenDecimal& s = student.decimal;
  // The number as written, right in another unit of the figure: 21.4 mA
  // for 21.39 uA is right in uA.
  if (student.unit < scales.size()) {
    // Scales come before the decimal point: where two units are two powers apart, a factor of 100
    // fits both slips and the unit is the one told.
    const UnitScale& used = scales[student.unit];
    for (const UnitScale& other : scales) {
      if (other.unit == used.unit || other.power == used.power) continue;
      // The decimal is already in the first unit, so the shift takes out the power used and puts
      // in the other: 21.4 mA is 0.0214 A, and 3 - 6 moves it to 0.0000214 A, which matches 21.393
      // uA.
      const WrittenDecimal meant = s.shifted(used.power - other.power);
      if (!matches_decimal(meant, t, 0, tolerance)) continue;
      // A bare number has no typed unit to quote, so the reason names the scale it was read in.
      const TypedUnit written = student.typed.unit.empty() ? TypedUnit{{}, used.unit} : student.typed;
      return Slip{{}, other.unit, written, float_of(meant)};
    }
  }
  for (const PointSlip& point : kDecimalPoint) {
    const WrittenDecimal meant = s.shifted(-point.shift);
    if (matches_decimal(meant, t, 0, tolerance)) return Slip{point.reason, {}, {}, float_of(meant)};
  }
  WrittenDecimal opposite = s;
  opposite.negative = !opposite.negative;
  if (matches_decimal(opposite, t, 0, tolerance)) return Slip{kOpposite, {}, {}, std::nullopt};
  return std::nullopt;
}

std::string reason_of(const Slip& slip) {
  if (!slip.reason.empty()) return std::string(slip.reason);
  std::string reason = "escala: en ";
  reason.append(slip.right_unit).append(", no en ").append(slip.written.prefix).append(slip.written.unit);
  return reason;
}

namespace {

bool is_nan(const Node& node) { return std::isnan(static_cast<double>(node.value)); }

// Follows NaN operands down, left before right, to the operation whose own operands are not NaN:
// that is where the NaN arose. The depth limit bounds the recursion and gives a plain "NaN".
std::string why_from(const Recorder& pass, NodeId id, int depth) {
  const Node& node = pass[id];
  if (depth > 200) return "NaN";
  const NodeId operands[] = {node.left, node.right};
  const auto* nan_operand = std::find_if(std::begin(operands), std::end(operands),
                                         [&](NodeId operand) { return operand != kNoNode && is_nan(pass[operand]); });
  if (nan_operand != std::end(operands)) return why_from(pass, *nan_operand, depth + 1);
  const auto value = [&](NodeId operand) { return static_cast<double>(pass[operand].value); };
  switch (node.kind) {
    case NodeKind::divide:
      // With neither operand NaN, a quotient is NaN only for these two cases, so the left operand
      // alone decides.
      return std::isinf(value(node.left)) ? "Inf/Inf" : "0/0";
    case NodeKind::add:
    case NodeKind::subtract:
      // An addition arrives here too, when its infinities have opposite signs.
      return "Inf - Inf";
    case NodeKind::multiply:
      return "0 * Inf";
    case NodeKind::square_root:
      return "raíz de un negativo";
    case NodeKind::input:
      return "NaN en " + std::string(node.name);
    default:
      return "NaN";
  }
}

// Differences become sums, so what cancels in the figure still counts here: (0.7 - 0.7) / 223100
// gives 1.4 / 223100, about 0.0000063.
double absolute_of(const Recorder& pass, NodeId id, int depth) {
  const Node& node = pass[id];
  const auto operand = [&](NodeId at) { return at == kNoNode ? 0.0 : absolute_of(pass, at, depth + 1); };
  // Only the figure asked about, at depth 0, is opened into its definition; a figure met below it
  // counts as its recorded value.
  if (depth > 0 && node.kind == NodeKind::figure) return std::fabs(static_cast<double>(node.value));
  if (depth > 400) return std::fabs(static_cast<double>(node.value));
  switch (node.kind) {
    case NodeKind::figure:
    case NodeKind::stored:
    case NodeKind::negate:
      return operand(node.left);
    case NodeKind::add:
    case NodeKind::subtract:
      return operand(node.left) + operand(node.right);
    case NodeKind::multiply:
      return operand(node.left) * operand(node.right);
    case NodeKind::divide:
      return operand(node.left) / operand(node.right);
    case NodeKind::square_root:
      return std::sqrt(operand(node.left));
    default:
      return std::fabs(static_cast<double>(node.value));
  }
}

}  // namespace

std::string why_no_value(const Recorder& pass, NodeId figure) {
  // There is no node to look up, so this must return before the recorder is indexed.
  if (figure == kNoNode) return "NaN";
  return why_from(pass, figure, 0);
}

double absolute_evaluation(const Recorder& pass, NodeId figure) {
  // As a least reference, 0 leaves the tolerance resting on the figure's own size.
  if (figure == kNoNode) return 0;
  return absolute_of(pass, figure, 0);
}

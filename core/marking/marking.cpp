// The marks of a sheet's figures and the reasons for them.
#include "core/marking/marking.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Whether s is t within the tolerance; an infinity or NaN only matches
// itself.
bool matches(double s, double t, double tolerance) {
  if (!std::isfinite(t)) return std::isnan(t) ? std::isnan(s) : s == t;
  if (!std::isfinite(s)) return false;
  return std::fabs(s - t) <= tolerance * std::fabs(t);
}

struct Slip {
  double factor;
  // cppcheck-suppress unusedStructMember
  const char* reason;
};
// The decimal point off by one or two places.
constexpr Slip kDecimalPoint[] = {
    {10, "coma: 10 veces"},
    {100, "coma: 100 veces"},
    {0.1, "coma: 0,1 veces"},
    {0.01, "coma: 0,01 veces"},
};

// The first slip that takes the figure t to the student's s.
std::string slip(double s, double t, double tolerance, std::span<const UnitScale> scales) {
  if (t == 0 || !std::isfinite(t)) return {};
  for (std::size_t i = 1; i < scales.size(); ++i) {
    if (matches(s, t * scales[i].factor, tolerance)) {
      return "escala: en " + std::string(scales[i].unit) + ", no en " + std::string(scales[0].unit);
    }
  }
  const auto point = std::find_if(std::begin(kDecimalPoint), std::end(kDecimalPoint),
                                  [&](const Slip& candidate) { return matches(s, t * candidate.factor, tolerance); });
  if (point != std::end(kDecimalPoint)) return point->reason;
  if (matches(s, -t, tolerance)) return "signo: el opuesto";
  return {};
}

}  // namespace

std::vector<NodeId> figures_read(const Recorder& pass, NodeId start) {
  std::vector<NodeId> found;
  if (start == kNoNode) return found;
  std::vector<bool> seen(start + 1, false);  // what a node reads was recorded before it
  std::vector<NodeId> pending = {start};
  while (!pending.empty()) {
    const NodeId id = pending.back();
    pending.pop_back();
    if (id == kNoNode || seen[id]) continue;
    seen[id] = true;
    const Node& node = pass[id];
    if (node.kind == NodeKind::figure) found.push_back(id);
    pending.push_back(node.left);
    pending.push_back(node.right);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string_view mark_word(Mark mark) {
  switch (mark) {
    case Mark::bien: return "bien";
    case Mark::arrastrado: return "arrastrado";
    case Mark::mal: return "mal";
  }
  return {};
}

std::optional<double> tolerance_from_percent(double percent) {
  if (!(percent > 0 && percent <= 50)) return std::nullopt;
  return percent / 100;
}

FigureMark mark_figure(float program, float carried, float student, double tolerance, std::span<const UnitScale> scales) {
  if (matches(student, program, tolerance)) return {Mark::bien, {}};
  if (matches(student, carried, tolerance)) return {Mark::arrastrado, {}};
  std::string reason = slip(student, program, tolerance, scales);
  if (reason.empty() && carried != program) reason = slip(student, carried, tolerance, scales);
  return {Mark::mal, reason};
}

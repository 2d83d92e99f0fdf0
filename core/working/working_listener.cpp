// The workings of a pass: what each figure line adds to the screen's
// workings, and when they are written.
#include "core/working/working_listener.h"

#include <array>

#include "core/runtime/figures.h"
#include "core/working/figure_text.h"

namespace {

bool is_comparison(NodeKind kind) { return kind >= NodeKind::less && kind <= NodeKind::not_equal; }

// The decimals of the conversion of value `index` in a format read as the
// line is printed ("%f", "%.2f").
int decimals_at(const char* format, std::size_t index) {
  std::size_t seen = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    const bool places = *p == '.' && p[1] >= '0' && p[1] <= '9';
    if (seen++ == index) return places ? p[1] - '0' : 6;
    if (places) p += 2;
  }
  return 6;
}

int decimals_of(const ScreenLine& line, std::size_t i) {
  return !line.decimals.empty() ? line.decimals[i] : decimals_at(line.format, i);
}

// The most values a line prints of one figure: itself and two copies.
constexpr std::size_t kMostScales = 3;

}  // namespace

WorkingListener::WorkingListener(Screen& out, std::vector<KeptWorking>* kept) : out_(out), kept_(kept) {}

TracingBook* WorkingListener::pass_starts(const Formula& /*formula*/) {
  recorder_.clear();
  writer_.start_pass();
  this_screen_.clear();
  last_texts_.clear();
  if (kept_ != nullptr) kept_->clear();
  return &book_;
}

void WorkingListener::screen_ends(const GivenValues& /*given*/) { write_workings(); }

// A screen cleared with workings pending shows them first: no figure goes
// without its working.
void WorkingListener::clearing() { write_workings(); }

void WorkingListener::write_workings() {
  if (this_screen_.empty()) return;
  pending_.clear();
  for (const Shown& shown : this_screen_) {
    const std::size_t from = pending_.size();
    if (shown.is_verdict) {
      writer_.append_verdict(pending_, shown.node);
    } else {
      writer_.append_working(pending_, shown.name, shown.node,
                             std::string_view(last_texts_).substr(shown.text_start, shown.text_length));
    }
    if (kept_ != nullptr && pending_.size() > from) kept_->push_back({shown.name, pending_.substr(from)});
  }
  this_screen_.clear();
  last_texts_.clear();
  if (pending_.empty()) return;
  out_.text(kHeading);
  out_.text(pending_);
}

void WorkingListener::line_shown(const ScreenLine& line) { add_figures(line); }

void WorkingListener::verdict_shown(const Verdict& verdict, bool holds, const ScreenLine& when_holds) {
  if (holds) add_figures(when_holds);
  const NodeId comparison = comparison_named(verdict.name);
  if (comparison != kNoNode) this_screen_.push_back({verdict.name, comparison, true, 0, 0});
}

// Each figure of the line whose value is traced, with the line's own text
// of it to end its working: in its unit, or in the first of its copies on
// the line that shows four significant digits.
void WorkingListener::add_figures(const ScreenLine& line) {
  if (line.nodes.empty()) return;
  for (std::size_t i = 0; i < line.labels.size(); ++i) {
    const Label& label = line.labels[i];
    if (label.name.empty() || line.nodes[i] == kNoNode || line.args[i].is_int) continue;
    std::array<ScaledFigure, kMostScales> scales{};
    std::size_t count = 0;
    scales[count++] = {line.args[i].real, decimals_of(line, i), label.unit};
    for (std::size_t j = i + 1; j < line.labels.size() && line.labels[j].name.empty() && count < kMostScales; ++j) {
      const std::string_view unit = !line.labels[j].unit.empty() || line.factors.empty()
                                        ? line.labels[j].unit
                                        : scaled_unit(label.unit, line.factors[j]);
      scales[count++] = {line.args[j].real, decimals_of(line, j), unit};
    }
    const auto start = static_cast<std::uint32_t>(last_texts_.size());
    append_figure_text(last_texts_, std::span<const ScaledFigure>(scales.data(), count));
    writer_.note_shown(line.nodes[i]);
    this_screen_.push_back({label.name, line.nodes[i], false, start, static_cast<std::uint32_t>(last_texts_.size() - start)});
  }
}

// The comparison a verdict of this name was decided by, the latest.
NodeId WorkingListener::comparison_named(std::string_view name) const {
  const auto nodes = recorder_.nodes();
  for (std::size_t i = nodes.size(); i-- > 0;) {
    if (is_comparison(nodes[i].kind) && nodes[i].name == name) return static_cast<NodeId>(i);
  }
  return kNoNode;
}

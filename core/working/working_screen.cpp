// The working screen: what each figure line adds to the screen's workings,
// and when they are written.
#include "core/working/working_screen.h"

#include "platform/number_text.h"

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

}  // namespace

WorkingScreen::WorkingScreen(Screen& shown, std::vector<KeptWorking>* kept) : shown_(shown), kept_(kept) {}

TracingBook& WorkingScreen::start_pass() {
  recorder_.clear();
  pending_.clear();
  if (kept_ != nullptr) kept_->clear();
  writer_.emplace(recorder_);
  return book_;
}

void WorkingScreen::screen_ends() {
  if (pending_.empty()) return;
  shown_.text(kHeading);
  shown_.text(pending_);
  pending_.clear();
}

// A screen cleared with workings pending shows them first: no figure goes
// without its working.
void WorkingScreen::clear() {
  screen_ends();
  shown_.clear();
}

void WorkingScreen::text(std::string_view literal) { shown_.text(literal); }

void WorkingScreen::line(const ScreenLine& line) {
  shown_.line(line);
  add_figures(line);
}

void WorkingScreen::verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) {
  shown_.verdict(verdict, holds, when_holds);
  if (holds) add_figures(when_holds);
  const NodeId comparison = comparison_named(verdict.name);
  if (comparison == kNoNode || !writer_) return;
  const std::size_t from = pending_.size();
  writer_->append_verdict(pending_, comparison);
  keep(verdict.name, from);
}

void WorkingScreen::keep(std::string_view name, std::size_t from) {
  if (kept_ != nullptr && pending_.size() > from) kept_->push_back({name, pending_.substr(from)});
}

// Each figure of the line whose value is traced, with the line's own text
// of it (its digits and unit) to end its working.
void WorkingScreen::add_figures(const ScreenLine& line) {
  if (line.nodes == nullptr || !writer_) return;
  for (std::size_t i = 0; i < line.count; ++i) {
    const Label& label = line.labels[i];
    if (label.name.empty() || line.nodes[i] == kNoNode || line.args[i].is_int) continue;
    screen_text_.clear();
    const int decimals = line.decimals != nullptr ? line.decimals[i] : decimals_at(line.format, i);
    append_fixed(screen_text_, line.args[i].real, decimals);
    if (!label.unit.empty()) screen_text_.append(" ").append(label.unit);
    const std::size_t from = pending_.size();
    writer_->append_working(pending_, label.name, line.nodes[i], screen_text_);
    keep(label.name, from);
  }
}

// The comparison a verdict of this name was decided by, the latest.
NodeId WorkingScreen::comparison_named(std::string_view name) const {
  const auto nodes = recorder_.nodes();
  for (std::size_t i = nodes.size(); i-- > 0;) {
    if (is_comparison(nodes[i].kind) && nodes[i].name == name) return static_cast<NodeId>(i);
  }
  return kNoNode;
}

// Marking a sheet of screen figures: each answered figure found in the
// program's pass, entered into the sheet's pass, and judged against the
// program's figure and every way it may have been worked from the
// student's own figures.
#include "core/marking/sheet_marking.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool is_leaf_constant(const Node& node) { return node.kind == NodeKind::literal || node.kind == NodeKind::constant; }

// Below this fraction of its absolute evaluation, a figure is what a
// cancellation leaves (2^-20).
constexpr double kCancelled = 1.0 / 1048576;

}  // namespace

struct SheetMarker::Link {
  NodeId figure = kNoNode;  // in the program's pass
  NodeKind kind = NodeKind::figure;
  Extended by = 1;

  Extended shown(Extended value) const {
    if (kind == NodeKind::multiply) return value * by;
    if (kind == NodeKind::divide) return value / by;
    return value;
  }
  // The student's value on the screen as the figure stores it.
  float stored(float screen) const {
    if (kind == NodeKind::multiply) return static_cast<float>(Extended(screen) / by);
    if (kind == NodeKind::divide) return static_cast<float>(Extended(screen) * by);
    return screen;
  }
};

// What a judge of one sheet keeps while it goes: per answer figure.
struct SheetMarker::Judging {
  enum class State : std::uint8_t { pending, busy, done };
  std::vector<State> state;
  std::vector<WrittenFigure> written;
  double tolerance = kDefaultTolerance;
  // A slip of writing: the value the student meant, in the first unit, and
  // whether that one is bien (else it follows the student's own figures).
  std::vector<std::optional<float>> meant;
  std::vector<bool> meant_bien;
  // The figures the figure was worked from, by the route it followed, and
  // whether that was in the pass of meant values.
  std::vector<std::vector<std::size_t>> from;
  std::vector<bool> via_meant;
};

void SheetSummary::count(const AnswerMark& mark, std::string_view name) {
  if (mark.mark == Mark::bien) ++bien;
  if (mark.mark == Mark::arrastrado) ++arrastrado;
  if (mark.mark == Mark::sin_valor) ++sin_valor;
  if (mark.mark != Mark::mal) return;
  ++mal;
  if (first_error.empty() && mark.root) first_error = name;
}

SheetMarker::SheetMarker(const Formula& formula)
    : formula_(formula),
      own_figures_(std::make_unique<FigureCollector>(Scales::Every, FigureTexts::Left)),
      figures_(*own_figures_) {
  std::vector<bool> worked;
  declare_figures(formula, figures_, &worked);
  find_answer_figures(worked);
}

SheetMarker::SheetMarker(const Formula& formula, FigureCollector& figures, const std::vector<bool>& worked)
    : formula_(formula), figures_(figures) {
  find_answer_figures(worked);
}

SheetMarker::~SheetMarker() = default;

void SheetMarker::find_answer_figures(const std::vector<bool>& worked) {
  answer_figures_ = ::answer_figures(figures_, formula_.inputs, worked, formula_.text.figure_units);
  for (std::size_t i = 0; i < answer_figures_.size(); ++i) by_name_.emplace_back(answer_figures_[i].name, i);
  std::sort(by_name_.begin(), by_name_.end());
  written_.figures = figures_;
  meant_.figures = figures_;
}

std::optional<std::size_t> SheetMarker::answer_figure_named(std::string_view name) const {
  const auto found = std::lower_bound(by_name_.begin(), by_name_.end(), name,
                                      [](const auto& entry, std::string_view key) { return entry.first < key; });
  if (found == by_name_.end() || found->first != name) return std::nullopt;
  return found->second;
}

const Figure& SheetMarker::program_figure(std::size_t figure) const {
  return figures_.figures()[answer_figures_[figure].first];
}

double SheetMarker::program_value(std::size_t figure, std::size_t unit) const {
  const AnswerFigure& answer = answer_figures_[figure];
  if (unit < answer.shown_as.size() && answer.shown_as[unit] != kNotShown) {
    return figures_.figures()[answer.shown_as[unit]].value;
  }
  const double first = program_figure(figure).value;
  return unit < answer.scales.size() ? first * answer.scales[unit].factor : first;
}

const AnswerMark* SheetMarker::mark_of(std::size_t figure) const {
  if (figure >= mark_index_.size() || mark_index_[figure] >= marks_.size()) return nullptr;
  return &marks_[mark_index_[figure]];
}

SheetSummary SheetMarker::summary(std::span<const std::size_t> figures) const {
  SheetSummary summary;
  for (std::size_t figure : figures) {
    const AnswerMark* marked = mark_of(figure);
    if (marked != nullptr && marked->shown) summary.count(*marked, answer_figures_[figure].name);
  }
  return summary;
}

SheetSummary SheetMarker::summary() const {
  SheetSummary summary;
  for (const AnswerMark& marked : marks_) {
    if (marked.shown) summary.count(marked, answer_figures_[marked.figure].name);
  }
  return summary;
}

// What a screen value of the program's pass is of a stored figure.
SheetMarker::Link SheetMarker::link_of(NodeId shown) const {
  Link link;
  NodeId id = shown;
  while (id != kNoNode && program_pass_[id].kind == NodeKind::stored) id = program_pass_[id].left;
  if (id == kNoNode) return link;
  const Node& node = program_pass_[id];
  if (node.kind == NodeKind::figure) {
    link.figure = id;
    return link;
  }
  const bool scaled = node.kind == NodeKind::multiply || node.kind == NodeKind::divide;
  if (!scaled || node.left == kNoNode || node.right == kNoNode) return link;
  NodeId value = node.left;
  NodeId by = node.right;
  if (node.kind == NodeKind::multiply && is_leaf_constant(program_pass_[value])) std::swap(value, by);
  if (program_pass_[value].kind != NodeKind::figure || !is_leaf_constant(program_pass_[by])) return link;
  link.figure = value;
  link.kind = node.kind;
  link.by = program_pass_[by].value;
  return link;
}

void SheetMarker::run_program_pass(const GivenValues& given) {
  program_pass_.clear();
  figures_.start_pass();
  TracingBook book(program_pass_);
  GivenInputs inputs(given);
  formula_.traced_pass(book, inputs, figures_);
  links_.assign(answer_figures_.size(), {});
  for (std::size_t i = 0; i < answer_figures_.size(); ++i) {
    const Figure& shown = program_figure(i);
    if (shown.shown) links_[i] = link_of(shown.node);
  }
}

// The pass over the student's figures, each that the screen shows as a
// stored figure entered as written, or as meant where `meant` has it.
void SheetMarker::run_sheet_pass(SheetPass& pass, const GivenValues& given,
                                 const std::vector<std::optional<float>>& meant) {
  pass.sheet.clear();
  for (const AnswerMark& marked : marks_) {
    const std::size_t i = marked.figure;
    if (!marked.shown || links_[i].figure == kNoNode) continue;
    const std::string_view name = program_pass_[links_[i].figure].name;
    const bool entered = std::any_of(pass.sheet.begin(), pass.sheet.end(), [name](const SheetValue& v) { return v.name == name; });
    const float value = i < meant.size() && meant[i] ? *meant[i] : marked.student;
    if (!entered) pass.sheet.push_back({name, links_[i].stored(value)});
  }
  pass.recorder.clear();
  pass.figures.start_pass();
  {
    SheetBook book(pass.recorder, pass.sheet);
    GivenInputs inputs(given);
    formula_.traced_pass(book, inputs, pass.figures);
  }
  pass.entered.assign(answer_figures_.size(), kNoNode);
  pass.answer_at.assign(pass.recorder.nodes().size(), kNone);
  for (const AnswerMark& marked : marks_) {
    const std::size_t i = marked.figure;
    if (!marked.shown || links_[i].figure == kNoNode) continue;
    pass.entered[i] = pass.recorder.find_figure(program_pass_[links_[i].figure].name);
    if (pass.entered[i] != kNoNode) pass.answer_at[pass.entered[i]] = i;
  }
  pass.run = true;
}

// The values the figure may have been worked to from the student's
// figures in `pass`, as the screen shows it: its definition first, then its
// other routes and its slips, in the order the formula names them.
std::vector<SheetMarker::Candidate> SheetMarker::candidates(const SheetPass& pass, std::size_t figure) const {
  std::vector<Candidate> found;
  const NodeId entered = pass.entered[figure];
  const Link& link = links_[figure];
  if (entered == kNoNode) {
    const Figure& shown = pass.figures.figures()[answer_figures_[figure].first];
    if (shown.shown) found.push_back({shown.value, shown.node, {}});
    return found;
  }
  const Node& node = pass.recorder[entered];
  found.push_back({static_cast<double>(link.shown(Extended(node.computed))), node.left, {}});
  for (const Alternative& alternative : pass.recorder.alternatives()) {
    if (alternative.figure != entered) continue;
    const auto stored = static_cast<float>(pass.recorder[alternative.value].value);
    found.push_back({static_cast<double>(link.shown(Extended(stored))), alternative.value, alternative.slip});
  }
  return found;
}

// The answered figures a value of `pass` is worked from directly: the
// walk stops at each figure the student gave, and goes through the others
// to what they are worked from.
void SheetMarker::upstream(const SheetPass& pass, NodeId from, std::size_t self, std::vector<std::size_t>& found) const {
  found.clear();
  if (from == kNoNode) return;
  std::vector<bool> seen(from + 1, false);  // what a node reads was recorded before it
  std::vector<NodeId> pending = {from};
  while (!pending.empty()) {
    const NodeId id = pending.back();
    pending.pop_back();
    if (id == kNoNode || id >= seen.size() || seen[id]) continue;
    seen[id] = true;
    const Node& node = pass.recorder[id];
    const std::size_t answer = id < pass.answer_at.size() ? pass.answer_at[id] : kNone;
    if (node.kind == NodeKind::figure && answer != kNone && answer != self) {
      if (std::find(found.begin(), found.end(), answer) == found.end()) found.push_back(answer);
      continue;
    }
    pending.push_back(node.left);
    pending.push_back(node.right);
  }
  std::sort(found.begin(), found.end());
}

// Bien without the student's other figures: the program's figure within
// the tolerance, or the screen's own text of it; or no value to mark by.
bool SheetMarker::bien_at_once(AnswerMark& marked, const StudentAnswer& answer, double tolerance) {
  const std::size_t i = marked.figure;
  const Figure& program = program_figure(i);
  const double v = program.value;
  const WrittenFigure student = written_figure(answer.value, answer.unit);
  if (std::isnan(v)) {
    marked.mark = Mark::sin_valor;
    marked.reason = "sin valor: " + why_no_value(program_pass_, program.node);
    return true;
  }
  if (figure_matches(student, v, 0, tolerance)) {
    marked.mark = Mark::bien;
    return true;
  }
  // The screen's own text in any of its units, of two significant digits
  // at least (not the 0.000000 A of a current of a few nanoamperes).
  const AnswerFigure& figure = answer_figures_[i];
  std::string text;
  for (std::size_t unit = 0; unit < figure.scales.size() && std::isfinite(answer.value); ++unit) {
    if (figure.shown_as[unit] == kNotShown) continue;
    const Figure& shown = figures_.figures()[figure.shown_as[unit]];
    text.clear();
    append_fixed(text, shown.value, shown.decimals);
    const ScreenDecimal screen = screen_decimal(text);
    if (screen.read && screen.significant >= 2 && same_number(student.decimal.shifted(figure.scales[unit].power), screen.decimal)) {
      marked.mark = Mark::bien;
      return true;
    }
  }
  // What is left of a cancellation is judged against the size of its terms.
  const Link& link = links_[i];
  const double absolute = link.figure != kNoNode
                              ? static_cast<double>(link.shown(Extended(absolute_evaluation(program_pass_, link.figure))))
                              : absolute_evaluation(program_pass_, program.node);
  if (std::isfinite(absolute) && (v == 0 || std::fabs(v) < kCancelled * absolute)) {
    least_reference_[i] = absolute;
    if (figure_matches(student, v, absolute, tolerance)) {
      marked.mark = Mark::bien;
      return true;
    }
  }
  return false;
}

void SheetMarker::judge(std::size_t figure, Judging& judging) {
  if (judging.state[figure] != Judging::State::pending) return;
  judging.state[figure] = Judging::State::busy;
  AnswerMark& marked = marks_[mark_index_[figure]];
  const WrittenFigure& student = judging.written[figure];
  const double least = least_reference_[figure];
  const double tolerance = judging.tolerance;
  std::vector<std::size_t> from;
  // How an upstream figure stands for a figure worked from it.
  const auto carried = [&](std::size_t u, bool via_meant) {
    const AnswerMark* up = mark_of(u);
    if (up == nullptr || !up->shown) return false;
    judge(u, judging);
    if (via_meant && judging.meant[u] && judging.meant_bien[u]) return false;
    return up->mark == Mark::mal || up->mark == Mark::arrastrado;
  };
  std::optional<std::pair<std::vector<std::size_t>, bool>> followed;
  for (const bool via_meant : {false, true}) {
    const SheetPass& pass = via_meant ? meant_ : written_;
    if (!pass.run) continue;
    for (const Candidate& candidate : candidates(pass, figure)) {
      if (!candidate.slip.empty() || !figure_matches(student, candidate.value, least, tolerance)) continue;
      upstream(pass, candidate.node, figure, from);
      const bool any_carried = std::any_of(from.begin(), from.end(), [&](std::size_t u) { return carried(u, via_meant); });
      if (!any_carried) {
        marked.mark = Mark::bien;
        judging.state[figure] = Judging::State::done;
        return;
      }
      if (!followed) followed.emplace(from, via_meant);
    }
  }
  judging.state[figure] = Judging::State::done;
  if (followed) {
    marked.mark = Mark::arrastrado;
    judging.from[figure] = followed->first;
    judging.via_meant[figure] = followed->second;
    return;
  }
  marked.mark = Mark::mal;
  for (const bool via_meant : {false, true}) {
    const SheetPass& pass = via_meant ? meant_ : written_;
    if (!pass.run) continue;
    for (const Candidate& candidate : candidates(pass, figure)) {
      if (candidate.slip.empty() || !figure_matches(student, candidate.value, least, tolerance)) continue;
      marked.reason = "fórmula: " + std::string(candidate.slip);
      return;
    }
  }
  const std::span<const UnitScale> scales = answer_figures_[figure].scales;
  std::optional<Slip> slip = slip_to(student, marked.program, least, tolerance, scales);
  bool of_program = slip.has_value();
  for (const bool via_meant : {false, true}) {
    const SheetPass& pass = via_meant ? meant_ : written_;
    if (slip || !pass.run) continue;
    for (const Candidate& candidate : candidates(pass, figure)) {
      if (!candidate.slip.empty()) continue;
      slip = slip_to(student, candidate.value, least, tolerance, scales);
      if (slip) break;
    }
  }
  if (!slip) return;
  marked.reason = std::move(slip->reason);
  judging.meant[figure] = slip->meant;
  judging.meant_bien[figure] = of_program;
}

// Each arrastrado figure's reason, "de IB, IC": the mal figures it comes
// from, through the arrastrado ones between; each mal figure that no other
// mal figure explains through any route.
void SheetMarker::find_roots(const Judging& judging) {
  const std::size_t count = answer_figures_.size();
  std::vector<std::vector<std::size_t>> roots(count);
  std::vector<bool> found(count, false);
  const auto roots_of = [&](auto& self, std::size_t figure) -> const std::vector<std::size_t>& {
    if (found[figure]) return roots[figure];
    found[figure] = true;
    for (std::size_t u : judging.from[figure]) {
      const AnswerMark* up = mark_of(u);
      if (up == nullptr || !up->shown) continue;
      if (judging.via_meant[figure] && judging.meant[u] && judging.meant_bien[u]) continue;
      if (up->mark == Mark::mal) roots[figure].push_back(u);
      if (up->mark == Mark::arrastrado) {
        for (std::size_t r : self(self, u)) roots[figure].push_back(r);
      }
    }
    std::sort(roots[figure].begin(), roots[figure].end());
    roots[figure].erase(std::unique(roots[figure].begin(), roots[figure].end()), roots[figure].end());
    return roots[figure];
  };
  for (AnswerMark& marked : marks_) {
    if (!marked.shown || marked.mark != Mark::arrastrado) continue;
    std::string names;
    for (std::size_t r : roots_of(roots_of, marked.figure)) {
      names += names.empty() ? "de " : ", ";
      names += answer_figures_[r].name;
    }
    marked.reason = std::move(names);
  }
  // Which figures each is worked from, by every right route, however far.
  std::vector<std::vector<std::size_t>> reads(count);
  std::vector<std::size_t> direct;
  for (const AnswerMark& marked : marks_) {
    if (!marked.shown || !written_.run) continue;
    for (const Candidate& candidate : candidates(written_, marked.figure)) {
      if (!candidate.slip.empty()) continue;
      upstream(written_, candidate.node, marked.figure, direct);
      reads[marked.figure].insert(reads[marked.figure].end(), direct.begin(), direct.end());
    }
  }
  for (AnswerMark& marked : marks_) {
    if (!marked.shown || marked.mark != Mark::mal) continue;
    std::vector<bool> seen(count, false);
    std::vector<std::size_t> pending = reads[marked.figure];
    bool explained = false;
    while (!pending.empty() && !explained) {
      const std::size_t u = pending.back();
      pending.pop_back();
      if (seen[u] || u == marked.figure) continue;
      seen[u] = true;
      const AnswerMark* up = mark_of(u);
      explained = up != nullptr && up->shown && up->mark == Mark::mal;
      pending.insert(pending.end(), reads[u].begin(), reads[u].end());
    }
    marked.root = !explained;
  }
}

const std::vector<AnswerMark>& SheetMarker::mark(const GivenValues& given,
                                                 std::span<const std::optional<StudentAnswer>> answers, double tolerance) {
  marks_.clear();
  mark_index_.assign(answer_figures_.size(), answer_figures_.size());
  least_reference_.assign(answer_figures_.size(), 0);
  written_.run = false;
  meant_.run = false;
  run_program_pass(given);
  Judging judging;
  judging.state.assign(answer_figures_.size(), Judging::State::done);
  judging.written.resize(answer_figures_.size());
  judging.tolerance = tolerance;
  judging.meant.assign(answer_figures_.size(), std::nullopt);
  judging.meant_bien.assign(answer_figures_.size(), false);
  judging.from.assign(answer_figures_.size(), {});
  judging.via_meant.assign(answer_figures_.size(), false);
  bool all_at_once = true;
  for (std::size_t i = 0; i < answer_figures_.size() && i < answers.size(); ++i) {
    if (!answers[i]) continue;
    mark_index_[i] = marks_.size();
    AnswerMark& marked = marks_.emplace_back();
    marked.figure = i;
    marked.student = answers[i]->value;
    marked.unit = answers[i]->unit;
    marked.shown = program_figure(i).shown;
    if (!marked.shown) continue;
    marked.program = static_cast<float>(program_figure(i).value);
    marked.carried = marked.program;
    marked.carried_shown = program_figure(i).value;
    judging.written[i] = written_figure(answers[i]->value, answers[i]->unit);
    if (bien_at_once(marked, *answers[i], tolerance)) continue;
    judging.state[i] = Judging::State::pending;
    all_at_once = false;
  }
  if (all_at_once) return marks_;
  run_sheet_pass(written_, given, {});
  const std::vector<Judging::State> first_state = judging.state;
  for (const AnswerMark& marked : marks_) judge(marked.figure, judging);
  // After a slip of writing, the figures worked from it are judged again,
  // against what the student meant as well.
  const bool any_meant = std::any_of(judging.meant.begin(), judging.meant.end(), [](const auto& m) { return m.has_value(); });
  if (any_meant) {
    const std::vector<std::optional<float>> meant = judging.meant;
    const std::vector<bool> meant_bien = judging.meant_bien;
    run_sheet_pass(meant_, given, meant);
    judging.state = first_state;
    for (const AnswerMark& marked : marks_) {
      if (judging.state[marked.figure] == Judging::State::pending) marks_[mark_index_[marked.figure]].reason.clear();
    }
    judging.from.assign(answer_figures_.size(), {});
    for (const AnswerMark& marked : marks_) judge(marked.figure, judging);
    // A figure keeps what it meant from the first judging.
    for (std::size_t i = 0; i < meant.size(); ++i) {
      if (meant[i] && !judging.meant[i]) {
        judging.meant[i] = meant[i];
        judging.meant_bien[i] = meant_bien[i];
      }
    }
  }
  find_roots(judging);
  // The working of each figure with the student's own figures.
  for (AnswerMark& marked : marks_) {
    if (!marked.shown) continue;
    const std::vector<Candidate> worked = candidates(written_, marked.figure);
    const Figure& sheet = written_.figures.figures()[answer_figures_[marked.figure].first];
    marked.sheet_node = sheet.shown ? sheet.node : kNoNode;
    if (!worked.empty()) marked.carried_shown = worked.front().value;
    marked.carried = static_cast<float>(marked.carried_shown);
  }
  return marks_;
}

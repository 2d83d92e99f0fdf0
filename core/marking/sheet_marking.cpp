// Marking a sheet of screen figures: each answered figure found in the
// program's pass, entered into the sheet's pass, and judged against the
// program's figure and every way it may have been worked from the
// student's own figures.
#include "core/marking/sheet_marking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// What marking the last pass found of one answer figure.
struct SheetMarker::Judged {
  enum class State : std::uint8_t { Pending, Busy, Done };
  std::size_t mark = kNone;  // its place in marks_; none where it was not answered
  Link link;                 // what its value on the screen is of a stored figure
  // Where a cancellation leaves next to nothing: the tolerance's reference.
  double least_reference = 0;
  WrittenFigure written;     // the student's figure
  bool at_once = true;       // marked without the student's other figures (or not answered)
  State state = State::Done;
  // After a slip of writing: the value the student meant, in the first
  // unit, and whether that one is bien (else it follows the student's own
  // figures).
  std::optional<float> meant;
  bool meant_bien = false;
  // The figures it was worked from, by the route it followed, and whether
  // that was in the pass of meant values; those of another route it may
  // have followed, while it is judged.
  std::vector<std::size_t> from;
  bool via_meant = false;
  std::vector<std::size_t> other_from;
  // The mal figures it comes from (per answer figure: whether it is one),
  // once found; what it is worked from by any right route.
  std::vector<bool> roots;
  bool roots_found = false;
  std::vector<std::size_t> reads;
  bool reads_found = false;

  // As before any pass, keeping the memory of its lists.
  void reset() {
    mark = kNone;
    link = {};
    least_reference = 0;
    written = {};
    at_once = true;
    state = State::Done;
    meant.reset();
    meant_bien = false;
    from.clear();
    via_meant = false;
    other_from.clear();
    roots.clear();
    roots_found = false;
    reads.clear();
    reads_found = false;
  }
};

void SheetSummary::count(const AnswerMark& mark, std::string_view name) {
  if (mark.mark == Mark::Bien) ++bien;
  if (mark.mark == Mark::Arrastrado) ++arrastrado;
  if (mark.mark == Mark::SinValor) ++sin_valor;
  if (mark.mark != Mark::Mal) return;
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
  judged_ = std::vector<Judged>(answer_figures_.size());
  // The figures' places; no pass has shown them yet.
  for (SheetPass* pass : {&written_, &meant_}) {
    pass->figures = figures_;
    pass->figures.start_pass();
  }
}

std::optional<std::size_t> SheetMarker::answer_figure_named(std::string_view name) const {
  const auto found = std::find_if(answer_figures_.begin(), answer_figures_.end(),
                                  [name](const AnswerFigure& figure) { return figure.name == name; });
  if (found == answer_figures_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - answer_figures_.begin());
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
  if (figure >= judged_.size() || judged_[figure].mark >= marks_.size()) return nullptr;
  return &marks_[judged_[figure].mark];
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

// A mark for each figure answered, in screen order.
void SheetMarker::start_marks(std::span<const std::optional<StudentAnswer>> answers) {
  marks_.clear();
  for (Judged& judged : judged_) judged.reset();
  for (std::size_t i = 0; i < answer_figures_.size() && i < answers.size(); ++i) {
    if (!answers[i]) continue;
    judged_[i].mark = marks_.size();
    AnswerMark& marked = marks_.emplace_back();
    marked.figure = i;
    marked.student = answers[i]->value;
    marked.unit = answers[i]->unit;
    marked.typed = answers[i]->typed;
  }
}

// The same pass again, traced: what each figure is worked from.
void SheetMarker::run_program_pass(const GivenValues& given) {
  program_pass_.clear();
  figures_.start_pass();
  TracingBook book(program_pass_);
  GivenInputs inputs(given);
  formula_.traced_pass(book, inputs, figures_);
  for (const AnswerMark& marked : marks_) {
    const Figure& shown = program_figure(marked.figure);
    if (shown.shown) judged_[marked.figure].link = link_of(shown.node);
  }
}

// The pass over the student's figures, each that the screen shows as a
// stored figure entered as written, or as meant where a slip of writing
// was found and `as_meant`.
void SheetMarker::run_sheet_pass(SheetPass& pass, const GivenValues& given, bool as_meant) {
  pass.sheet.clear();
  for (const AnswerMark& marked : marks_) {
    const Judged& judged = judged_[marked.figure];
    if (!marked.shown || judged.link.figure == kNoNode) continue;
    const std::string_view name = program_pass_[judged.link.figure].name;
    const std::size_t at = sheet_place(pass.sheet, name);
    if (at < pass.sheet.size() && pass.sheet[at].name == name) continue;  // entered by an earlier figure
    const float value = as_meant && judged.meant ? *judged.meant : marked.student;
    pass.sheet.push_back({name, judged.link.stored(value)});
    std::rotate(pass.sheet.begin() + static_cast<std::ptrdiff_t>(at), pass.sheet.end() - 1, pass.sheet.end());
  }
  pass.recorder.clear();
  pass.figures.start_pass();
  {
    SheetBook book(pass.recorder, pass.sheet);
    GivenInputs inputs(given);
    formula_.traced_pass(book, inputs, pass.figures);
  }
  // Where each figure of the sheet entered the pass: the last node of its
  // name, which later figures read.
  pass.sheet_nodes.assign(pass.sheet.size(), kNoNode);
  const std::span<const Node> nodes = pass.recorder.nodes();
  for (NodeId id = 0; id < nodes.size(); ++id) {
    if (nodes[id].kind != NodeKind::figure || !nodes[id].given) continue;
    const std::size_t at = sheet_place(pass.sheet, nodes[id].name);
    if (at < pass.sheet.size() && pass.sheet[at].name == nodes[id].name) pass.sheet_nodes[at] = id;
  }
  pass.entered.assign(answer_figures_.size(), kNoNode);
  pass.answer_at.assign(nodes.size(), kNone);
  for (const AnswerMark& marked : marks_) {
    const std::size_t i = marked.figure;
    if (!marked.shown || judged_[i].link.figure == kNoNode) continue;
    pass.entered[i] = pass.sheet_nodes[sheet_place(pass.sheet, program_pass_[judged_[i].link.figure].name)];
    if (pass.entered[i] != kNoNode) pass.answer_at[pass.entered[i]] = i;
  }
  find_candidates(pass);
  pass.run = true;
}

// The values each answered figure may have been worked to from the
// student's figures in `pass`, as the screen shows it: its definition
// first, then its other routes and its slips, in the order the formula
// names them.
void SheetMarker::find_candidates(SheetPass& pass) const {
  pass.ways.clear();
  pass.first_way.assign(answer_figures_.size() + 1, 0);
  for (std::size_t figure = 0; figure < answer_figures_.size(); ++figure) {
    pass.first_way[figure] = pass.ways.size();
    const AnswerMark* marked = mark_of(figure);
    if (marked == nullptr || !marked->shown) continue;
    const NodeId entered = pass.entered[figure];
    if (entered == kNoNode) {
      // A value formed for printing only: as printed, or by a route of its
      // label, rounded as printing rounds it.
      const Figure& shown = pass.figures.figures()[answer_figures_[figure].first];
      if (!shown.shown) continue;
      pass.ways.push_back({shown.value, shown.node, {}});
      for (const Alternative& alternative : pass.recorder.alternatives()) {
        if (alternative.figure != kNoNode || alternative.printed != shown.name) continue;
        const auto printed = static_cast<double>(pass.recorder[alternative.value].value);
        pass.ways.push_back({printed, alternative.value, alternative.slip});
      }
      continue;
    }
    const Link& link = judged_[figure].link;
    const Node& node = pass.recorder[entered];
    pass.ways.push_back({static_cast<double>(link.shown(Extended(node.computed))), node.left, {}});
    for (const Alternative& alternative : pass.recorder.alternatives()) {
      if (alternative.figure != entered) continue;
      const auto stored = static_cast<float>(pass.recorder[alternative.value].value);
      pass.ways.push_back({static_cast<double>(link.shown(Extended(stored))), alternative.value, alternative.slip});
    }
  }
  pass.first_way[answer_figures_.size()] = pass.ways.size();
}

// The answered figures a value of `pass` is worked from directly: the
// walk stops at each figure the student gave, and goes
// through the others to what they are worked from.
void SheetMarker::upstream(const SheetPass& pass, NodeId from, std::size_t self, std::vector<std::size_t>& found) {
  found.clear();
  if (from == kNoNode) return;
  seen_.assign(from + 1, false);  // what a node reads was recorded before it
  pending_.assign(1, from);
  while (!pending_.empty()) {
    const NodeId id = pending_.back();
    pending_.pop_back();
    if (id == kNoNode || id >= seen_.size() || seen_[id]) continue;
    seen_[id] = true;
    const Node& node = pass.recorder[id];
    const std::size_t answer = id < pass.answer_at.size() ? pass.answer_at[id] : kNone;
    if (node.kind == NodeKind::figure && answer != kNone && answer != self) {
      if (std::find(found.begin(), found.end(), answer) == found.end()) found.push_back(answer);
      continue;
    }
    pending_.push_back(node.left);
    pending_.push_back(node.right);
  }
}

// Bien by its value alone: the program's figure within the tolerance, or
// the screen's own text of it.
bool SheetMarker::bien_by_value(const AnswerMark& marked, const WrittenFigure& student) const {
  const double v = program_figure(marked.figure).value;
  if (std::isnan(v)) return false;
  if (figure_matches(student, v, 0, tolerance_)) return true;
  // The screen's own text in any of its units, of two significant digits
  // at least (not the 0.000000 A of a current of a few nanoamperes).
  const AnswerFigure& figure = answer_figures_[marked.figure];
  std::string text;
  for (std::size_t unit = 0; unit < figure.scales.size() && std::isfinite(student.value); ++unit) {
    if (figure.shown_as[unit] == kNotShown) continue;
    const Figure& shown = figures_.figures()[figure.shown_as[unit]];
    text.clear();
    append_fixed(text, shown.value, shown.decimals);
    const ScreenDecimal screen = screen_decimal(text);
    if (screen.read && screen.significant >= 2 && same_number(student.decimal.shifted(figure.scales[unit].power), screen.decimal)) {
      return true;
    }
  }
  return false;
}

// Marked by what the program's figure is worked from, without the
// student's other figures: no value to mark by, or what is left of a
// cancellation judged against the size of its terms.
bool SheetMarker::bien_by_its_terms(AnswerMark& marked) {
  Judged& judged = judged_[marked.figure];
  const Figure& program = program_figure(marked.figure);
  const double v = program.value;
  if (std::isnan(v)) {
    marked.mark = Mark::SinValor;
    marked.reason.assign("sin valor: ").append(why_no_value(program_pass_, program.node));
    return true;
  }
  const Link& link = judged.link;
  const double absolute = link.figure != kNoNode
                              ? static_cast<double>(link.shown(Extended(absolute_evaluation(program_pass_, link.figure))))
                              : absolute_evaluation(program_pass_, program.node);
  if (std::isfinite(absolute) && (v == 0 || std::fabs(v) < kCancelled * absolute)) {
    judged.least_reference = absolute;
    if (figure_matches(judged.written, v, absolute, tolerance_)) {
      marked.mark = Mark::Bien;
      return true;
    }
  }
  return false;
}

// How an upstream figure stands for a figure worked from it: whether it
// carries an error.
bool SheetMarker::carried(std::size_t upstream_figure, bool via_meant) {
  const AnswerMark* up = mark_of(upstream_figure);
  if (up == nullptr || !up->shown) return false;
  judge(upstream_figure);
  const Judged& judged = judged_[upstream_figure];
  if (via_meant && judged.meant && judged.meant_bien) return false;
  return up->mark == Mark::Mal || up->mark == Mark::Arrastrado;
}

void SheetMarker::judge(std::size_t figure) {
  Judged& judged = judged_[figure];
  if (judged.state != Judged::State::Pending) return;
  judged.state = Judged::State::Busy;
  AnswerMark& marked = marks_[judged.mark];
  const WrittenFigure& student = judged.written;
  const double least = judged.least_reference;
  bool followed = false;
  for (const bool via_meant : {false, true}) {
    const SheetPass& pass = via_meant ? meant_ : written_;
    if (!pass.run) continue;
    for (const Candidate& way : pass.candidates(figure)) {
      if (!way.slip.empty() || !figure_matches(student, way.value, least, tolerance_)) continue;
      // The first route followed is kept.
      std::vector<std::size_t>& from = followed ? judged.other_from : judged.from;
      upstream(pass, way.node, figure, from);
      const bool any_carried = std::any_of(from.begin(), from.end(), [&](std::size_t u) { return carried(u, via_meant); });
      if (!any_carried) {
        marked.mark = Mark::Bien;
        judged.from.clear();
        judged.state = Judged::State::Done;
        return;
      }
      if (!followed) judged.via_meant = via_meant;
      followed = true;
    }
  }
  judged.state = Judged::State::Done;
  if (followed) {
    marked.mark = Mark::Arrastrado;
    return;
  }
  marked.mark = Mark::Mal;
  for (const bool via_meant : {false, true}) {
    const SheetPass& pass = via_meant ? meant_ : written_;
    if (!pass.run) continue;
    for (const Candidate& way : pass.candidates(figure)) {
      if (way.slip.empty() || !figure_matches(student, way.value, least, tolerance_)) continue;
      marked.reason.assign("fórmula: ").append(way.slip);
      return;
    }
  }
  const std::span<const UnitScale> scales = answer_figures_[figure].scales;
  std::optional<Slip> slip = slip_to(student, marked.program, tolerance_, scales);
  const bool of_program = slip.has_value();
  for (const bool via_meant : {false, true}) {
    const SheetPass& pass = via_meant ? meant_ : written_;
    if (slip || !pass.run) continue;
    for (const Candidate& way : pass.candidates(figure)) {
      if (!way.slip.empty()) continue;
      slip = slip_to(student, way.value, tolerance_, scales);
      if (slip) break;
    }
  }
  if (!slip) return;
  marked.reason = reason_of(*slip);
  judged.meant = slip->meant;
  judged.meant_bien = of_program;
}

// Whether the pass of meant values can change a mark: whether a figure
// left to judge is worked, by any of its ways, from a figure whose slip of
// writing was found. (A figure's own slip does not change its ways, which
// never read it.)
bool SheetMarker::meaning_matters() {
  std::vector<std::size_t> read;
  for (const AnswerMark& marked : marks_) {
    if (judged_[marked.figure].at_once) continue;
    for (const Candidate& way : written_.candidates(marked.figure)) {
      upstream(written_, way.node, marked.figure, read);
      if (std::any_of(read.begin(), read.end(), [this](std::size_t u) { return judged_[u].meant.has_value(); })) return true;
    }
  }
  return false;
}

// The mal figures an arrastrado figure comes from, through the arrastrado
// ones between: per answer figure, whether it is one.
const std::vector<bool>& SheetMarker::roots_of(std::size_t figure) {
  Judged& judged = judged_[figure];
  if (judged.roots_found) return judged.roots;
  judged.roots_found = true;
  judged.roots.assign(answer_figures_.size(), false);
  for (std::size_t u : judged.from) {
    const AnswerMark* up = mark_of(u);
    if (up == nullptr || !up->shown) continue;
    if (judged.via_meant && judged_[u].meant && judged_[u].meant_bien) continue;
    if (up->mark == Mark::Mal) judged.roots[u] = true;
    if (up->mark != Mark::Arrastrado) continue;
    const std::vector<bool>& further = roots_of(u);
    for (std::size_t root = 0; root < further.size(); ++root) {
      if (further[root]) judged.roots[root] = true;
    }
  }
  return judged.roots;
}

// The answered figures a figure is worked from directly, by every right
// route, once found.
const std::vector<std::size_t>& SheetMarker::reads_of(std::size_t figure) {
  Judged& judged = judged_[figure];
  if (judged.reads_found || !written_.run) return judged.reads;
  judged.reads_found = true;
  std::vector<std::size_t> direct;
  for (const Candidate& way : written_.candidates(figure)) {
    if (!way.slip.empty()) continue;
    upstream(written_, way.node, figure, direct);
    judged.reads.insert(judged.reads.end(), direct.begin(), direct.end());
  }
  return judged.reads;
}

// Each arrastrado figure's reason, "de IB, IC": the mal figures it comes
// from; each mal figure that no other mal figure explains through any
// route.
void SheetMarker::find_roots() {
  for (AnswerMark& marked : marks_) {
    if (!marked.shown || marked.mark != Mark::Arrastrado) continue;
    marked.reason.clear();
    const std::vector<bool>& roots = roots_of(marked.figure);
    for (std::size_t root = 0; root < roots.size(); ++root) {
      if (roots[root]) marked.reason.append(marked.reason.empty() ? "de " : ", ").append(answer_figures_[root].name);
    }
  }
  for (AnswerMark& marked : marks_) {
    if (marked.shown && marked.mark == Mark::Mal) marked.root = !explained(marked.figure);
  }
}

// Whether a mal figure is worked, however far, from another mal figure.
bool SheetMarker::explained(std::size_t figure) {
  figures_seen_.assign(answer_figures_.size(), false);
  figures_pending_ = reads_of(figure);
  while (!figures_pending_.empty()) {
    const std::size_t u = figures_pending_.back();
    figures_pending_.pop_back();
    if (figures_seen_[u] || u == figure) continue;
    figures_seen_[u] = true;
    const AnswerMark* up = mark_of(u);
    if (up != nullptr && up->shown && up->mark == Mark::Mal) return true;
    const std::vector<std::size_t>& further = reads_of(u);
    figures_pending_.insert(figures_pending_.end(), further.begin(), further.end());
  }
  return false;
}

const std::vector<AnswerMark>& SheetMarker::mark(const GivenValues& given,
                                                 std::span<const std::optional<StudentAnswer>> answers, double tolerance) {
  tolerance_ = tolerance;
  // A pass bien throughout leaves no sheet's pass behind it.
  for (SheetPass* pass : {&written_, &meant_}) {
    if (!pass->run) continue;
    pass->recorder.clear();
    pass->figures.start_pass();
    pass->run = false;
  }
  start_marks(answers);
  // The pass as the dialogue runs it: most sheets are bien figure by figure.
  figures_.start_pass();
  run_pass(formula_, given, figures_);
  bool all_bien = true;
  for (AnswerMark& marked : marks_) {
    const Figure& program = program_figure(marked.figure);
    marked.shown = program.shown;
    if (!marked.shown) continue;
    marked.program = static_cast<float>(program.value);
    marked.carried = marked.program;
    marked.carried_shown = program.value;
    Judged& judged = judged_[marked.figure];
    if (plainly_matches(marked.student, program.value, tolerance_)) {
      marked.mark = Mark::Bien;
      continue;
    }
    judged.written = written_figure(marked.student, marked.unit, marked.typed);
    if (bien_by_value(marked, judged.written)) {
      marked.mark = Mark::Bien;
    } else {
      all_bien = false;
    }
  }
  if (all_bien) return marks_;
  run_program_pass(given);
  bool any_pending = false;
  for (AnswerMark& marked : marks_) {
    if (!marked.shown || marked.mark == Mark::Bien || bien_by_its_terms(marked)) continue;
    Judged& judged = judged_[marked.figure];
    judged.at_once = false;
    judged.state = Judged::State::Pending;
    any_pending = true;
  }
  if (!any_pending) return marks_;
  run_sheet_pass(written_, given, false);
  for (const AnswerMark& marked : marks_) judge(marked.figure);
  // After a slip of writing, the figures worked from it are judged again,
  // against what the student meant as well.
  if (meaning_matters()) {
    run_sheet_pass(meant_, given, true);
    for (AnswerMark& marked : marks_) {
      Judged& judged = judged_[marked.figure];
      judged.from.clear();
      if (judged.at_once) continue;
      judged.state = Judged::State::Pending;
      marked.reason.clear();
    }
    for (const AnswerMark& marked : marks_) judge(marked.figure);
  }
  find_roots();
  // The working of each figure with the student's own figures.
  for (AnswerMark& marked : marks_) {
    if (!marked.shown) continue;
    const std::span<const Candidate> worked = written_.candidates(marked.figure);
    const Figure& sheet = written_.figures.figures()[answer_figures_[marked.figure].first];
    marked.sheet_node = sheet.shown ? sheet.node : kNoNode;
    if (!worked.empty()) marked.carried_shown = worked.front().value;
    marked.carried = static_cast<float>(marked.carried_shown);
  }
  return marks_;
}

// Marking a sheet of screen figures: each answered figure found in the
// program's pass, entered into the sheet's pass, and marked against both.
#include "core/marking/sheet_marking.h"

#include <algorithm>

namespace {

bool is_leaf_constant(const Node& node) { return node.kind == NodeKind::literal || node.kind == NodeKind::constant; }

// "de IB, IC": the mal figures among those a figure was computed from;
// where none is, the bien ones not exactly the program's, whose small
// differences added up.
std::string carried_from(std::span<const AnswerMark* const> upstream, std::span<const AnswerFigure> figures) {
  std::string names;
  for (const bool only_wrong : {true, false}) {
    for (const AnswerMark* mark : upstream) {
      const bool root = only_wrong ? mark->mark == Mark::mal : mark->mark == Mark::bien && mark->student != mark->program;
      if (!root) continue;
      names += names.empty() ? "de " : ", ";
      names += figures[mark->figure].name;
    }
    if (!names.empty()) break;
  }
  return names;
}

// The mark of a figure told from the scale the student wrote it in: the
// values and the scales taken to that one, the same comparisons.
FigureMark mark_in_scale(const AnswerMark& mark, std::span<const UnitScale> scales, std::size_t scale, double tolerance) {
  if (scale == 0 || scale >= scales.size()) return mark_figure(mark.program, mark.carried, mark.student, tolerance, scales);
  const double factor = scales[scale].factor;
  std::vector<UnitScale> rebased = {{scales[scale].unit, 1}};
  for (std::size_t i = 0; i < scales.size(); ++i) {
    if (i != scale) rebased.push_back({scales[i].unit, scales[i].factor / factor});
  }
  const auto in_scale = [factor](float value) { return static_cast<float>(static_cast<double>(value) * factor); };
  return mark_figure(in_scale(mark.program), in_scale(mark.carried), in_scale(mark.student), tolerance, rebased);
}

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

void SheetSummary::count(Mark mark, std::string_view name) {
  if (mark == Mark::bien) ++bien;
  if (mark == Mark::arrastrado) ++arrastrado;
  if (mark == Mark::mal && mal++ == 0) first_error = name;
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
  answer_figures_ = ::answer_figures(figures_, formula_.inputs, worked);
  sheet_figures_ = figures_;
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

const AnswerMark* SheetMarker::mark_of(std::size_t figure) const {
  if (figure >= mark_index_.size() || mark_index_[figure] >= marks_.size()) return nullptr;
  return &marks_[mark_index_[figure]];
}

SheetSummary SheetMarker::summary(std::span<const std::size_t> figures) const {
  SheetSummary summary;
  for (std::size_t figure : figures) {
    const AnswerMark* marked = mark_of(figure);
    if (marked != nullptr && marked->shown) summary.count(marked->mark, answer_figures_[figure].name);
  }
  return summary;
}

SheetSummary SheetMarker::summary() const {
  SheetSummary summary;
  for (const AnswerMark& marked : marks_) {
    if (marked.shown) summary.count(marked.mark, answer_figures_[marked.figure].name);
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

const std::vector<AnswerMark>& SheetMarker::mark(const GivenValues& given, std::span<const std::optional<float>> answers,
                                                 double tolerance, std::span<const std::size_t> written_in) {
  marks_.clear();
  entered_.assign(answer_figures_.size(), kNoNode);
  program_pass_.clear();
  figures_.start_pass();
  {
    TracingBook book(program_pass_);
    GivenInputs inputs(given);
    formula_.traced_pass(book, inputs, figures_);
  }
  // The student's figures that the screen shows as stored figures enter
  // the sheet's pass.
  sheet_.clear();
  std::vector<Link> links(answer_figures_.size());
  for (std::size_t i = 0; i < answer_figures_.size(); ++i) {
    const Figure& shown = figures_.figures()[answer_figures_[i].first];
    if (!answers[i] || !shown.shown) continue;
    links[i] = link_of(shown.node);
    if (links[i].figure == kNoNode) continue;
    const std::string_view name = program_pass_[links[i].figure].name;
    const bool entered = std::any_of(sheet_.begin(), sheet_.end(), [name](const SheetValue& v) { return v.name == name; });
    if (!entered) sheet_.push_back({name, links[i].stored(*answers[i])});
  }
  sheet_pass_.clear();
  sheet_figures_.start_pass();
  {
    SheetBook book(sheet_pass_, sheet_);
    GivenInputs inputs(given);
    formula_.traced_pass(book, inputs, sheet_figures_);
  }
  mark_index_.assign(answer_figures_.size(), answer_figures_.size());
  for (std::size_t i = 0; i < answer_figures_.size(); ++i) {
    if (!answers[i]) continue;
    const std::size_t first = answer_figures_[i].first;
    const Figure& program = figures_.figures()[first];
    mark_index_[i] = marks_.size();
    AnswerMark& marked = marks_.emplace_back();
    marked.figure = i;
    marked.student = *answers[i];
    marked.shown = program.shown;
    if (!program.shown) continue;
    marked.program = static_cast<float>(program.value);
    const Figure& sheet = sheet_figures_.figures()[first];
    marked.sheet_node = sheet.shown ? sheet.node : kNoNode;
    entered_[i] = links[i].figure == kNoNode ? kNoNode : sheet_pass_.find_figure(program_pass_[links[i].figure].name);
    if (entered_[i] != kNoNode) {
      marked.carried_shown = static_cast<double>(links[i].shown(Extended(sheet_pass_[entered_[i]].computed)));
    } else {
      marked.carried_shown = sheet.shown ? sheet.value : program.value;
    }
    marked.carried = static_cast<float>(marked.carried_shown);
    FigureMark figure_mark = mark_in_scale(marked, answer_figures_[i].scales, written_in.empty() ? 0 : written_in[i], tolerance);
    marked.mark = figure_mark.mark;
    marked.reason = std::move(figure_mark.reason);
  }
  // An arrastrado figure names the wrong figures it was computed from.
  for (AnswerMark& marked : marks_) {
    if (!marked.shown || marked.mark != Mark::arrastrado) continue;
    const NodeId self = entered_[marked.figure];
    const NodeId start = self != kNoNode ? sheet_pass_[self].left : sheet_figures_.figures()[answer_figures_[marked.figure].first].node;
    std::vector<const AnswerMark*> upstream;
    for (NodeId id : figures_read(sheet_pass_, start)) {
      for (std::size_t i = 0; i < entered_.size(); ++i) {
        if (entered_[i] == id && mark_index_[i] < marks_.size() && i != marked.figure) upstream.push_back(&marks_[mark_index_[i]]);
      }
    }
    marked.reason = carried_from(upstream, answer_figures_);
  }
  return marks_;
}

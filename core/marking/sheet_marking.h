// A student's sheet of a pass's screen figures marked. A figure the screen
// shows as a stored figure, or as one scaled for printing (ro / 1000 in K),
// enters the sheet's pass as the student's value; any other ((1 - DUTY) *
// 100) is only compared, as worked from the student's figures.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/marking/marking.h"
#include "core/numbers/books.h"
#include "core/marking/sheet_answers.h"
#include "core/runtime/figures.h"
#include "core/runtime/formula.h"

// A figure on a student's sheet as read: its value in the figure's first
// unit, the scale it was written in, and its unit as typed (empty for a
// bare number).
struct StudentAnswer {
  float value = 0;
  std::size_t unit = 0;
  TypedUnit typed;
};

// The mark of one answered figure, in its first unit.
struct AnswerMark {
  std::size_t figure = 0;  // in the marker's answer figures
  bool shown = false;      // false: this pass shows no such figure, and it is not marked
  float program = 0, carried = 0, student = 0;
  std::size_t unit = 0;    // the scale the student wrote it in
  TypedUnit typed;         // and its unit as typed, if it was
  Mark mark = Mark::Mal;
  std::string reason;
  // A mal figure that no other mal figure it is worked from, by any route,
  // explains: a candidate for the first error.
  bool root = false;
  // In the sheet's pass: the value shown, whose working uses the student's
  // figures, and v' as the screen would print it (not rounded to a float).
  NodeId sheet_node = kNoNode;
  double carried_shown = 0;
};

// The counts of a sheet's marks, and its first error: the first mal figure
// in screen order that no other mal figure explains (empty for none).
struct SheetSummary {
  int bien = 0;
  int arrastrado = 0;
  int mal = 0;
  int sin_valor = 0;
  std::string_view first_error;

  // One more mark, of the figure `name`: counted in screen order.
  void count(const AnswerMark& mark, std::string_view name);
};

// A formula's sheet, marked pass by pass: every figure its passes show
// (collected in every scale), the figures a student works out among them,
// and the marks of the last pass and their counts. Every front end of the
// sheet (the terminal's -c, the answer tables, the page) marks with one.
//
// Each pass runs as the dialogue runs it; where a figure is not bien by its
// value, again with a TracingBook, for what the program's figures are
// worked from, and with a SheetBook over the student's figures, so that
// each figure is also worked from the student's own (v'), by its definition
// and its other routes, and its common slips; after a slip of writing, once
// more with the figures the student meant, where a figure left to judge
// reads one of them.
class SheetMarker {
 public:
  // Every figure of `formula` declared here, in every scale.
  explicit SheetMarker(const Formula& formula);
  // Over `figures`, a collector of every scale already declared for every
  // pass (declare_figures) with `worked`: an answer table's, which also
  // writes each row's figures from the program's pass run into it.
  SheetMarker(const Formula& formula, FigureCollector& figures, const std::vector<bool>& worked);
  ~SheetMarker();
  // It refers to its own collector (and a copy would mark into the first's).
  SheetMarker(const SheetMarker&) = delete;
  SheetMarker& operator=(const SheetMarker&) = delete;

  const Formula& formula() const { return formula_; }
  // The figures a student works out, in screen order.
  const std::vector<AnswerFigure>& answer_figures() const { return answer_figures_; }
  // The answer figure of this name; none for a figure a student does not
  // work out.
  std::optional<std::size_t> answer_figure_named(std::string_view name) const;
  // The program's figure of an answer figure as the last pass showed it
  // (or did not): in its first unit, or in its scale `unit`.
  const Figure& program_figure(std::size_t figure) const;
  // Its value in scale `unit`, as the screen prints it there where it does.
  double program_value(std::size_t figure, std::size_t unit) const;

  // One pass on `given`, its figures in the collector, and the marks of the
  // figures answered (`answers[i]` for answer figure i), in screen order,
  // within the tolerance `tolerance` (0.01 for 1 %).
  const std::vector<AnswerMark>& mark(const GivenValues& given, std::span<const std::optional<StudentAnswer>> answers,
                                      double tolerance);
  // The marks the last call gave.
  const std::vector<AnswerMark>& marks() const { return marks_; }
  // The last pass's mark of an answer figure: none where it was not
  // answered; one not `shown` where the pass did not show it.
  const AnswerMark* mark_of(std::size_t figure) const;
  // The counts of the last pass's marks of the figures shown: those of
  // `figures` (answer figures in screen order), or of every one.
  SheetSummary summary(std::span<const std::size_t> figures) const;
  SheetSummary summary() const;
  // The pass over the student's sheet, whose workings use the student's
  // figures.
  const Recorder& sheet_pass() const { return written_.recorder; }
  // What the screens of the pass over the student's sheet showed.
  const FigureCollector& sheet_figures() const { return written_.figures; }

 private:
  struct Link;
  // A value a figure may have been worked to: by its definition, another
  // route, or a common slip (named), from the student's figures.
  struct Candidate {
    double value;
    NodeId node;
    std::string_view slip;
  };
  // A pass over the student's figures: as written, or as meant.
  struct SheetPass {
    Recorder recorder;
    FigureCollector figures;
    std::vector<SheetValue> sheet;       // sorted by name
    std::vector<NodeId> sheet_nodes;     // per sheet figure: its node, the last of its name
    std::vector<NodeId> entered;         // per answer figure: its figure's node here, or kNoNode
    std::vector<std::size_t> answer_at;  // per node: the answer figure entered there, or none
    // Per answer figure i, the ways it may have been worked to here:
    // ways[first_way[i]] up to ways[first_way[i + 1]], its definition first.
    std::vector<Candidate> ways;
    std::vector<std::size_t> first_way;
    bool run = false;

    std::span<const Candidate> candidates(std::size_t figure) const {
      return std::span(ways).subspan(first_way[figure], first_way[figure + 1] - first_way[figure]);
    }
  };
  // What marking the last pass found of each answer figure.
  struct Judged;

  Link link_of(NodeId shown) const;
  void find_answer_figures(const std::vector<bool>& worked);
  void start_marks(std::span<const std::optional<StudentAnswer>> answers);
  void run_program_pass(const GivenValues& given);
  void run_sheet_pass(SheetPass& pass, const GivenValues& given, bool as_meant);
  void find_candidates(SheetPass& pass) const;
  void upstream(const SheetPass& pass, NodeId from, std::size_t self, std::vector<std::size_t>& found);
  bool bien_by_value(const AnswerMark& marked, const WrittenFigure& student) const;
  bool bien_by_its_terms(AnswerMark& marked);
  bool carried(std::size_t upstream_figure, bool via_meant);
  void judge(std::size_t figure);
  bool meaning_matters();
  const std::vector<bool>& roots_of(std::size_t figure);
  const std::vector<std::size_t>& reads_of(std::size_t figure);
  bool explained(std::size_t figure);
  void find_roots();

  const Formula& formula_;
  std::unique_ptr<FigureCollector> own_figures_;  // where the marker declares them itself
  FigureCollector& figures_;
  std::vector<AnswerFigure> answer_figures_;
  Recorder program_pass_;
  SheetPass written_, meant_;  // the sheet's figures as written, and as meant after a slip of writing
  std::vector<AnswerMark> marks_;
  std::vector<Judged> judged_;  // per answer figure
  double tolerance_ = kDefaultTolerance;
  // What a walk through a pass's nodes, or through the answer figures, has
  // met and has yet to visit, kept for the next walk.
  std::vector<bool> seen_;
  std::vector<NodeId> pending_;
  std::vector<bool> figures_seen_;
  std::vector<std::size_t> figures_pending_;
};

// A student's sheet of a pass's screen figures marked: the pass run with a
// TracingBook for the program's figures, then with a SheetBook over the
// student's figures, so that each figure is also recomputed from the
// student's own earlier ones. A figure the screen shows as a stored figure,
// or as one scaled for printing (ro / 1000 in K), enters the sheet pass as
// the student's value; any other (1 - DUTY) * 100, an input shown back) is
// only compared, as recomputed from the student's figures.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/marking/marking.h"
#include "core/marking/sheet_answers.h"
#include "core/runtime/figures.h"
#include "core/runtime/formula.h"

// The mark of one answered figure, in its first unit.
struct AnswerMark {
  std::size_t figure = 0;  // in the marker's answer figures
  bool shown = false;      // false: this pass shows no such figure, and it is not marked
  float program = 0, carried = 0, student = 0;
  Mark mark = Mark::mal;
  std::string reason;
  // In the sheet's pass: the value shown, whose working uses the student's
  // figures, and v' as the screen would print it (not rounded to a float).
  NodeId sheet_node = kNoNode;
  double carried_shown = 0;
};

// The counts of a sheet's marks, and its first mal figure in screen order
// (empty for none).
struct SheetSummary {
  int bien = 0;
  int arrastrado = 0;
  int mal = 0;
  std::string_view first_error;

  // One more mark, of the figure `name`: counted in screen order.
  void count(Mark mark, std::string_view name);
};

// A formula's sheet, marked pass by pass: every figure its passes show
// (collected in every scale), the figures a student works out among them,
// and the marks of the last pass and their counts. Every front end of the
// sheet (the terminal's -c, the answer tables, the page) marks with one.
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
  // The program's figure of an answer figure, in its first unit, as the
  // last pass showed it (or did not).
  const Figure& program_figure(std::size_t figure) const;

  // One pass on `given`, its figures in the collector, and the marks of the
  // figures answered (`answers[i]` for answer figure i), in screen order.
  // A figure the student wrote in another of its scales (`written_in[i]`,
  // none for all in the first) has the reasons of its slips told from that
  // scale: "escala: en mA, no en uA" in a column of microamperes.
  const std::vector<AnswerMark>& mark(const GivenValues& given, std::span<const std::optional<float>> answers,
                                      double tolerance, std::span<const std::size_t> written_in = {});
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
  const Recorder& sheet_pass() const { return sheet_pass_; }
  // What the screens of the pass over the student's sheet showed.
  const FigureCollector& sheet_figures() const { return sheet_figures_; }

 private:
  struct Link;
  Link link_of(NodeId shown) const;
  void find_answer_figures(const std::vector<bool>& worked);

  const Formula& formula_;
  std::unique_ptr<FigureCollector> own_figures_;  // where the marker declares them itself
  FigureCollector& figures_;
  std::vector<AnswerFigure> answer_figures_;
  FigureCollector sheet_figures_;  // a copy of the program's, so that a figure has the same place in both
  Recorder program_pass_, sheet_pass_;
  std::vector<SheetValue> sheet_;
  std::vector<NodeId> entered_;  // per answer figure: the figure of the sheet pass it entered as, or kNoNode
  std::vector<AnswerMark> marks_;
  std::vector<std::size_t> mark_index_;  // per answer figure: its place in marks_, or marks_.size()
};

// A student's sheet of a pass's screen figures marked: the pass run with a
// TracingBook for the program's figures, then with a SheetBook over the
// student's figures, so that each figure is also recomputed from the
// student's own earlier ones. A figure the screen shows as a stored figure,
// or as one scaled for printing (ro / 1000 in K), enters the sheet pass as
// the student's value; any other (1 - DUTY) * 100, an input shown back) is
// only compared, as recomputed from the student's figures.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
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

class SheetMarker {
 public:
  // `figures` collects every figure of `formula` in every scale, declared
  // for every pass (as an answer table's); the marker runs the program's
  // pass into it.
  SheetMarker(const Formula& formula, FigureCollector& figures, std::span<const AnswerFigure> answer_figures);

  // One pass on `given`, its figures in the collector, and the marks of the
  // figures answered (`answers[i]` for answer figure i), in screen order.
  // A figure the student wrote in another of its scales (`written_in[i]`,
  // none for all in the first) has the reasons of its slips told from that
  // scale: "escala: en mA, no en uA" in a column of microamperes.
  const std::vector<AnswerMark>& mark(const GivenValues& given, std::span<const std::optional<float>> answers,
                                      double tolerance, std::span<const std::size_t> written_in = {});
  // The marks the last call gave, and the pass over the student's sheet.
  const std::vector<AnswerMark>& marks() const { return marks_; }
  const Recorder& sheet_pass() const { return sheet_pass_; }

 private:
  struct Link;
  Link link_of(NodeId shown) const;

  const Formula& formula_;
  FigureCollector& figures_;
  std::span<const AnswerFigure> answer_figures_;
  FigureCollector sheet_figures_;  // a copy of the program's, so that a figure has the same place in both
  Recorder program_pass_, sheet_pass_;
  std::vector<SheetValue> sheet_;
  std::vector<NodeId> entered_;  // per answer figure: the figure of the sheet pass it entered as, or kNoNode
  std::vector<AnswerMark> marks_;
};

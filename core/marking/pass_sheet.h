// A whole pass's sheet, marked at once: for a front end that shows the
// student's figures of a pass beside it (the page), field by field, and marks
// them again at each change. The figures, their reading and their marks are
// those of the terminal's questions (SheetListener): one field for each figure
// the pass showed that a student works out, in screen order.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/marking/marking.h"
#include "core/marking/sheet_answers.h"
#include "core/marking/sheet_marking.h"
#include "core/numbers/quantity.h"
#include "core/runtime/formula.h"
#include "core/runtime/inputs.h"

class PassSheet {
 public:
  explicit PassSheet(double tolerance = kDefaultTolerance) : tolerance_(tolerance) {}
  ~PassSheet();
  PassSheet(const PassSheet&) = delete;
  PassSheet& operator=(const PassSheet&) = delete;

  // The pass of `formula` on `given` that the sheet answers; its values are
  // kept, and its fields found. The sheet is empty.
  void pass_ended(const Formula& formula, const GivenValues& given);

  struct Field {
    std::string_view name;
    std::string label;  // "IB (A)"
  };
  const std::vector<Field>& fields() const { return fields_; }

  // A field as marked: empty (no answer), not read (said why), or marked.
  struct FieldMark {
    AnswerReading::State state = AnswerReading::State::Empty;
    std::string notice;   // for a field not read
    Mark mark = Mark::Mal;
    std::string reason;
    std::string program;  // the program's figure, "0.001386 s"
    std::string working;  // for a mal one: its working with the student's figures
  };
  // The texts typed, one for each field in order (those missing are empty),
  // marked against the pass; the counts and the first mal field in screen
  // order.
  const std::vector<FieldMark>& mark(std::span<const std::string_view> typed);
  const SheetSummary& summary() const { return summary_; }
  double tolerance() const { return tolerance_; }

 private:
  double tolerance_;
  std::vector<Quantity> values_;
  int answer_ = 0;
  std::unique_ptr<SheetMarker> marker_;  // of the last pass's formula
  std::vector<std::size_t> shown_;  // the answer figure of each field
  std::vector<Field> fields_;
  std::vector<std::optional<StudentAnswer>> answers_;
  std::vector<FieldMark> marks_;
  SheetSummary summary_;
};

// The dialogue correcting the student's sheet (-c): after each screen's
// figures, before the next prompt, the program asks for the student's
// figure of each one that screen showed, marks those given against the
// pass so far and the pass recomputed from the student's figures, and
// writes a line for each, the working of each `mal` one with the
// student's own numbers, and the counts. On pipes it is a plain dialogue:
// a saved sheet replays.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/marking/sheet_answers.h"
#include "core/marking/sheet_marking.h"
#include "core/runtime/formula.h"
#include "core/runtime/inputs.h"
#include "core/runtime/pass.h"
#include "platform/console.h"

class SheetListener final : public PassListener {
 public:
  // Asks and answers on `console`.
  SheetListener(Console& console, double tolerance);
  ~SheetListener();
  SheetListener(const SheetListener&) = delete;
  SheetListener& operator=(const SheetListener&) = delete;

  // A pass of `formula` starts: no figure of the sheet given yet.
  TracingBook* pass_starts(const Formula& formula) override;
  // The figures each line shows.
  void line_shown(const ScreenLine& line) override;
  void verdict_shown(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override;
  // The screen's figures are all shown: the sheet's questions and marks,
  // on the values the pass has been given so far.
  void screen_ends(const GivenValues& given) override;

  // The question before the prompts of a screen's figures, with the
  // tolerance in force: "\n\nSu hoja (tolerancia 1 %; Intro deja una cifra
  // sin corregir):".
  static std::string question(double tolerance);

 private:
  void note_figures(const ScreenLine& line);
  void ask(std::size_t figure);
  std::string read_line();
  void write_marks();

  Console& console_;
  double tolerance_;
  std::unique_ptr<SheetMarker> marker_;  // of the pass's formula
  // This pass's sheet so far, as typed and as read.
  std::vector<std::optional<StudentAnswer>> answers_;
  std::vector<std::string> typed_;
  std::vector<bool> asked_;
  std::vector<std::size_t> screen_figures_;  // the answer figures this screen showed, in order
  std::string out_;
};

// The listener of a front end that draws each pass (the page's): at the end
// of each pass, the pass as one JSON object (app/pass_json.h), with what
// the formula's picture step adds.
#pragma once

#include <string>
#include <vector>

#include "core/marking/pass_sheet.h"
#include "core/runtime/figures.h"
#include "core/runtime/formula.h"
#include "core/runtime/pass.h"
#include "core/working/working_listener.h"
#include "platform/byte_stream.h"

// The JSON of one pass of `formula` on `given`, run with nothing printed: a
// circuit drawn where no dialogue has run it (the page's handouts); with a
// sheet, it names the sheet's fields.
std::string pass_json_of(const Formula& formula, const GivenValues& given, PassSheet* sheet);

class PictureListener final : public PassListener {
 public:
  // Each pass's JSON goes to `pictures` in one write, when the pass ends.
  explicit PictureListener(ByteSink& pictures) : pictures_(pictures) {}
  // With workings (the page's «Ver el desarrollo»), each pass's JSON also
  // holds the working of each figure its screen showed.
  void show_workings(bool on) { workings_shown_ = on; }
  // With a sheet (the page's «Corregir mi hoja»), each pass ended is the
  // one it answers, and the pass's JSON names its fields.
  void correct_sheet(PassSheet* sheet) { sheet_ = sheet; }
  PictureListener(const PictureListener&) = delete;
  PictureListener& operator=(const PictureListener&) = delete;

  // Each clear within a pass: a sub-menu's, an analysis's screen.
  void clearing() override { ++clears_; }
  void line_shown(const ScreenLine& line) override { figures_.line(line); }
  void verdict_shown(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override {
    figures_.verdict(verdict, holds, when_holds);
  }
  void pass_done(const Formula& formula, const GivenValues& given) override;

 private:
  void work_out(const Formula& formula, const GivenValues& given);

  FigureCollector figures_;
  PictureValues picture_values_;
  std::vector<Figure> picture_;
  std::string json_;
  ByteSink& pictures_;
  bool workings_shown_ = false;
  std::vector<KeptWorking> workings_;
  PassSheet* sheet_ = nullptr;
  int clears_ = 0;  // since the last pass ended
};

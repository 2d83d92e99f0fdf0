// The screen of a front end that draws each pass (the page's): every pass
// printed exactly as the dialogue prints it and, at its end, the same pass
// as one JSON object (app/pass_json.h), with what the formula's picture
// step adds.
#pragma once

#include <string>
#include <vector>

#include "core/marking/pass_sheet.h"
#include "core/runtime/figures.h"
#include "core/runtime/formula.h"
#include "core/runtime/pass.h"
#include "core/working/working_screen.h"
#include "platform/byte_stream.h"

// The JSON of one pass of `formula` on `given`, run with nothing printed: a
// circuit drawn where no dialogue has run it (the page's handouts); with a
// sheet, it names the sheet's fields.
std::string pass_json_of(const Formula& formula, const GivenValues& given, PassSheet* sheet);

class PictureScreen : public Screen {
 public:
  // Prints through `printed`; each pass's JSON goes to `pictures` in one
  // write, when `passes()` is told that the pass has ended.
  PictureScreen(Screen& printed, ByteSink& pictures) : printed_(printed), pictures_(pictures) {}
  // With workings (the page's «Ver el desarrollo»), each pass's JSON also
  // holds the working of each figure its screen showed.
  void show_workings(bool on) { workings_shown_ = on; }
  // With a sheet (the page's «Corregir mi hoja»), each pass ended is the
  // one it answers, and the pass's JSON names its fields.
  void correct_sheet(PassSheet* sheet) { sheet_ = sheet; }
  PictureScreen(const PictureScreen&) = delete;
  PictureScreen& operator=(const PictureScreen&) = delete;

  // Each clear within a pass: a sub-menu's, an analysis's screen.
  void clear() override {
    printed_.clear();
    ++clears_;
  }
  void text(std::string_view literal) override { printed_.text(literal); }
  void line(const ScreenLine& line) override {
    printed_.line(line);
    figures_.line(line);
  }
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override {
    printed_.verdict(verdict, holds, when_holds);
    figures_.verdict(verdict, holds, when_holds);
  }
  PassObserver& passes() { return passes_; }

 private:
  class Passes : public PassObserver {
   public:
    explicit Passes(PictureScreen& screen) : screen_(screen) {}
    void pass_done(const Formula& formula, const GivenValues& given) override { screen_.write_pass(formula, given); }

   private:
    PictureScreen& screen_;
  };
  void write_pass(const Formula& formula, const GivenValues& given);
  void work_out(const Formula& formula, const GivenValues& given);

  Screen& printed_;
  FigureCollector figures_;
  PictureValues picture_values_;
  std::vector<Figure> picture_;
  std::string json_;
  ByteSink& pictures_;
  bool workings_shown_ = false;
  std::vector<KeptWorking> workings_;
  PassSheet* sheet_ = nullptr;
  int clears_ = 0;  // since the last pass ended
  Passes passes_{*this};
};

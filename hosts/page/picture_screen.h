// The page's screen: every pass printed exactly as the dialogue prints it
// and, at its end, the same pass as one JSON object (hosts/page/pass_json.h) for
// the page to draw. Only a host that draws pictures builds one.
#pragma once

#include <string>
#include <vector>

#include "core/dialogue.h"
#include "core/figures.h"
#include "platform/console.h"

class PictureScreen : public Screen {
 public:
  // Each pass's JSON goes to `pictures` in one write.
  PictureScreen(Console& console, ByteSink& pictures) : printed_(console), pictures_(pictures) {}

  void clear() override { printed_.clear(); }
  void text(std::string_view literal) override { printed_.text(literal); }
  void line(const ScreenLine& line) override {
    printed_.line(line);
    figures_.line(line);
  }
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override {
    printed_.verdict(verdict, holds, when_holds);
    figures_.verdict(verdict, holds, when_holds);
  }
  void formula(int number) override { formula_ = number; }
  void input(std::string_view name, double value) override { figures_.input(name, value); }
  bool draws_pictures() const override { return true; }
  void picture_value(const PictureValue& value) override;
  void pass_done() override;

 private:
  ConsoleScreen printed_;
  FigureCollector figures_;
  std::vector<Figure> picture_;
  std::string json_;
  ByteSink& pictures_;
  int formula_ = 0;  // the formula the menu runs; 0 for the directory
};

// The figures of a pass as named values: what the screen printed, collected
// from the same present step, for any front end that is not the screen (a
// table's row, a page's picture).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/screen.h"

// One figure of a pass, or one verdict, as the screen stated it.
struct Figure {
  std::string_view name;  // "IC", "Duty Cicle segun hoja de datos"; a verdict's subject
  std::string_view unit;  // "A"; empty where the screen shows none, and for a verdict
  bool is_verdict = false;
  // A figure: whether this pass's screen showed it. A verdict: whether this
  // pass came to it (a warning not in force is then stated by its absence).
  bool shown = false;
  // A figure: its text with the screen's digits ("0.002139", "-Inf", "NaN").
  // A verdict: the screen's words ("**TRANSISTOR 2 ESTA SATURADO**"), empty
  // for a warning the screen did not print.
  std::string text;
  // A figure: the value printed. A verdict: 1 when it holds, 0 when not.
  double value = 0;
  // A figure: the decimals it is printed with (its text is the value so
  // written).
  signed char decimals = 0;
  // A figure in a pass over traced numbers: the node of the value shown (a
  // figure, or its scaling for the screen); kNoNode for a value not traced.
  NodeId node = kNoNode;
};

// The unit of a figure's copy that a line in several scales multiplies by
// `factor`, as the screens write it: "mA" of "A" by 1000, "KHz" of "Hz" by
// 0.001; empty for none.
std::string_view scaled_unit(std::string_view unit, double factor);

// Which values of a line in several scales are figures: the first alone
// (IB in A), or every one, each a figure of the same name in its own unit
// (IB in A, mA and uA).
enum class Scales { First, Every };
// Whether each figure's text is formed as it is told (Formed), or left
// empty for whoever writes its value with its decimals itself (Left).
enum class FigureTexts { Formed, Left };

// A screen that prints nothing and keeps every figure and verdict it is
// told of, in the order first told, across passes: a figure that one pass
// shows and another does not (another analysis, a verdict's figure) keeps
// its place. Figures are the same when name and unit are.
class FigureCollector : public Screen {
 public:
  explicit FigureCollector(Scales scales = Scales::First, FigureTexts texts = FigureTexts::Formed)
      : every_scale_(scales == Scales::Every), form_texts_(texts == FigureTexts::Formed) {}

  // Forgets what the last pass showed; keeps the list of figures.
  void start_pass();
  const std::vector<Figure>& figures() const { return figures_; }
  // A table column's name: "IC (A)", "AVnec", "TRANSISTOR 2 SATURADO".
  static std::string column_name(const Figure& figure);

  void clear() override {}
  void text(std::string_view) override {}
  void line(const ScreenLine& line) override;
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override;

 private:
  Figure& slot(std::string_view name, std::string_view unit, bool is_verdict);
  Figure* copy_slot(const ScreenLine& line, std::size_t i);
  Figure* figure_of(const ScreenLine& line, std::size_t i);
  void record(const ScreenLine& line);
  void declare(const ScreenLine& line);

  std::vector<Figure> figures_;
  std::size_t next_ = 0;  // where the next figure most likely is: passes repeat their order
  bool every_scale_;
  bool form_texts_;
  std::size_t last_named_ = 0;  // the figure a copy copies: the one told last
  bool any_named_ = false;
  // For each figure that is a copy, what it is a copy of: which figure, by
  // which factor or in which unit named by its line. A pass's copies are
  // found by these, as its figures are by their names' literals.
  struct CopyOf {
    std::size_t figure = static_cast<std::size_t>(-1);
    double factor = 0;
    const char* unit = nullptr;
  };
  std::vector<CopyOf> copies_;
};

// What a formula's present step tells its front end: the text of its screens,
// every printed figure under its name and unit, and every verdict it states.
// The dialogue prints it (ConsoleScreen), a table collects its figures
// (FigureCollector), the page also draws it (PictureScreen); a pass's present
// step is written once, against this.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "core/quantity.h"
#include "platform/number_text.h"

// A figure's name and unit as its screen line shows them: {"IC", "A"} on
// "IC =%f A =%f mA =%f uA". The unit is empty where the line shows none.
struct Label {
  std::string_view name;
  std::string_view unit;
};

// One printf of a screen line: its format and every value it prints, each
// with the label of the figure it is. A copy of a figure in a further unit
// (the mA of an A) has an empty label name, and that unit where the line
// names it (the figure it copies is the one reported last).
struct ScreenLine {
  const char* format;
  const PrintArg* args;
  const Label* labels;
  std::size_t count;
  // The decimals of each conversion, known from the checked format; nullptr
  // where the format is read when the line is printed (a verdict's line).
  const signed char* decimals = nullptr;
  // For the lines in two or three scales: each value's factor from the
  // figure it copies (1 for the figure itself, 1000 for its mA), from
  // which its unit follows; nullptr on any other line.
  const double* factors = nullptr;
};

// A value a pass's picture needs that no line of its screen prints (the ends
// of a load line), formed by the formula's picture step; its label is
// written with `decimals` decimals, as a screen line would print it.
struct PictureValue {
  Label label;
  double value;
  int decimals = 6;
};

// A verdict the screen states about the circuit: one line when it holds, and
// another when it does not, or nothing (a warning).
struct Verdict {
  std::string_view name;  // what it is about ("TRANSISTOR 2 SATURADO")
  const char* holds;      // printed when it holds; may show one figure
  const char* otherwise;  // printed when it does not; nullptr for nothing
};

class Screen {
 public:
  virtual ~Screen() = default;
  virtual void clear() = 0;
  // Text with no figures: headings, dashes, units after a figure.
  virtual void text(std::string_view literal) = 0;
  virtual void line(const ScreenLine& line) = 0;
  // `when_holds` is the verdict's holding line with its figure, if any.
  virtual void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) = 0;
  // The menu is about to run the formula of this number; its passes follow.
  virtual void formula(int /*number*/) {}
  // A value the pass was given (typed, or read from a cell), as stored.
  virtual void input(std::string_view /*name*/, double /*value*/) {}
  // The pass has shown everything it shows; its repeat question follows.
  virtual void pass_done() {}
  // Whether this screen draws each pass: only then does a pass run its
  // picture step, which reports what its picture needs beyond the figures.
  virtual bool draws_pictures() const { return false; }
  virtual void picture_value(const PictureValue& /*value*/) {}
};

// A value a line prints as a figure of its own, formed once: a stored
// quantity, or a value formed for printing (RB / 1000, DUTY * 100).
struct Fig {
  Label label;
  Extended value;
};
// A value a line prints that is no figure of its own: a figure's copy in a
// further unit, and that unit as the screen writes it ("mA").
struct Copy {
  Extended value;
  std::string_view unit = {};
};

namespace screen_detail {
// Every value travels to "%f" as a double, like a C variadic argument.
inline PrintArg real(Extended value) { return PrintArg{false, static_cast<double>(value), 0}; }
inline PrintArg arg_of(const Fig& f) { return real(f.value); }
inline PrintArg arg_of(const Copy& c) { return real(c.value); }
inline Label label_of(const Fig& f) { return f.label; }
inline Label label_of(const Copy& c) { return {{}, c.unit}; }
template <class T>
using Real = double;
}  // namespace screen_detail

// printf of a screen line; each value is a Fig or a Copy.
template <class... Args>
void printf(Screen& screen, FormatString<screen_detail::Real<Args>...> format, const Args&... args) {
  const PrintArg packed[] = {screen_detail::arg_of(args)...};
  const Label labels[] = {screen_detail::label_of(args)...};
  screen.line(ScreenLine{format.text, packed, labels, sizeof...(Args), format.decimals});
}

// x, x * k1 and x * k2: the figure x in its unit and two copies, the products
// formed in extended precision when the line is printed.
void show_three_scales(Screen& screen, FormatString<double, double, double> format, const Label& label, Quantity x, double k1,
                       double k2);
// x and x * 1000; two such pairs; or a pair and one further figure.
void show_two_scales(Screen& screen, FormatString<double, double> format, const Label& label, Quantity x);
void show_two_scales(Screen& screen, FormatString<double, double, double, double> format, const Label& x_label, Quantity x,
                     const Label& y_label, Quantity y);
void show_two_scales(Screen& screen, FormatString<double, double, double> format, const Label& label, Quantity x, Fig then);

// A verdict whose lines show no figure.
void state(Screen& screen, const Verdict& verdict, bool holds);
// A verdict whose holding line shows one figure.
void state(Screen& screen, const Verdict& verdict, bool holds, const Fig& shown);

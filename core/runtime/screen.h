// What a formula's present step tells its front end: the text of its screens,
// every printed figure under its name and unit, and every verdict it states.
// The dialogue prints it (ConsoleScreen), a table collects its figures
// (FigureCollector), the page also draws it; a pass's present step is written
// once, against this, over any number type a book gives (Quantity, Traced).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/numbers/quantity.h"
#include "core/numbers/trace.h"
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
  std::span<const PrintArg> args;  // every value it prints, in order
  std::span<const Label> labels;   // and the label of each
  // The decimals of each conversion, known from the checked format; none
  // where the format is read when the line is printed (a verdict's line).
  std::span<const signed char> decimals = {};
  // For the lines in two or three scales: each value's factor from the
  // figure it copies (1 for the figure itself, 1000 for its mA), from
  // which its unit follows; none on any other line.
  std::span<const double> factors = {};
  // Where each value's working starts in the pass's graph (kNoNode for a
  // value that is not traced); none where no value is.
  std::span<const NodeId> nodes = {};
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
};

// The value a line prints of a number of any type: a stored value, a value
// formed for printing, a constant.
template <class N>
Extended shown_value(const N& x) {
  if constexpr (std::is_arithmetic_v<N>) {
    return Extended(x);
  } else {
    return screen_value(x);
  }
}

// Where the working of a value a line prints starts: kNoNode for a number
// that is not traced.
template <class N>
NodeId shown_node(const N& x) {
  if constexpr (std::is_arithmetic_v<N> || std::is_same_v<N, Quantity> || std::is_same_v<N, Extended>) {
    return kNoNode;
  } else {
    return working_node(x);
  }
}

// A value a line prints as a figure of its own, formed once: a stored
// value, or a value formed for printing (RB / 1000, DUTY * 100).
struct Fig {
  template <class N>
  Fig(const Label& label, const N& value) : label(label), value(shown_value(value)), node(shown_node(value)) {}
  Label label;
  Extended value;
  NodeId node;
};
// A value a line prints that is no figure of its own: a figure's copy in a
// further unit, and that unit as the screen writes it ("mA").
struct Copy {
  template <class N>
  explicit Copy(const N& value, std::string_view unit = {}) : value(shown_value(value)), unit(unit) {}
  Extended value;
  std::string_view unit;
};

namespace screen_detail {
// Every value travels to "%f" as a double, like a C variadic argument.
inline PrintArg real(Extended value) { return PrintArg{false, static_cast<double>(value), 0}; }
inline PrintArg arg_of(const Fig& f) { return real(f.value); }
inline PrintArg arg_of(const Copy& c) { return real(c.value); }
inline Label label_of(const Fig& f) { return f.label; }
inline Label label_of(const Copy& c) { return {{}, c.unit}; }
inline NodeId node_of(const Fig& f) { return f.node; }
inline NodeId node_of(const Copy& /*c*/) { return kNoNode; }
template <class T>
using Real = double;
}  // namespace screen_detail

// A screen line: its format and its values, each a Fig or a Copy.
template <class... Args>
void show_line(Screen& screen, FormatString<screen_detail::Real<Args>...> format, const Args&... args) {
  const PrintArg packed[] = {screen_detail::arg_of(args)...};
  const Label labels[] = {screen_detail::label_of(args)...};
  const NodeId nodes[] = {screen_detail::node_of(args)...};
  screen.line(ScreenLine{format.text, packed, labels, std::span(format.decimals, sizeof...(Args)), {}, nodes});
}

namespace screen_detail {
// A line of figures in several scales: each value as "%f" takes it, and
// its factor from the figure it is (1) or copies (1000 for its mA), from
// which its unit follows.
void show_in_scales(Screen& screen, const char* format, const signed char* decimals, std::span<const double> values,
                    std::span<const Label> labels, std::span<const double> factors, std::span<const NodeId> nodes);
template <class N>
double as_printed(const N& x) {
  return static_cast<double>(shown_value(x));
}
// The milli factor of the two-scale lines, single precision (exact).
inline constexpr float kMilli = 1000.0f;
}  // namespace screen_detail


// x, x * k1 and x * k2: the figure x in its unit and two copies, the products
// formed in extended precision when the line is printed.
template <class N>
void show_three_scales(Screen& screen, FormatString<double, double, double> format, const Label& label, const N& x,
                       double k1, double k2) {
  using screen_detail::as_printed;
  const double values[] = {as_printed(x), as_printed(x * k1), as_printed(x * k2)};
  const Label labels[] = {label, {}, {}};
  const double factors[] = {1, k1, k2};
  const NodeId nodes[] = {shown_node(x), kNoNode, kNoNode};
  screen_detail::show_in_scales(screen, format.text, format.decimals, values, labels, factors, nodes);
}
// x and x * 1000; two such pairs; or a pair and one further figure.
template <class N>
void show_two_scales(Screen& screen, FormatString<double, double> format, const Label& label, const N& x) {
  using screen_detail::as_printed;
  using screen_detail::kMilli;
  const double values[] = {as_printed(x), as_printed(x * kMilli)};
  const Label labels[] = {label, {}};
  const double factors[] = {1, kMilli};
  const NodeId nodes[] = {shown_node(x), kNoNode};
  screen_detail::show_in_scales(screen, format.text, format.decimals, values, labels, factors, nodes);
}
template <class N>
void show_two_scales(Screen& screen, FormatString<double, double, double, double> format, const Label& x_label,
                     const N& x, const Label& y_label, const N& y) {
  using screen_detail::as_printed;
  using screen_detail::kMilli;
  const double values[] = {as_printed(x), as_printed(x * kMilli), as_printed(y), as_printed(y * kMilli)};
  const Label labels[] = {x_label, {}, y_label, {}};
  const double factors[] = {1, kMilli, 1, kMilli};
  const NodeId nodes[] = {shown_node(x), kNoNode, shown_node(y), kNoNode};
  screen_detail::show_in_scales(screen, format.text, format.decimals, values, labels, factors, nodes);
}
template <class N>
void show_two_scales(Screen& screen, FormatString<double, double, double> format, const Label& label, const N& x,
                     const Fig& then) {
  using screen_detail::as_printed;
  using screen_detail::kMilli;
  const double values[] = {as_printed(x), as_printed(x * kMilli), static_cast<double>(then.value)};
  const Label labels[] = {label, {}, then.label};
  const double factors[] = {1, kMilli, 1};
  const NodeId nodes[] = {shown_node(x), kNoNode, then.node};
  screen_detail::show_in_scales(screen, format.text, format.decimals, values, labels, factors, nodes);
}

// A verdict whose lines show no figure.
void show_verdict(Screen& screen, const Verdict& verdict, bool holds);
// A verdict whose holding line shows one figure.
void show_verdict(Screen& screen, const Verdict& verdict, bool holds, const Fig& shown);

// The working of a figure, written from the pass's graph: its definition
// with names, the same with each name's value, and the figure as the screen
// prints it, the `=` signs aligned:
//
//   IB = (VBB - VEE - VBE) / ((1 + B) * RE + RB)
//      = (5 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)
//      = 0.000021 A
//
// Names are one word (any other character of a label becomes `_`); the
// operators are ` + `, ` - `, ` * `, ` / `, `-X` and `sqrt(...)`, with the
// fewest parentheses that keep the order the program computes in, read with
// the usual precedence, left to right (unary minus binding first, as in the
// code). Values are the shortest decimals that read back to them at their
// widths, a negative one in parentheses, `Inf` and `NaN` as the screen
// writes them. Where the screen prints a stored value scaled (RB / 1000 in
// kilohms, DUTY * 100 in percent), the working goes on with that step, so
// that its last line is the screen's own text. A verdict's working is one
// line: the comparison, the same with values, and its outcome.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/numbers/trace.h"

// Where a working takes the value of each name in its line of values: what
// the pass recorded, or another value for some names (a student's figure).
class ValueLookup {
 public:
  virtual ~ValueLookup() = default;
  // The value of an input, named constant or figure node.
  virtual Extended value(const Recorder& recorder, NodeId node) const { return recorder[node].value; }
};

// The outcome words of a verdict's working.
inline constexpr std::string_view kHolds = "verdadero";
inline constexpr std::string_view kFails = "falso";

// Writes the workings of one pass's figures; a value's text is made once
// for all of them.
class WorkingWriter {
 public:
  explicit WorkingWriter(const Recorder& recorder, int indent = 2);
  WorkingWriter(const Recorder& recorder, const ValueLookup& values, int indent = 2);

  // The working of `shown`, the value a screen line prints as `subject`
  // (its label), ending with `screen_text`, the screen's own text of it
  // ("0.000021 A"); each line ends in a newline. Returns false, and writes
  // nothing, for a value that has none: an input or constant shown as it is.
  bool append_working(std::string& out, std::string_view subject, NodeId shown, std::string_view screen_text);
  // A verdict's line, from its comparison.
  void append_verdict(std::string& out, NodeId comparison);

  // The expression of `node` with names; a figure within it is its name,
  // a figure at its top its definition.
  void append_definition(std::string& out, NodeId node);
  // A label as one word: "TJ deseada" is TJ_deseada.
  static void append_name(std::string& out, std::string_view label);

 private:
  enum class Mode { names, values };
  void expression(std::string& out, NodeId id, Mode mode);
  void operand(std::string& out, NodeId id, Mode mode, bool parenthesised);
  void leaf(std::string& out, NodeId id, Mode mode);
  void value_text(std::string& out, NodeId id, Width width);
  bool mentions_names(NodeId id) const;
  NodeId scaled_value(NodeId id) const;
  NodeId through_stored(NodeId id) const;
  int precedence(NodeId id) const;
  void line_start(std::string& out, std::size_t subject_width, std::string_view subject) const;
  void comparison_side(std::string& out, NodeId id, Mode mode, Width widened);

  const Recorder& recorder_;
  const ValueLookup& values_;
  int indent_;
  // The text of each leaf's value, made once: where it starts in texts_, and
  // its length plus one (zero: not made yet).
  std::string texts_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> made_;
};

// The working of a figure, written from the pass's graph: its definition
// with names, the same with each name's value, and the figure as the screen
// prints it, the `=` signs aligned:
//
//   IB = (VBB - VEE - VBE) / ((1 + B) * RE + RB)
//      = (5 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)
//      = 0.021393 mA
//
// A figure is named as its definitions name it (TJ, not "TJ deseada"), a
// typed value by its input's name; a value formed for printing only, by its
// label: one word as it stands, several by the first and the last joined by
// `_` ("Duty Cicle segun definicion general" is Duty_general). The
// operators are ` + `, ` - `, ` * `, ` / `, `-X` and `sqrt(...)`, with the
// fewest parentheses that keep the order the program computes in, read with
// the usual precedence, left to right (unary minus binding first, as in the
// code). Values are the shortest decimals that read back to them at their
// widths, a negative one in parentheses, `Inf` and `NaN` as the screen
// writes them. Where the screen prints a stored value scaled (RB / 1000 in
// kilohms, DUTY * 100 in percent), the working goes on with that step, so
// that its last line is the screen's own text. A line longer than 80
// columns goes on under its text after the `=`, broken before an operator.
// A figure that a definition names and that no screen shows (an
// intermediate) has its own working first, ending with its stored value. A
// verdict's working is one line: the comparison, the same with values, and
// its outcome.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The widest line of a working before it goes on on the next.
inline constexpr std::size_t kWorkingColumns = 80;

// Writes the workings of a pass's figures. A value's text is made once a
// pass; each definition's text is kept from pass to pass, and used again
// while the graph of the definition has the same shape.
class WorkingWriter {
 public:
  explicit WorkingWriter(const Recorder& recorder, int indent = 2);
  WorkingWriter(const Recorder& recorder, const ValueLookup& values, int indent = 2);
  WorkingWriter(const WorkingWriter&) = delete;
  WorkingWriter& operator=(const WorkingWriter&) = delete;

  // A new pass in the same recorder: what was shown and worked, and every
  // value's text, are forgotten; the definitions' texts are kept.
  void start_pass();
  // A value that a screen of this pass shows (a figure, or a figure scaled):
  // its figure, named in a working, needs no working of its own there.
  void note_shown(NodeId shown);

  // The working of `shown`, the value a screen line prints under `label`,
  // ending with `screen_text`, the screen's own text of it ("0.021393
  // mA"), after the workings of the intermediates it names; each line ends
  // in a newline. Returns false, and writes nothing, for a value that has
  // none: an input or constant shown as it is.
  bool append_working(std::string& out, std::string_view label, NodeId shown, std::string_view screen_text);
  // A verdict's line, from its comparison, after the workings of the
  // intermediates it names.
  void append_verdict(std::string& out, NodeId comparison);

  // The expression of `node` with names; a figure within it is its name, a
  // figure at its top its definition.
  void append_definition(std::string& out, NodeId node);
  // A value formed for printing, named by its label: "VCE1", "Duty_general".
  static void append_label_name(std::string& out, std::string_view label);

 private:
  // A line with names, with values, or with values but for the named ones,
  // whose places are noted (a definition's shape).
  enum class Mode { names, values, shape };
  // One node of a definition as its text depends on it: its kind and width,
  // a named leaf's name, a literal's value.
  struct Key {
    NodeKind kind;
    Width width;
    std::string_view name;
    Extended value;
    // Where the node was, and an operation's operands, counted back from
    // the definition's node, in the pass that last matched.
    std::uint32_t at = 0, left = 0, right = 0;
  };
  // A definition's text, kept from pass to pass: the nodes it was written
  // from (stored values passed over, as the text passes over them), its
  // line with names (the subject's and newline's included), its line with
  // values but for the named leaves, and where each of their values goes.
  struct Shape {
    const char* subject;
    std::string first, others;  // the starts of its lines
    std::vector<Key> keys;
    // Whether that pass had no stored value in the tree: where the next has
    // the same nodes at the same distances, it is the same tree.
    bool in_place = false;
    std::string names;
    std::string values;
    std::vector<std::uint32_t> cuts;
  };

  // Writing an expression from the graph.
  void expression(std::string& out, NodeId id, Mode mode);
  void operand(std::string& out, NodeId id, Mode mode, bool parenthesised);
  void leaf(std::string& out, NodeId id, Mode mode);
  void append_value(std::string& out, NodeId id);
  std::size_t value_length(NodeId id);
  void value_text(std::string& out, Width width, Extended value);
  Extended value_of(NodeId id) const;
  bool mentions_names(NodeId id) const;
  NodeId scaled_value(NodeId id) const;
  NodeId through_stored(NodeId id) const;
  int precedence(NodeId id) const;
  void comparison_side(std::string& out, NodeId id, Mode mode, Width widened);

  // A definition's two lines, from its shape, and its named leaves.
  std::size_t shape_of(NodeId definition);
  bool matches(NodeId definition, Shape& shape);
  bool matches_in_place(NodeId definition, const Shape& shape);
  void record_keys(NodeId id, std::vector<Key>& keys) const;
  std::size_t build_shape(NodeId definition);
  void append_definition_lines(std::string& out, std::size_t index);

  // The intermediates the named leaves of the definition just matched
  // take in, each once a pass, before what names them.
  void append_intermediates(std::string& out, NodeId definition);
  void append_intermediate(std::string& out, NodeId figure);
  bool needs_working(NodeId id);

  // Lines: a line's start with the subject or blanks under it, its end
  // (continued within 80 columns), and the subject of a working.
  void line_start(std::string& out) const;
  void line_end(std::string& out, std::size_t start) const;
  void set_subject(NodeId shown, std::string_view label);
  void set_subject(std::string_view name);
  std::string_view line_prefix(bool first) const;
  void ensure_state(NodeId id);

  const Recorder& recorder_;
  const ValueLookup& values_;
  int indent_;
  // Per node of this pass: bit 0 its value's text made, bit 1 shown, bit 2
  // worked; where the text starts in texts_, and its length.
  struct NodeState {
    std::uint32_t start = 0;
    std::uint16_t length = 0;
    std::uint8_t flags = 0;
  };
  std::vector<NodeState> state_;
  std::string texts_;
  // The definitions' shapes, in the order the last pass used them.
  std::vector<Shape> shapes_;
  std::size_t next_shape_ = 0;
  // The named leaves of the definition last matched, in the order written,
  // and where their values go in a shape's line being built.
  std::vector<NodeId> leaves_;
  std::vector<std::uint32_t> cuts_;
  // The working being written: its subject (where its name or label is,
  // which tells it apart from any other), its shape if it has one, which
  // keeps the starts of its lines; those of one without (a typed value
  // scaled), made here.
  struct Subject {
    const char* id = nullptr;
    std::string_view name, label;
    std::size_t shape = static_cast<std::size_t>(-1);
  };
  Subject subject_;
  bool first_line_ = true;
  mutable const char* made_for_ = nullptr;
  mutable std::string first_, others_;
};

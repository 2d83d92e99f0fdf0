// Traced numbers: the same arithmetic as Quantity and Extended, which also
// records every operation in an arena, so that a pass run with them knows
// what each of its figures is computed from.
//
// A formula's compute step is written once, over a number type N. With N =
// Quantity it runs as it always has. With N = Traced each value also holds a
// handle to a node of a Recorder: Traced is a stored value (a float, read as
// Extended, like Quantity) and TracedExtended the result of an operation (an
// Extended, like the result of Quantity arithmetic). Every operation widens
// its operands to Extended exactly as Quantity arithmetic does (int, float,
// double and Extended constants alike) and computes in the same order, so
// the values are the same bits; storing a TracedExtended in a Traced rounds
// it to single precision once, as storing in a Quantity does.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/numbers/quantity.h"

using NodeId = std::uint32_t;
inline constexpr NodeId kNoNode = 0xFFFFFFFFu;

enum class NodeKind : std::uint8_t {
  input,     // a value the pass was given, by name
  constant,  // a named constant (VBE = 0.7f)
  literal,   // a constant written into a formula (1, 0.693, 1000)
  figure,    // a stored figure, by name; its definition is `left`
  stored,    // a value stored without a name: `left` rounded to single precision
  add,
  subtract,
  multiply,
  divide,
  negate,
  square_root,  // of `left` taken to double precision
  less,
  less_equal,
  greater,
  greater_equal,
  equal,
  not_equal,
};

// The width a leaf's value has, which its text keeps.
enum class Width : std::uint8_t { integer, single, double_precision, extended };

struct Node {
  Extended value{};  // what later operations read: a figure's stored value, a comparison's 1 or 0
  std::string_view name{};  // inputs, constants and figures; a comparison's verdict once named
  NodeId left = kNoNode;   // the operand, the left one, or a figure's definition
  NodeId right = kNoNode;  // the right operand
  NodeKind kind = NodeKind::literal;
  Width width = Width::extended;
  // A figure in a pass over a student's sheet: the value replaced by the
  // student's, and what the definition gave before that (v').
  bool given = false;
  float computed = 0;
};

// Another way to work a figure out, recorded beside it in a pass over a
// student's sheet: a right route (a textbook equivalent of its definition)
// or, named, a common slip.
struct Alternative {
  NodeId figure;          // the figure it is another way to; kNoNode for a printed value
  NodeId value;           // what it gives, read as the figure would store it
  std::string_view slip;  // empty for a right route; else the slip's name
  // A value formed for printing only ((1 - DUTY) * 100): the label of its
  // line's figure.
  std::string_view printed = {};
};

// The arena of one pass's nodes, in the order they were recorded: every
// operand comes before what uses it, every figure before the later figures.
// Cleared for each pass, it keeps its memory, so that a pass allocates
// nothing once the first has run.
class Recorder {
 public:
  Recorder() { nodes_.reserve(512); }
  void clear() {
    nodes_.clear();
    alternatives_.clear();
  }
  // Each field is written in place: a node built aside and copied in costs
  // a stall on the extended value's store, several times the rest.
  NodeId add(NodeKind kind, Width width, Extended value, NodeId left = kNoNode, NodeId right = kNoNode,
             std::string_view name = {}) {
    Node& node = nodes_.emplace_back();
    node.value = value;
    node.name = name;
    node.left = left;
    node.right = right;
    node.kind = kind;
    node.width = width;
    return static_cast<NodeId>(nodes_.size() - 1);
  }
  const Node& operator[](NodeId id) const { return nodes_[id]; }
  Node& operator[](NodeId id) { return nodes_[id]; }
  std::span<const Node> nodes() const { return nodes_; }
  // The latest figure of this name, or kNoNode.
  NodeId find_figure(std::string_view name) const;
  void add_alternative(const Alternative& alternative) { alternatives_.push_back(alternative); }
  // In the order recorded: each after the figures it reads.
  std::span<const Alternative> alternatives() const { return alternatives_; }

 private:
  std::vector<Node> nodes_;
  std::vector<Alternative> alternatives_;
};

class TracedExtended;

// A stored value, as Quantity is: a float, read as Extended. Without a
// recorder (a default one, or one made from a plain number) it is a constant
// that an operation records as a literal.
class Traced {
 public:
  constexpr Traced() = default;
  template <class T>
    requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
  // cppcheck-suppress noExplicitConstructor
  constexpr Traced(T value) : stored_(static_cast<float>(Extended(value))) {}  // NOLINT: a constant, stored as Quantity stores it
  // Storing rounds to single precision once; a value unchanged by that keeps
  // its node, anything else is recorded as stored.
  // cppcheck-suppress noExplicitConstructor
  Traced(const TracedExtended& value);  // NOLINT: rounding on store is the model
  Traced(Recorder& recorder, NodeId node, float stored) : recorder_(&recorder), node_(node), stored_(stored) {}

  constexpr float stored() const { return stored_; }
  constexpr Extended value() const { return stored_; }
  explicit constexpr operator Extended() const { return stored_; }
  explicit constexpr operator float() const { return stored_; }
  explicit constexpr operator double() const { return stored_; }
  Recorder* recorder() const { return recorder_; }
  NodeId node() const { return node_; }

 private:
  Recorder* recorder_ = nullptr;
  NodeId node_ = kNoNode;
  float stored_ = 0.0f;
};

// The result of an operation on traced values, in extended precision.
class TracedExtended {
 public:
  TracedExtended(Extended value, Recorder* recorder, NodeId node) : value_(value), recorder_(recorder), node_(node) {}
  constexpr Extended value() const { return value_; }
  explicit constexpr operator Extended() const { return value_; }
  explicit constexpr operator float() const { return static_cast<float>(value_); }
  explicit constexpr operator double() const { return static_cast<double>(value_); }
  Recorder* recorder() const { return recorder_; }
  NodeId node() const { return node_; }

 private:
  Extended value_;
  Recorder* recorder_;
  NodeId node_;
};

// The outcome of a comparison of traced values, and the comparison itself,
// for a verdict's working. Tested as a bool (if, !, &&) like any comparison.
class TracedTest {
 public:
  TracedTest(bool holds, Recorder* recorder, NodeId node) : holds_(holds), recorder_(recorder), node_(node) {}
  explicit constexpr operator bool() const { return holds_; }
  constexpr bool holds() const { return holds_; }
  Recorder* recorder() const { return recorder_; }
  NodeId node() const { return node_; }

 private:
  bool holds_;
  Recorder* recorder_;
  NodeId node_;
};

namespace trace_detail {

// What an operation may take besides traced values: the constants a formula
// writes (integers, float, double) and extended values. (Constants, which
// the linter takes for values made at run time.)
template <class T>
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers)
inline constexpr bool is_plain = (std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 8) ||
                                 std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, Extended>;
template <class T>
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers)
inline constexpr bool is_traced = std::is_same_v<T, Traced> || std::is_same_v<T, TracedExtended>;
template <class L, class R>
concept Operands = (is_plain<L> || is_traced<L>) && (is_plain<R> || is_traced<R>) && (is_traced<L> || is_traced<R>);
template <class T>
concept Operand = is_traced<T>;

template <class T>
constexpr Width width_of() {
  if constexpr (std::is_integral_v<T>) {
    return Width::integer;
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Traced>) {
    return Width::single;
  } else if constexpr (std::is_same_v<T, double>) {
    return Width::double_precision;
  } else {
    return Width::extended;
  }
}

// Every operand is widened to Extended exactly, as Quantity arithmetic does.
inline Extended value_of(const Traced& x) { return x.value(); }
inline Extended value_of(const TracedExtended& x) { return x.value(); }
template <class T>
  requires is_plain<T>
Extended value_of(T x) {
  return Extended(x);
}

inline Recorder* recorder_of(const Traced& x) { return x.recorder(); }
inline Recorder* recorder_of(const TracedExtended& x) { return x.recorder(); }
template <class T>
  requires is_plain<T>
Recorder* recorder_of(T) {
  return nullptr;
}

inline NodeId literal(Recorder& recorder, Extended value, Width width) {
  return recorder.add(NodeKind::literal, width, value);
}

// The operand's node; a constant, or a traced value without a recorder,
// becomes a literal.
template <class T>
NodeId node_of(Recorder& recorder, const T& x) {
  if constexpr (is_traced<T>) {
    if (x.recorder() != nullptr) return x.node();
  }
  return literal(recorder, value_of(x), width_of<T>());
}

// An operand as an operation records it, whatever its type: where it is,
// and what it is. Integers are widened first (see `widened`).
enum class OperandType : std::uint8_t { Traced, TracedExtended, SignedInteger, UnsignedInteger, Single, DoublePrecision, Extended };
struct OperandRef {
  const void* address;
  OperandType type;
};

// An integer constant as the 64-bit integer an operand refers to; anything
// else as it is.
template <class T>
decltype(auto) widened(const T& x) {
  if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return static_cast<long long>(x);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<unsigned long long>(x);
  } else {
    return (x);
  }
}

template <class T>
OperandRef ref_of(const T& x) {
  if constexpr (std::is_same_v<T, Traced>) {
    return {&x, OperandType::Traced};
  } else if constexpr (std::is_same_v<T, TracedExtended>) {
    return {&x, OperandType::TracedExtended};
  } else if constexpr (std::is_same_v<T, long long>) {
    return {&x, OperandType::SignedInteger};
  } else if constexpr (std::is_same_v<T, unsigned long long>) {
    return {&x, OperandType::UnsignedInteger};
  } else if constexpr (std::is_same_v<T, float>) {
    return {&x, OperandType::Single};
  } else if constexpr (std::is_same_v<T, double>) {
    return {&x, OperandType::DoublePrecision};
  } else {
    return {&x, OperandType::Extended};
  }
}

// What an operand reads as, the recorder it belongs to (nullptr for a
// constant), and its node in `recorder` (a constant becomes a literal).
Extended value_of(const OperandRef& x);
Recorder* recorder_of(const OperandRef& x);
NodeId node_in(Recorder& recorder, const OperandRef& x);

// Each operation computes and records out of line: a formula's operation
// is then a call, so that the traced passes stay small (the page carries
// them). The value is the same: the same Extended operation on the same
// Extended operands.
TracedExtended apply(NodeKind kind, OperandRef a, OperandRef b);
TracedTest compare(NodeKind kind, OperandRef a, OperandRef b);
// Negation, or the square root taken to double precision.
TracedExtended apply_unary(NodeKind kind, OperandRef x);

template <class L, class R>
TracedExtended binary(NodeKind kind, const L& a, const R& b) {
  const auto& wa = widened(a);
  const auto& wb = widened(b);
  return apply(kind, ref_of(wa), ref_of(wb));
}

template <class L, class R>
TracedTest comparison(NodeKind kind, const L& a, const R& b) {
  const auto& wa = widened(a);
  const auto& wb = widened(b);
  return compare(kind, ref_of(wa), ref_of(wb));
}

template <class T>
TracedExtended unary(NodeKind kind, const T& x) {
  return apply_unary(kind, ref_of(x));
}

}  // namespace trace_detail

template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedExtended operator+(const L& a, const R& b) {
  return trace_detail::binary(NodeKind::add, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedExtended operator-(const L& a, const R& b) {
  return trace_detail::binary(NodeKind::subtract, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedExtended operator*(const L& a, const R& b) {
  return trace_detail::binary(NodeKind::multiply, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedExtended operator/(const L& a, const R& b) {
  return trace_detail::binary(NodeKind::divide, a, b);
}
template <trace_detail::Operand T>
TracedExtended operator-(const T& x) {
  return trace_detail::unary(NodeKind::negate, x);
}

template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedTest operator<(const L& a, const R& b) {
  return trace_detail::comparison(NodeKind::less, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedTest operator<=(const L& a, const R& b) {
  return trace_detail::comparison(NodeKind::less_equal, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedTest operator>(const L& a, const R& b) {
  return trace_detail::comparison(NodeKind::greater, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedTest operator>=(const L& a, const R& b) {
  return trace_detail::comparison(NodeKind::greater_equal, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedTest operator==(const L& a, const R& b) {
  return trace_detail::comparison(NodeKind::equal, a, b);
}
template <class L, class R>
  requires trace_detail::Operands<L, R>
TracedTest operator!=(const L& a, const R& b) {
  return trace_detail::comparison(NodeKind::not_equal, a, b);
}

// For a present step written over any number type: the value a screen line
// prints, and the node its working starts from (kNoNode for a value that is
// not traced: a Quantity, a constant).
inline Extended screen_value(Extended x) { return x; }
inline Extended screen_value(const Traced& x) { return x.value(); }
inline Extended screen_value(const TracedExtended& x) { return x.value(); }
inline NodeId working_node(Extended /*x*/) { return kNoNode; }
inline NodeId working_node(const Traced& x) { return x.node(); }
inline NodeId working_node(const TracedExtended& x) { return x.node(); }

// The square root of a value taken to double precision, in double
// precision (formula 108's side of a square fin). A Quantity reads as
// Extended; its double is its stored float.
double sqrt_in_double(Extended x);
TracedExtended sqrt_in_double(const Traced& x);
TracedExtended sqrt_in_double(const TracedExtended& x);

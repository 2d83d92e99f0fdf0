// Storing a traced value, and the square roots, as Quantity and formula 108
// do them.
#include "core/numbers/trace.h"

#include <cmath>

// Evaluates operations on traced values and appends a node for each to the recorder of its
// operands. An operand arrives as an address with a type tag and is resolved to a value, a
// recorder and a node; plain constants gain literal nodes just before the node that uses them.
// When no operand has a recorder, only the value is computed. Figures are looked up from the
// newest node back, so a name defined twice gives its later definition.
NodeId Recorder::find_figure(std::string_view name) const {
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    if (nodes_[i].kind == NodeKind::figure && nodes_[i].name == name) return static_cast<NodeId>(i);
  }
  return kNoNode;
}

namespace {

// Nodes that a value stored again can stand for itself: their values are
// stored ones, or constants that rounding leaves as they are.
bool is_leaf(NodeKind kind) {
  // Operations are left out even when their result fits a float exactly: a traced 1 + 2 still gets
  // a stored node when it is stored.
  return kind == NodeKind::input || kind == NodeKind::constant || kind == NodeKind::literal ||
         kind == NodeKind::figure || kind == NodeKind::stored;
}

}  // namespace

Traced::Traced(const TracedExtended& value) : recorder_(value.recorder()), stored_(static_cast<float>(value.value())) {
  if (recorder_ == nullptr) return;
  const Node& source = (*recorder_)[value.node()];
  // A constant 0.5 survives the rounding and keeps its node; a double 0.7 changes, so it goes on
  // to a stored node that points back at it.
  if (is_leaf(source.kind) && Extended(stored_) == source.value) {
    node_ = value.node();
    return;
  }
  node_ = recorder_->add(NodeKind::stored, Width::single, Extended(stored_), value.node());
}

namespace trace_detail {

namespace {

// An operand read once: its value, its recorder and node where it is
// traced, and the width a literal of it keeps.
struct Resolved {
  Extended value;
  Recorder* recorder;
  NodeId node;
  Width width;
};

Resolved resolve(const OperandRef& x) {
  // The cast trusts the tag, so tag and pointed-to type must agree as ref_of pairs them. The value
  // is read out here because the address may be that of a widened copy local to the calling
  // operator.
  switch (x.type) {
    case OperandType::Traced: {
      const auto& traced = *static_cast<const Traced*>(x.address);
      return {traced.value(), traced.recorder(), traced.node(), Width::single};
    }
    case OperandType::TracedExtended: {
      const auto& traced = *static_cast<const TracedExtended*>(x.address);
      return {traced.value(), traced.recorder(), traced.node(), Width::extended};
    }
    case OperandType::SignedInteger:
      return {Extended(*static_cast<const long long*>(x.address)), nullptr, kNoNode, Width::integer};
    case OperandType::UnsignedInteger:
      return {Extended(*static_cast<const unsigned long long*>(x.address)), nullptr, kNoNode, Width::integer};
    case OperandType::Single: return {Extended(*static_cast<const float*>(x.address)), nullptr, kNoNode, Width::single};
    case OperandType::DoublePrecision:
      return {Extended(*static_cast<const double*>(x.address)), nullptr, kNoNode, Width::double_precision};
    case OperandType::Extended: break;
  }
  return {*static_cast<const Extended*>(x.address), nullptr, kNoNode, Width::extended};
}

// The operand's node in `recorder`: its own, or a literal of its value.
NodeId node_for(Recorder& recorder, const Resolved& x) {
  // A Traced made from a plain number has no recorder either, and so becomes a literal of single
  // width.
  return x.recorder != nullptr ? x.node : recorder.add(NodeKind::literal, x.width, x.value);
}

Extended value_of_operation(NodeKind kind, Extended a, Extended b) {
  switch (kind) {
    case NodeKind::add: return a + b;
    case NodeKind::subtract: return a - b;
    case NodeKind::multiply: return a * b;
    // Division is the default, so callers must pass only the four arithmetic kinds.
    default: return a / b;
  }
}

bool holds(NodeKind kind, Extended a, Extended b) {
  switch (kind) {
    case NodeKind::less: return a < b;
    case NodeKind::less_equal: return a <= b;
    case NodeKind::greater: return a > b;
    case NodeKind::greater_equal: return a >= b;
    case NodeKind::equal: return a == b;
    default: return a != b;
  }
}

// Negation, or the square root in double precision.
Extended unary_value(NodeKind kind, Extended operand) {
  if (kind == NodeKind::negate) return -operand;
  return sqrt_in_double(operand);
}

}  // namespace

Extended value_of(const OperandRef& x) { return resolve(x).value; }

Recorder* recorder_of(const OperandRef& x) { return resolve(x).recorder; }

// More than a lookup: a plain operand adds a new literal node on each call.
NodeId node_in(Recorder& recorder, const OperandRef& x) { return node_for(recorder, resolve(x)); }

TracedExtended apply(NodeKind kind, OperandRef a, OperandRef b) {
  const Resolved left = resolve(a);
  const Resolved right = resolve(b);
  const Extended value = value_of_operation(kind, left.value, right.value);
  // Operands that are both recorded must share one recorder, since node_for returns an operand's
  // own id without checking whose arena it indexes.
  Recorder* recorder = left.recorder != nullptr ? left.recorder : right.recorder;
  if (recorder == nullptr) return {value, nullptr, kNoNode};
  // Literals are added before the operation, left then right: in 2 * x the node for 2 comes first,
  // then the product, so operands keep lower ids than their users.
  const NodeId left_node = node_for(*recorder, left);
  const NodeId right_node = node_for(*recorder, right);
  return {value, recorder, recorder->add(kind, Width::extended, value, left_node, right_node)};
}

TracedTest compare(NodeKind kind, OperandRef a, OperandRef b) {
  const Resolved left = resolve(a);
  const Resolved right = resolve(b);
  const bool outcome = holds(kind, left.value, right.value);
  Recorder* recorder = left.recorder != nullptr ? left.recorder : right.recorder;
  if (recorder == nullptr) return {outcome, nullptr, kNoNode};
  const NodeId left_node = node_for(*recorder, left);
  const NodeId right_node = node_for(*recorder, right);
  // The node holds the outcome as 1 or 0 and has no name until a book's verdict gives it one.
  return {outcome, recorder, recorder->add(kind, Width::extended, outcome ? 1 : 0, left_node, right_node)};
}

TracedExtended apply_unary(NodeKind kind, OperandRef x) {
  const Resolved operand = resolve(x);
  const Extended value = unary_value(kind, operand.value);
  if (operand.recorder == nullptr) return {value, nullptr, kNoNode};
  return {value, operand.recorder, operand.recorder->add(kind, Width::extended, value, operand.node, kNoNode)};
}

}  // namespace trace_detail

// The operand is rounded to double before the root is taken, so the result can differ from a root
// computed in extended precision.
double sqrt_in_double(Extended x) { return std::sqrt(static_cast<double>(x)); }

TracedExtended sqrt_in_double(const Traced& x) { return trace_detail::unary(NodeKind::square_root, x); }

TracedExtended sqrt_in_double(const TracedExtended& x) { return trace_detail::unary(NodeKind::square_root, x); }

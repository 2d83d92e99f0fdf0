// Storing a traced value, and the square roots, as Quantity and formula 108
// do them.
#include "core/numbers/trace.h"

#include <cmath>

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
  return kind == NodeKind::input || kind == NodeKind::constant || kind == NodeKind::literal ||
         kind == NodeKind::figure || kind == NodeKind::stored;
}

}  // namespace

Traced::Traced(const TracedExtended& value) : recorder_(value.recorder()), stored_(static_cast<float>(value.value())) {
  if (recorder_ == nullptr) return;
  const Node& source = (*recorder_)[value.node()];
  if (is_leaf(source.kind) && Extended(stored_) == source.value) {
    node_ = value.node();
    return;
  }
  node_ = recorder_->add(NodeKind::stored, Width::single, Extended(stored_), value.node());
}

namespace trace_detail {

Extended value_of(const OperandRef& x) {
  switch (x.type) {
    case OperandType::traced: return static_cast<const Traced*>(x.address)->value();
    case OperandType::traced_extended: return static_cast<const TracedExtended*>(x.address)->value();
    case OperandType::signed_integer: return Extended(*static_cast<const long long*>(x.address));
    case OperandType::unsigned_integer: return Extended(*static_cast<const unsigned long long*>(x.address));
    case OperandType::single: return Extended(*static_cast<const float*>(x.address));
    case OperandType::double_precision: return Extended(*static_cast<const double*>(x.address));
    case OperandType::extended: break;
  }
  return *static_cast<const Extended*>(x.address);
}

Recorder* recorder_of(const OperandRef& x) {
  if (x.type == OperandType::traced) return static_cast<const Traced*>(x.address)->recorder();
  if (x.type == OperandType::traced_extended) return static_cast<const TracedExtended*>(x.address)->recorder();
  return nullptr;
}

namespace {
Width width_of(OperandType type) {
  switch (type) {
    case OperandType::signed_integer:
    case OperandType::unsigned_integer: return Width::integer;
    case OperandType::traced:
    case OperandType::single: return Width::single;
    case OperandType::double_precision: return Width::double_precision;
    case OperandType::traced_extended:
    case OperandType::extended: break;
  }
  return Width::extended;
}

NodeId traced_node(const OperandRef& x) {
  if (x.type == OperandType::traced) return static_cast<const Traced*>(x.address)->node();
  return static_cast<const TracedExtended*>(x.address)->node();
}

Extended value_of_operation(NodeKind kind, Extended a, Extended b) {
  switch (kind) {
    case NodeKind::add: return a + b;
    case NodeKind::subtract: return a - b;
    case NodeKind::multiply: return a * b;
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

Recorder* recorder_of(const OperandRef& a, const OperandRef& b) {
  Recorder* recorder = recorder_of(a);
  return recorder != nullptr ? recorder : recorder_of(b);
}
}  // namespace

NodeId node_in(Recorder& recorder, const OperandRef& x) {
  if (recorder_of(x) != nullptr) return traced_node(x);
  return recorder.add(NodeKind::literal, width_of(x.type), value_of(x));
}

TracedExtended apply(NodeKind kind, OperandRef a, OperandRef b) {
  const Extended value = value_of_operation(kind, value_of(a), value_of(b));
  Recorder* recorder = recorder_of(a, b);
  if (recorder == nullptr) return {value, nullptr, kNoNode};
  const NodeId left = node_in(*recorder, a);
  const NodeId right = node_in(*recorder, b);
  return {value, recorder, recorder->add(kind, Width::extended, value, left, right)};
}

TracedTest compare(NodeKind kind, OperandRef a, OperandRef b) {
  const bool outcome = holds(kind, value_of(a), value_of(b));
  Recorder* recorder = recorder_of(a, b);
  if (recorder == nullptr) return {outcome, nullptr, kNoNode};
  const NodeId left = node_in(*recorder, a);
  const NodeId right = node_in(*recorder, b);
  return {outcome, recorder, recorder->add(kind, Width::extended, outcome ? 1 : 0, left, right)};
}

TracedExtended apply_unary(NodeKind kind, OperandRef x) {
  const Extended value = unary_value(kind, value_of(x));
  Recorder* recorder = recorder_of(x);
  if (recorder == nullptr) return {value, nullptr, kNoNode};
  return {value, recorder, recorder->add(kind, Width::extended, value, traced_node(x), kNoNode)};
}

}  // namespace trace_detail

double sqrt_in_double(Extended x) { return std::sqrt(static_cast<double>(x)); }

TracedExtended sqrt_in_double(const Traced& x) { return trace_detail::unary(NodeKind::square_root, x); }

TracedExtended sqrt_in_double(const TracedExtended& x) { return trace_detail::unary(NodeKind::square_root, x); }

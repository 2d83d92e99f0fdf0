// Storing a traced value, and the square roots, as Quantity and formula 108
// do them.
#include "core/trace.h"

#include <cmath>

// Walks back from the newest node, so the first match is the latest. The index is tested before it
// is decremented, which lets an empty arena fall straight through to kNoNode.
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

// The one rounding to single precision happens in this cast. Without a recorder, node_ keeps its
// default kNoNode and the value goes on as a plain constant.
Traced::Traced(const TracedExtended& value) : recorder_(value.recorder()), stored_(static_cast<float>(value.value())) {
  if (recorder_ == nullptr) return;
  const Node& source = (*recorder_)[value.node()];
  // Both conditions are needed. A leaf holding 0.5 survives the cast and keeps its node; one
  // holding the double 0.1 changes and gets a stored node. An operation's result gets one even
  // when the cast is exact, so its node stays distinct from the stored value.
  if (is_leaf(source.kind) && Extended(stored_) == source.value) {
    node_ = value.node();
    return;
  }
  // `source` refers into the arena, and adding a node may move it, so nothing may read `source`
  // from here on.
  node_ = recorder_->add(NodeKind::stored, Width::single, Extended(stored_), value.node());
}

double sqrt_in_double(Extended x) { return std::sqrt(static_cast<double>(x)); }

TracedExtended sqrt_in_double(const Traced& x) {
  return trace_detail::unary(NodeKind::square_root, x, Extended(sqrt_in_double(x.value())));
}

TracedExtended sqrt_in_double(const TracedExtended& x) {
  return trace_detail::unary(NodeKind::square_root, x, Extended(sqrt_in_double(x.value())));
}

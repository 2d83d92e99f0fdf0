// What the tracing books record for each name.
#include "core/numbers/books.h"

Traced TracingBook::input(std::string_view name, Quantity value) {
  return {recorder_, recorder_.add(NodeKind::input, Width::single, Extended(value), kNoNode, kNoNode, name), value.stored()};
}

TracedExtended TracingBook::named_constant(std::string_view name, Extended value, Width width) {
  return {value, &recorder_, recorder_.add(NodeKind::constant, width, value, kNoNode, kNoNode, name)};
}

Traced TracingBook::define(std::string_view name, trace_detail::OperandRef source) {
  const NodeId definition = trace_detail::node_in(recorder_, source);
  const auto computed = static_cast<float>(trace_detail::value_of(source));
  float stored = computed;
  bool given = false;
  for (const SheetValue& answer : sheet_) {
    if (answer.name != name) continue;
    stored = answer.value;
    given = true;
    break;
  }
  const NodeId id = recorder_.add(NodeKind::figure, Width::single, Extended(stored), definition, kNoNode, name);
  Node& recorded = recorder_[id];
  recorded.computed = computed;
  recorded.given = given;
  return {recorder_, id, stored};
}

bool TracingBook::verdict(std::string_view name, const TracedTest& test) {
  if (test.recorder() == &recorder_) {
    Node& comparison = recorder_[test.node()];
    comparison.name = name;
  }
  return test.holds();
}

void TracingBook::record_alternative(const Traced& figure, std::string_view slip, trace_detail::OperandRef value) {
  if (figure.recorder() != &recorder_) return;
  recorder_.add_alternative({figure.node(), trace_detail::node_in(recorder_, value), slip});
}

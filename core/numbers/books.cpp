// What the tracing books record for each name.
#include "core/numbers/books.h"

#include <algorithm>

std::size_t sheet_place(std::span<const SheetValue> sheet, std::string_view name) {
  const auto found = std::lower_bound(sheet.begin(), sheet.end(), name,
                                      [](const SheetValue& value, std::string_view key) { return value.name < key; });
  return static_cast<std::size_t>(found - sheet.begin());
}

Traced TracingBook::input(std::string_view name, Quantity value) {
  return {recorder_, recorder_.add(NodeKind::input, Width::single, Extended(value), kNoNode, kNoNode, name), value.stored()};
}

TracedExtended TracingBook::named_constant(std::string_view name, Extended value, Width width) {
  return {value, &recorder_, recorder_.add(NodeKind::constant, width, value, kNoNode, kNoNode, name)};
}

Traced TracingBook::define(std::string_view name, trace_detail::OperandRef source) {
  const NodeId definition = trace_detail::node_in(recorder_, source);
  const auto computed = static_cast<float>(trace_detail::value_of(source));
  const std::size_t place = sheet_place(sheet_, name);
  const bool given = place < sheet_.size() && sheet_[place].name == name;
  const float stored = given ? sheet_[place].value : computed;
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

// What the tracing books record for each name.
#include "core/numbers/books.h"

#include <algorithm>

// Records a pass's named values as graph nodes and, where the sheet has an entry for a figure,
// uses that entry in place of the computed value. The sheet is searched by halving, so it must
// already be sorted by the ordering here, in which "RE" precedes "AVT" because length decides
// first. Later formulas read the stored number, while the figure's node keeps the computed one
// too.
bool sheet_before(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return false;
}

std::size_t sheet_place(std::span<const SheetValue> sheet, std::string_view name) {
  const auto found = std::lower_bound(sheet.begin(), sheet.end(), name,
                                      [](const SheetValue& value, std::string_view key) { return sheet_before(value.name, key); });
  return static_cast<std::size_t>(found - sheet.begin());
}

Traced TracingBook::input(std::string_view name, Quantity value) {
  return {recorder_, recorder_.add(NodeKind::input, Width::single, Extended(value), kNoNode, kNoNode, name), value.stored()};
}

TracedExtended TracingBook::named_constant(const char* name, Extended value, Width width) {
  return {value, &recorder_, recorder_.add(NodeKind::constant, width, value, kNoNode, kNoNode, name)};
}

Traced TracingBook::define(const char* literal, trace_detail::OperandRef source) {
  const std::string_view name(literal);
  const NodeId definition = trace_detail::node_in(recorder_, source);
  const auto computed = static_cast<float>(trace_detail::value_of(source));
  const std::size_t place = sheet_place(sheet_, name);
  // The place found is only where the name would go: it may be past the end or hold another name.
  const bool given = place < sheet_.size() && sheet_[place].name == name;
  const float stored = given ? sheet_[place].value : computed;
  const NodeId id = recorder_.add(NodeKind::figure, Width::single, Extended(stored), definition, kNoNode, name);
  // Taken after the add, which can move the nodes and leave an earlier reference dangling.
  Node& recorded = recorder_[id];
  recorded.computed = computed;
  recorded.given = given;
  return {recorder_, id, stored};
}

bool TracingBook::verdict(std::string_view name, const TracedTest& test) {
  // A test made without a recorder has no node here to name.
  if (test.recorder() == &recorder_) {
    Node& comparison = recorder_[test.node()];
    comparison.name = name;
  }
  return test.holds();
}

void TracingBook::record_alternative(const Traced& figure, const char* slip, trace_detail::OperandRef value,
                                     std::string_view printed) {
  const bool of_figure = figure.recorder() == &recorder_;
  // Without a figure in this recorder, only a printed label can tell what the alternative belongs
  // to.
  if (!of_figure && printed.empty()) return;
  const std::string_view name = slip != nullptr ? std::string_view(slip) : std::string_view();
  recorder_.add_alternative({of_figure ? figure.node() : kNoNode, trace_detail::node_in(recorder_, value), name, printed});
}

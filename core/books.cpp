// What the tracing books record for each name.
#include "core/books.h"

Traced TracingBook::input(std::string_view name, Quantity value) {
  Node leaf{Extended(value)};
  leaf.kind = NodeKind::input;
  leaf.width = Width::single;
  leaf.name = name;
  return {recorder_, recorder_.add(leaf), value.stored()};
}

TracedExtended TracingBook::named_constant(std::string_view name, Extended value, Width width) {
  Node leaf{value};
  leaf.kind = NodeKind::constant;
  leaf.width = width;
  leaf.name = name;
  return {value, &recorder_, recorder_.add(leaf)};
}

Traced TracingBook::define(std::string_view name, NodeId definition, Extended value) {
  // The result is narrowed to float first, so figures worked from this one read the stored
  // precision.
  const auto stored = static_cast<float>(value);
  Node figure{Extended(stored)};
  figure.kind = NodeKind::figure;
  figure.width = Width::single;
  figure.name = name;
  figure.left = definition;
  figure.computed = stored;
  // The first answer of this name replaces the value later figures read, while computed keeps the
  // program's own: with 2.1393 worked out and 2.14 on the sheet, 2.14 is returned.
  for (const SheetValue& answer : sheet_) {
    if (answer.name != name) continue;
    figure.value = Extended(answer.value);
    figure.given = true;
    break;
  }
  return {recorder_, recorder_.add(figure), static_cast<float>(figure.value)};
}

bool TracingBook::verdict(std::string_view name, const TracedTest& test) {
  // A node number means something only in its own recorder, so a test from another one is left
  // unnamed.
  if (test.recorder() == &recorder_) recorder_[test.node()].name = name;
  return test.holds();
}

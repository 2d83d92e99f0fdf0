// Workings from the graph: a walk of a definition's tree that writes each
// operation with the parentheses its place needs, and each leaf as its name
// or its value.
#include "core/working/working.h"

#include <compare>

#include "core/working/value_text.h"

namespace {

const ValueLookup kRecordedValues;

bool is_binary(NodeKind kind) {
  return kind == NodeKind::add || kind == NodeKind::subtract || kind == NodeKind::multiply || kind == NodeKind::divide;
}

bool is_comparison(NodeKind kind) { return kind >= NodeKind::less && kind <= NodeKind::not_equal; }

// Leaves a working writes by name: their values are the pass's.
bool is_named(NodeKind kind) { return kind == NodeKind::input || kind == NodeKind::constant || kind == NodeKind::figure; }
bool is_value(NodeKind kind) { return is_named(kind) || kind == NodeKind::literal; }

std::string_view symbol(NodeKind kind) {
  switch (kind) {
    case NodeKind::add: return " + ";
    case NodeKind::subtract: return " - ";
    case NodeKind::multiply: return " * ";
    case NodeKind::divide: return " / ";
    case NodeKind::less: return " < ";
    case NodeKind::less_equal: return " <= ";
    case NodeKind::greater: return " > ";
    case NodeKind::greater_equal: return " >= ";
    case NodeKind::equal: return " == ";
    case NodeKind::not_equal: return " != ";
    default: return " ? ";
  }
}

// Binding strength: sums, products, unary minus, then what needs no
// parentheses (names, values, sqrt(...)).
constexpr int kSum = 1;
constexpr int kProduct = 2;
constexpr int kNegation = 3;
constexpr int kAtom = 4;

int binding(NodeKind kind) {
  if (kind == NodeKind::add || kind == NodeKind::subtract) return kSum;
  if (kind == NodeKind::multiply || kind == NodeKind::divide) return kProduct;
  if (kind == NodeKind::negate) return kNegation;
  if (is_comparison(kind)) return 0;
  return kAtom;
}

bool holds(std::partial_ordering order, NodeKind kind) {
  switch (kind) {
    case NodeKind::less: return order < 0;
    case NodeKind::less_equal: return order <= 0;
    case NodeKind::greater: return order > 0;
    case NodeKind::greater_equal: return order >= 0;
    case NodeKind::equal: return order == 0;
    case NodeKind::not_equal: return order != 0;
    default: return false;
  }
}

// How the texts of two values at their widths compare as the decimals they
// read as.
std::partial_ordering face_order(Extended a, Width a_width, Extended b, Width b_width) {
  const auto sign = [](Extended v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  if (a != a || b != b) return std::partial_ordering::unordered;
  if (sign(a) != sign(b) || sign(a) == 0) return sign(a) <=> sign(b);
  const bool negative = a < 0;
  const Extended ma = negative ? -a : a;
  const Extended mb = negative ? -b : b;
  // Only an infinity less itself is not zero (NaN is gone already).
  const auto infinite = [](Extended v) { return v - v != v - v; };
  std::partial_ordering magnitude = std::partial_ordering::equivalent;
  if (infinite(ma) || infinite(mb)) {
    magnitude = (infinite(ma) ? 1 : 0) <=> (infinite(mb) ? 1 : 0);
  } else {
    const DecimalDigits da = value_digits(ma, a_width);
    const DecimalDigits db = value_digits(mb, b_width);
    magnitude = da.point <=> db.point;
    for (int i = 0; magnitude == 0 && i < da.count && i < db.count; ++i) magnitude = da.digits[i] <=> db.digits[i];
    if (magnitude == 0) magnitude = da.count <=> db.count;
  }
  return negative ? 0 <=> magnitude : magnitude;
}

}  // namespace

WorkingWriter::WorkingWriter(const Recorder& recorder, int indent) : WorkingWriter(recorder, kRecordedValues, indent) {}

WorkingWriter::WorkingWriter(const Recorder& recorder, const ValueLookup& values, int indent)
    : recorder_(recorder), values_(values), indent_(indent), made_(recorder.nodes().size()) {}

void WorkingWriter::append_name(std::string& out, std::string_view label) {
  const std::size_t start = out.size();
  out += label;
  for (std::size_t i = start; i < out.size(); ++i) {
    const char c = out[i];
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) out[i] = '_';
  }
}

// A value stored without a name is written as what it stores.
NodeId WorkingWriter::through_stored(NodeId id) const {
  while (recorder_[id].kind == NodeKind::stored) id = recorder_[id].left;
  return id;
}

int WorkingWriter::precedence(NodeId id) const { return binding(recorder_[through_stored(id)].kind); }

bool WorkingWriter::mentions_names(NodeId id) const {
  const Node& node = recorder_[through_stored(id)];
  if (is_named(node.kind)) return true;
  if (node.kind == NodeKind::literal) return false;
  return mentions_names(node.left) || (node.right != kNoNode && mentions_names(node.right));
}

// A stored value in another unit: a product or quotient of it and a literal.
NodeId WorkingWriter::scaled_value(NodeId id) const {
  const Node& node = recorder_[id];
  if (node.kind != NodeKind::multiply && node.kind != NodeKind::divide) return kNoNode;
  const auto stored = [this](NodeId n) {
    const NodeKind kind = recorder_[n].kind;
    return is_named(kind) || kind == NodeKind::stored;
  };
  const auto literal = [this](NodeId n) { return recorder_[n].kind == NodeKind::literal; };
  if (stored(node.left) && literal(node.right)) return node.left;
  if (node.kind == NodeKind::multiply && literal(node.left) && stored(node.right)) return node.right;
  return kNoNode;
}

void WorkingWriter::value_text(std::string& out, NodeId id, Width width) {
  const std::size_t start = out.size();
  const Node& node = recorder_[id];
  append_value_text(out, is_named(node.kind) ? values_.value(recorder_, id) : node.value, width);
  if (out[start] == '-') {
    out.insert(start, 1, '(');
    out += ')';
  }
}

void WorkingWriter::leaf(std::string& out, NodeId id, Mode mode) {
  const Node& node = recorder_[id];
  if (mode == Mode::names && is_named(node.kind)) {
    append_name(out, node.name);
    return;
  }
  if (id >= made_.size()) made_.resize(recorder_.nodes().size());
  auto& [start, length] = made_[id];
  if (length == 0) {
    const std::size_t before = out.size();
    value_text(out, id, node.width);
    start = static_cast<std::uint32_t>(texts_.size());
    length = static_cast<std::uint32_t>(out.size() - before + 1);
    texts_.append(out, before);
    return;
  }
  out.append(texts_, start, length - 1);
}

void WorkingWriter::operand(std::string& out, NodeId id, Mode mode, bool parenthesised) {
  if (parenthesised) out += '(';
  expression(out, id, mode);
  if (parenthesised) out += ')';
}

void WorkingWriter::expression(std::string& out, NodeId id, Mode mode) {
  id = through_stored(id);
  const Node& node = recorder_[id];
  if (is_binary(node.kind) || is_comparison(node.kind)) {
    const int own = binding(node.kind);
    operand(out, node.left, mode, precedence(node.left) < own);
    out += symbol(node.kind);
    // Grouping is left to right: a right operand of the same strength keeps
    // its parentheses, and a negation after an operator has them too.
    const NodeKind right = recorder_[through_stored(node.right)].kind;
    operand(out, node.right, mode, precedence(node.right) <= own || right == NodeKind::negate);
  } else if (node.kind == NodeKind::negate) {
    out += '-';
    operand(out, node.left, mode, precedence(node.left) < kAtom);
  } else if (node.kind == NodeKind::square_root) {
    out += "sqrt";
    operand(out, node.left, mode, true);
  } else {
    leaf(out, id, mode);
  }
}

void WorkingWriter::append_definition(std::string& out, NodeId node) {
  const Node& n = recorder_[node];
  expression(out, n.kind == NodeKind::figure ? n.left : node, Mode::names);
}

void WorkingWriter::line_start(std::string& out, std::size_t subject_width, std::string_view subject) const {
  out.append(static_cast<std::size_t>(indent_), ' ');
  if (subject.empty()) {
    out.append(subject_width, ' ');
  } else {
    append_name(out, subject);
  }
  out += " = ";
}

bool WorkingWriter::append_working(std::string& out, std::string_view subject, NodeId shown, std::string_view screen_text) {
  const NodeId scaled = scaled_value(shown);
  // What the working starts from: a definition, or (for a typed value shown
  // in another unit) the scaling step itself.
  NodeId defined = shown;
  if (scaled != kNoNode) {
    const NodeKind kind = recorder_[scaled].kind;
    defined = kind == NodeKind::figure || kind == NodeKind::stored ? scaled : kNoNode;
  } else {
    const NodeKind kind = recorder_[shown].kind;
    if (kind == NodeKind::input || kind == NodeKind::constant || kind == NodeKind::literal) return false;
  }
  const std::size_t width = subject.size();
  bool first = true;
  const auto next_line = [&] {
    line_start(out, width, first ? subject : std::string_view{});
    first = false;
  };
  if (defined != kNoNode) {
    const NodeId definition = recorder_[defined].kind == NodeKind::figure ? recorder_[defined].left : defined;
    next_line();
    expression(out, definition, Mode::names);
    out += '\n';
    if (mentions_names(definition)) {
      next_line();
      expression(out, definition, Mode::values);
      out += '\n';
    }
  }
  if (scaled != kNoNode) {
    next_line();
    expression(out, shown, Mode::values);
    out += '\n';
  }
  next_line();
  out += screen_text;
  out += '\n';
  return true;
}

// A side of a comparison; a value written wider where the two texts at their
// own widths would read the other way round (a float 0.7 against a double
// 0.7 both read "0.7").
void WorkingWriter::comparison_side(std::string& out, NodeId id, Mode mode, Width widened) {
  const NodeId leaf_id = through_stored(id);
  if (mode == Mode::values && widened != Width::integer && is_value(recorder_[leaf_id].kind)) {
    value_text(out, leaf_id, widened);
    return;
  }
  expression(out, id, mode);
}

void WorkingWriter::append_verdict(std::string& out, NodeId comparison) {
  const Node& test = recorder_[comparison];
  const NodeId left = through_stored(test.left);
  const NodeId right = through_stored(test.right);
  const auto value = [this](NodeId id) {
    return is_named(recorder_[id].kind) ? values_.value(recorder_, id) : recorder_[id].value;
  };
  const bool outcome = test.value != 0;
  // Leaves whose texts would not tell the outcome are written at double
  // precision at least, where distinct values have distinct texts in order.
  Width widened = Width::integer;
  const bool leaves = is_value(recorder_[left].kind) && is_value(recorder_[right].kind);
  if (leaves && holds(face_order(value(left), recorder_[left].width, value(right), recorder_[right].width), test.kind) != outcome) {
    const bool extended = recorder_[left].width == Width::extended || recorder_[right].width == Width::extended;
    widened = extended ? Width::extended : Width::double_precision;
  }
  out.append(static_cast<std::size_t>(indent_), ' ');
  expression(out, comparison, Mode::names);
  out += ": ";
  comparison_side(out, test.left, Mode::values, widened);
  out += symbol(test.kind);
  comparison_side(out, test.right, Mode::values, widened);
  out += ", ";
  out += outcome ? kHolds : kFails;
  out += '\n';
}

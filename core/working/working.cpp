// Workings from the graph: a walk of a definition's tree that writes each
// operation with the parentheses its place needs, and each leaf as its name
// or its value; each definition's text kept as its shape, checked against
// the tree of the next pass and used again while it matches.
#include "core/working/working.h"

#include <algorithm>
#include <compare>
#include <cstring>
#include <numeric>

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
  // Values far apart read in their order whatever their widths: each text
  // is within a float's half step, 2^-24, of its value.
  constexpr Extended kApart = 1.0 / 1048576;  // 2^-20
  if (ma - mb > ma * kApart) return negative ? std::partial_ordering::less : std::partial_ordering::greater;
  if (mb - ma > mb * kApart) return negative ? std::partial_ordering::greater : std::partial_ordering::less;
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

bool is_word_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Per node of a pass: its value's text made, shown by a screen, worked.
constexpr std::uint8_t kMade = 1;
constexpr std::uint8_t kShown = 2;
constexpr std::uint8_t kWorked = 4;

// A place where a long line may go on: the blank before a binary
// operator, and how many parentheses are open there.
struct Break {
  std::size_t at;
  int depth;
};

// Where `text` is best broken to fit `room` columns: before an operator of
// the fewest open parentheses that leaves the first part within them, the
// last such; or, where none leaves it within them, the first operator;
// npos where there is none. `depth` is what is open before the text.
std::size_t best_break(std::string_view text, std::size_t room, int depth) {
  Break best{std::string_view::npos, 0};
  std::size_t first = std::string_view::npos;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    const char op = text[i + 1];
    if (c != ' ' || text[i + 2] != ' ' || (op != '+' && op != '-' && op != '*' && op != '/')) continue;
    if (first == std::string_view::npos) first = i;
    if (i > room) break;
    if (best.at == std::string_view::npos || depth <= best.depth) best = {i, depth};
  }
  return best.at != std::string_view::npos ? best.at : first;
}

int open_parentheses(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '(') - std::count(text.begin(), text.end(), ')'));
}

}  // namespace

WorkingWriter::WorkingWriter(const Recorder& recorder, int indent) : WorkingWriter(recorder, kRecordedValues, indent) {}

WorkingWriter::WorkingWriter(const Recorder& recorder, const ValueLookup& values, int indent)
    : recorder_(recorder), values_(values), indent_(indent) {}

void WorkingWriter::start_pass() {
  state_.clear();
  texts_.clear();
  next_shape_ = 0;
}

void WorkingWriter::ensure_state(NodeId id) {
  if (id >= state_.size()) state_.resize(recorder_.nodes().size());
}

void WorkingWriter::append_label_name(std::string& out, std::string_view label) {
  const std::size_t blank = label.find(' ');
  const std::size_t start = out.size();
  if (blank == std::string_view::npos) {
    out += label;
  } else {
    out += label.substr(0, blank);
    out += '_';
    out += label.substr(label.rfind(' ') + 1);
  }
  for (std::size_t i = start; i < out.size(); ++i) {
    if (!is_word_character(out[i])) out[i] = '_';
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

Extended WorkingWriter::value_of(NodeId id) const {
  return is_named(recorder_[id].kind) ? values_.value(recorder_, id) : recorder_[id].value;
}

void WorkingWriter::value_text(std::string& out, Width width, Extended value) {
  const std::size_t start = out.size();
  append_value_text(out, value, width);
  if (out[start] == '-') {
    out.insert(start, 1, '(');
    out += ')';
  }
}

// A value's text, made once a pass (in texts_), and its length.
std::size_t WorkingWriter::value_length(NodeId id) {
  ensure_state(id);
  NodeState& state = state_[id];
  if ((state.flags & kMade) == 0) {
    state.start = static_cast<std::uint32_t>(texts_.size());
    value_text(texts_, recorder_[id].width, value_of(id));
    state.length = static_cast<std::uint16_t>(texts_.size() - state.start);
    state.flags |= kMade;
  }
  return state.length;
}

void WorkingWriter::append_value(std::string& out, NodeId id) {
  value_length(id);
  out.append(texts_, state_[id].start, state_[id].length);
}

void WorkingWriter::leaf(std::string& out, NodeId id, Mode mode) {
  const Node& node = recorder_[id];
  if (is_named(node.kind)) {
    if (mode == Mode::names) {
      out += node.name;
    } else if (mode == Mode::shape) {
      cuts_.push_back(static_cast<std::uint32_t>(out.size()));
    } else {
      append_value(out, id);
    }
    return;
  }
  append_value(out, id);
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

// --- shapes ------------------------------------------------------------------

void WorkingWriter::record_keys(NodeId id, std::vector<Key>& keys) const {
  id = through_stored(id);
  const Node& node = recorder_[id];
  keys.push_back({node.kind, node.width, is_named(node.kind) ? node.name : std::string_view{},
                  node.kind == NodeKind::literal ? node.value : Extended(0)});
  if (node.left != kNoNode && !is_value(node.kind)) record_keys(node.left, keys);
  if (node.right != kNoNode && !is_value(node.kind)) record_keys(node.right, keys);
}

// Whether the tree of `definition` is the one the shape's keys were taken
// from, noting its named leaves in the order the text writes them: the
// keys' order, each node before its left operand's nodes, those before its
// right's. Where it is, each node's place is noted in its key.
bool WorkingWriter::matches(NodeId definition, Shape& shape) {
  leaves_.clear();
  Key* key = shape.keys.data();
  Key* const end = key + shape.keys.size();
  bool in_place = true;
  // The nodes still to see, the next on top; a definition is a few levels deep.
  constexpr std::size_t kDeepest = 64;
  NodeId to_see[kDeepest];
  std::size_t count = 0;
  to_see[count++] = definition;
  while (count > 0) {
    const NodeId seen = to_see[--count];
    const NodeId id = through_stored(seen);
    in_place = in_place && id == seen;
    const Node& node = recorder_[id];
    if (key == end || key->kind != node.kind || key->width != node.width) return false;
    key->at = definition - id;
    if (is_named(node.kind)) {
      if (key->name.data() != node.name.data() && key->name != node.name) return false;
      leaves_.push_back(id);
    } else if (node.kind == NodeKind::literal) {
      // A literal's text is its value's (no literal is a negative zero).
      if (!(key->value == node.value)) return false;
    } else {
      if (count + 2 > kDeepest) return false;
      key->left = definition - node.left;
      key->right = node.right == kNoNode ? kNoNode : definition - node.right;
      if (node.right != kNoNode) to_see[count++] = node.right;
      to_see[count++] = node.left;
    }
    ++key;
  }
  shape.in_place = in_place;
  return key == end;
}

// The same, read at the places the last match found: each node where it
// was, with the same operands. Most passes record each definition as the
// last did.
bool WorkingWriter::matches_in_place(NodeId definition, const Shape& shape) {
  if (!shape.in_place) return false;
  leaves_.clear();
  for (const Key& key : shape.keys) {
    if (key.at > definition) return false;
    const NodeId id = definition - key.at;
    const Node& node = recorder_[id];
    if (key.kind != node.kind || key.width != node.width) return false;
    if (is_named(node.kind)) {
      if (key.name.data() != node.name.data() && key.name != node.name) return false;
      leaves_.push_back(id);
    } else if (node.kind == NodeKind::literal) {
      if (!(key.value == node.value)) return false;
    } else if (node.left != definition - key.left ||
               node.right != (key.right == kNoNode ? kNoNode : definition - key.right)) {
      return false;
    }
  }
  return true;
}

std::size_t WorkingWriter::build_shape(NodeId definition) {
  Shape& shape = shapes_.emplace_back();
  shape.subject = subject_.id;
  shape.first = line_prefix(true);
  shape.others = line_prefix(false);
  subject_.shape = shapes_.size() - 1;
  record_keys(definition, shape.keys);
  first_line_ = true;
  line_start(shape.names);
  expression(shape.names, definition, Mode::names);
  line_end(shape.names, 0);
  if (mentions_names(definition)) {
    cuts_.clear();
    expression(shape.values, definition, Mode::shape);
    shape.cuts = cuts_;
  }
  return shapes_.size() - 1;
}

// The shape of `definition` under the present subject, the one used next
// in the last pass tried first; its named leaves in leaves_.
std::size_t WorkingWriter::shape_of(NodeId definition) {
  const auto fits = [&](std::size_t i) {
    return shapes_[i].subject == subject_.id &&
           (matches_in_place(definition, shapes_[i]) || matches(definition, shapes_[i]));
  };
  std::size_t found = shapes_.size();
  if (next_shape_ < shapes_.size() && fits(next_shape_)) {
    found = next_shape_;
  } else {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
      if (i != next_shape_ && fits(i)) {
        found = i;
        break;
      }
    }
  }
  if (found == shapes_.size()) {
    found = build_shape(definition);
    matches(definition, shapes_[found]);
  }
  next_shape_ = found + 1;
  subject_.shape = found;
  return found;
}

// The line with names as kept, then the line with values: the kept text
// with each named leaf's value put in its place, copied once.
void WorkingWriter::append_definition_lines(std::string& out, std::size_t index) {
  const Shape& shape = shapes_[index];
  out += shape.names;
  first_line_ = false;
  if (shape.cuts.empty()) return;
  const std::string_view prefix = shape.others;
  const std::size_t length =
      std::accumulate(leaves_.begin(), leaves_.end(), prefix.size() + shape.values.size(),
                      [this](std::size_t sum, NodeId leaf_id) { return sum + value_length(leaf_id); });
  const std::size_t start = out.size();
  out.resize(start + length);
  char* p = out.data() + start;
  const auto copy = [&p](const char* from, std::size_t count) {
    std::memcpy(p, from, count);
    p += count;
  };
  copy(prefix.data(), prefix.size());
  std::size_t from = 0;
  for (std::size_t i = 0; i < shape.cuts.size(); ++i) {
    copy(shape.values.data() + from, shape.cuts[i] - from);
    const NodeState& state = state_[leaves_[i]];
    copy(texts_.data() + state.start, state.length);
    from = shape.cuts[i];
  }
  copy(shape.values.data() + from, shape.values.size() - from);
  line_end(out, start);
}

// --- intermediates -----------------------------------------------------------

// A figure named in a working that no screen of the pass has shown and that
// has no working yet: it is given one now.
bool WorkingWriter::needs_working(NodeId id) {
  if (recorder_[id].kind != NodeKind::figure) return false;
  ensure_state(id);
  if ((state_[id].flags & (kShown | kWorked)) != 0) return false;
  state_[id].flags |= kWorked;
  return true;
}

void WorkingWriter::append_intermediates(std::string& out, NodeId definition) {
  bool any = false;
  for (const NodeId named : leaves_) {
    if (recorder_[named].kind != NodeKind::figure) continue;
    ensure_state(named);
    any = any || (state_[named].flags & (kShown | kWorked)) == 0;
  }
  if (!any) return;
  // Each intermediate's own working matches other shapes: the leaves are
  // taken aside, and matched again after.
  const std::vector<NodeId> leaves = leaves_;
  const Subject subject = subject_;
  for (const NodeId named : leaves) {
    if (needs_working(named)) append_intermediate(out, named);
  }
  subject_ = subject;
  shape_of(definition);
}

void WorkingWriter::append_intermediate(std::string& out, NodeId figure) {
  set_subject(recorder_[figure].name);
  const NodeId definition = recorder_[figure].left;
  const std::size_t shape = shape_of(definition);
  append_intermediates(out, definition);
  first_line_ = true;
  append_definition_lines(out, shape);
  const std::size_t start = out.size();
  line_start(out);
  append_value_text(out, value_of(figure), Width::single);
  line_end(out, start);
}

// --- lines -------------------------------------------------------------------

void WorkingWriter::line_start(std::string& out) const { out += line_prefix(first_line_); }

// A line longer than 80 columns goes on on lines that start under its text.
void WorkingWriter::line_end(std::string& out, std::size_t start) const {
  const std::size_t prefix = line_prefix(false).size();
  if (out.size() - start > kWorkingColumns) {
    std::string text = out.substr(start + prefix);
    out.resize(start + prefix);
    const std::size_t room = kWorkingColumns - prefix;
    std::string_view rest = text;
    int depth = 0;
    for (;;) {
      const std::size_t at = rest.size() > room ? best_break(rest, room, depth) : std::string_view::npos;
      if (at == std::string_view::npos) break;
      out += rest.substr(0, at);
      depth += open_parentheses(rest.substr(0, at));
      out += '\n';
      out.append(prefix, ' ');
      rest.remove_prefix(at + 1);
    }
    out += rest;
  }
  out += '\n';
}

void WorkingWriter::set_subject(NodeId shown, std::string_view label) {
  const NodeId scaled = scaled_value(shown);
  const Node& named = recorder_[scaled != kNoNode ? scaled : shown];
  if (is_named(named.kind)) {
    set_subject(named.name);
  } else {
    subject_ = {label.data(), {}, label};
  }
}

void WorkingWriter::set_subject(std::string_view name) { subject_ = {name.data(), name, {}}; }

// "  IB = " and "     = ": from the subject's shape, or made for it.
std::string_view WorkingWriter::line_prefix(bool first) const {
  if (subject_.shape < shapes_.size() && shapes_[subject_.shape].subject == subject_.id) {
    return first ? shapes_[subject_.shape].first : shapes_[subject_.shape].others;
  }
  if (made_for_ != subject_.id) {
    made_for_ = subject_.id;
    first_.assign(static_cast<std::size_t>(indent_), ' ');
    if (subject_.label.empty()) {
      first_ += subject_.name;
    } else {
      append_label_name(first_, subject_.label);
    }
    others_.assign(first_.size(), ' ');
    first_ += " = ";
    others_ += " = ";
  }
  return first ? first_ : others_;
}

// --- workings ------------------------------------------------------------------

void WorkingWriter::note_shown(NodeId shown) {
  const NodeId scaled = scaled_value(shown);
  const NodeId figure = scaled != kNoNode ? scaled : shown;
  ensure_state(figure);
  state_[figure].flags |= kShown;
}

bool WorkingWriter::append_working(std::string& out, std::string_view label, NodeId shown, std::string_view screen_text) {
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
  set_subject(shown, label);
  if (defined != kNoNode && recorder_[defined].kind == NodeKind::figure) {
    ensure_state(defined);
    state_[defined].flags |= kWorked;
  }
  first_line_ = true;
  if (defined != kNoNode) {
    const NodeId definition = recorder_[defined].kind == NodeKind::figure ? recorder_[defined].left : defined;
    const std::size_t shape = shape_of(definition);
    append_intermediates(out, definition);
    first_line_ = true;
    append_definition_lines(out, shape);
  }
  if (scaled != kNoNode) {
    // The scaling of the figure's own value: on a sheet, what its
    // definition gave, not the student's figure that replaced it.
    const Node& step = recorder_[shown];
    const std::size_t start = out.size();
    line_start(out);
    first_line_ = false;
    for (const NodeId side : {step.left, step.right}) {
      if (side == step.right) out += symbol(step.kind);
      const Node& value = recorder_[side];
      if (side == scaled && value.given) {
        value_text(out, value.width, Extended(value.computed));
      } else {
        append_value(out, side);
      }
    }
    line_end(out, start);
  }
  const std::size_t start = out.size();
  line_start(out);
  out += screen_text;
  line_end(out, start);
  return true;
}

// A side of a comparison; a value written wider where the two texts at their
// own widths would read the other way round (a float 0.7 against a double
// 0.7 both read "0.7").
void WorkingWriter::comparison_side(std::string& out, NodeId id, Mode mode, Width widened) {
  const NodeId leaf_id = through_stored(id);
  if (mode == Mode::values && widened != Width::integer && is_value(recorder_[leaf_id].kind)) {
    value_text(out, widened, value_of(leaf_id));
    return;
  }
  expression(out, id, mode);
}

void WorkingWriter::append_verdict(std::string& out, NodeId comparison) {
  const Node& test = recorder_[comparison];
  const NodeId left = through_stored(test.left);
  const NodeId right = through_stored(test.right);
  // The figures it compares that no screen has shown are worked first.
  for (const NodeId side : {left, right}) {
    if (needs_working(side)) append_intermediate(out, side);
  }
  const bool outcome = test.value != 0;
  // Leaves whose texts would not tell the outcome are written at double
  // precision at least, where distinct values have distinct texts in order.
  Width widened = Width::integer;
  const bool leaves = is_value(recorder_[left].kind) && is_value(recorder_[right].kind);
  if (leaves && holds(face_order(value_of(left), recorder_[left].width, value_of(right), recorder_[right].width), test.kind) != outcome) {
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

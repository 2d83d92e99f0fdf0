// A working read back: its lines tokenized, its arithmetic parsed with the
// usual precedence (unary minus first, then * and /, then + and -, each left
// to right) and evaluated on intervals of exact rationals.
#include "tests/lib/working_check.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kind = Evaluation::Kind;

// ---- Tokens ----------------------------------------------------------------

struct Token {
  enum class Type { number, word, symbol } type;
  std::string_view text;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_digit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
  }
  if (i < text.size() && text[i] == 'e') {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Blanks separate tokens and are not kept; nothing for a character that
// begins no token.
std::optional<std::vector<Token>> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    std::size_t length = 1;
    Token::Type type = Token::Type::symbol;
    if (c == ' ') {
      ++i;
      continue;
    }
    if (is_digit(c)) {
      type = Token::Type::number;
      length = number_length(text.substr(i));
    } else if (is_word_char(c)) {
      type = Token::Type::word;
      while (i + length < text.size() && is_word_char(text[i + length])) ++length;
    } else if ((c == '<' || c == '>' || c == '=' || c == '!') && i + 1 < text.size() && text[i + 1] == '=') {
      length = 2;
    } else if (std::string_view("+-*/()<>").find(c) == std::string_view::npos) {
      return std::nullopt;
    }
    tokens.push_back({type, text.substr(i, length)});
    i += length;
  }
  return tokens;
}

bool is_name(const Token& t) { return t.type == Token::Type::word && t.text != "Inf" && t.text != "NaN" && t.text != "sqrt"; }

// ---- Arithmetic on intervals ---------------------------------------------

// Each decimal that is not a small integer is the shortest text of a float
// (or of a double constant, closer still): the stored value lies within
// half a float's step of it, less than 2^-23 of its size.
const Rational kSlack = Rational::from_decimal("1", 0) / Rational::from_integer(std::int64_t{1} << 23);

Evaluation special(Kind kind) {
  Evaluation e;
  e.kind = kind;
  return e;
}

Evaluation interval(Rational low, Rational high, bool negative_zero = false) {
  Evaluation e;
  e.kind = Kind::interval;
  e.low = std::move(low);
  e.high = std::move(high);
  e.negative_zero = negative_zero && e.low.is_zero() && e.high.is_zero();
  return e;
}

bool is_point_zero(const Evaluation& e) { return e.kind == Kind::interval && e.low.is_zero() && e.high.is_zero(); }

// +1 or -1 where every value has that sign, 0 for exactly zero, 2 where it
// cannot be told.
int sign_of(const Evaluation& e) {
  switch (e.kind) {
    case Kind::plus_infinity: return 1;
    case Kind::minus_infinity: return -1;
    case Kind::interval:
      if (is_point_zero(e)) return 0;
      if (e.low.sign() > 0) return 1;
      if (e.high.sign() < 0) return -1;
      return 2;
    default: return 2;
  }
}

bool negative_bit(const Evaluation& e) { return is_point_zero(e) ? e.negative_zero : sign_of(e) < 0; }

Evaluation widen(const Evaluation& e, const Rational& slack) {
  if (e.kind != Kind::interval) return e;
  const Rational low_size = e.low.sign() < 0 ? -e.low : e.low;
  const Rational high_size = e.high.sign() < 0 ? -e.high : e.high;
  return interval(e.low - low_size * slack, e.high + high_size * slack, e.negative_zero);
}

Evaluation infinity(bool negative) { return special(negative ? Kind::minus_infinity : Kind::plus_infinity); }

Evaluation negate(const Evaluation& a) {
  switch (a.kind) {
    case Kind::interval: return interval(-a.high, -a.low, !a.negative_zero);
    case Kind::plus_infinity: return special(Kind::minus_infinity);
    case Kind::minus_infinity: return special(Kind::plus_infinity);
    default: return a;
  }
}

bool is_infinite(const Evaluation& e) { return e.kind == Kind::plus_infinity || e.kind == Kind::minus_infinity; }

Evaluation add(const Evaluation& a, const Evaluation& b) {
  if (a.kind == Kind::nan || b.kind == Kind::nan) return special(Kind::nan);
  if (a.kind == Kind::anything || b.kind == Kind::anything) return special(Kind::anything);
  if (is_infinite(a) && is_infinite(b)) return a.kind == b.kind ? a : special(Kind::nan);
  if (is_infinite(a)) return a;
  if (is_infinite(b)) return b;
  // A sum that is exactly zero is +0, unless both terms are -0.
  const bool both_negative_zeros = is_point_zero(a) && is_point_zero(b) && a.negative_zero && b.negative_zero;
  return interval(a.low + b.low, a.high + b.high, both_negative_zeros);
}

Evaluation multiply(const Evaluation& a, const Evaluation& b) {
  if (a.kind == Kind::nan || b.kind == Kind::nan) return special(Kind::nan);
  if (is_infinite(a) || is_infinite(b)) {
    const int sa = sign_of(a);
    const int sb = sign_of(b);
    if (sa == 0 || sb == 0) return special(Kind::nan);
    if (sa == 2 || sb == 2) return special(Kind::anything);
    return infinity(sa * sb < 0);
  }
  if (a.kind == Kind::anything || b.kind == Kind::anything) return special(Kind::anything);
  const Rational products[] = {a.low * b.low, a.low * b.high, a.high * b.low, a.high * b.high};
  Rational low = products[0];
  Rational high = products[0];
  for (const Rational& p : products) {
    if (p < low) low = p;
    if (high < p) high = p;
  }
  return interval(low, high, negative_bit(a) != negative_bit(b));
}

Evaluation divide(const Evaluation& a, const Evaluation& b) {
  if (a.kind == Kind::nan || b.kind == Kind::nan) return special(Kind::nan);
  const int sa = sign_of(a);
  const int sb = sign_of(b);
  if (sb == 0) {  // by exactly zero
    if (sa == 0) return special(Kind::nan);
    if (sa == 2) return special(Kind::anything);
    return infinity((sa < 0) != b.negative_zero);
  }
  if (is_infinite(b)) {
    if (is_infinite(a)) return special(Kind::nan);
    if (a.kind == Kind::anything) return a;
    return interval(Rational(), Rational(), negative_bit(a) != (sb < 0));
  }
  if (sb == 2) return special(Kind::anything);
  if (is_infinite(a)) return infinity((sa < 0) != (sb < 0));
  if (a.kind == Kind::anything) return a;
  const Rational one = Rational::from_integer(1);
  return multiply(a, interval(one / b.high, one / b.low));
}

// Rational bounds of sqrt(x), x >= 0, from the double square root moved
// out until the square of the bound passes x.
std::optional<Rational> root_bound(const Rational& x, bool upper) {
  if (x.is_zero()) return Rational();
  const double root = std::sqrt(x.approximate());
  if (!std::isfinite(root) || root == 0) return upper ? std::nullopt : std::optional<Rational>(Rational());
  for (double shift = 0x1p-40; shift < 1; shift *= 0x1p8) {
    const Rational bound = Rational::from_double(root * (upper ? 1 + shift : 1 - shift));
    if (upper ? x <= bound * bound : bound * bound <= x) return bound;
  }
  return std::nullopt;
}

Evaluation square_root(const Evaluation& a) {
  switch (a.kind) {
    case Kind::minus_infinity: return special(Kind::nan);
    case Kind::interval: break;
    default: return a;
  }
  if (a.high.sign() < 0) return special(Kind::nan);
  if (a.low.sign() < 0) return special(Kind::anything);
  if (is_point_zero(a)) return a;
  const auto low = root_bound(a.low, false);
  const auto high = root_bound(a.high, true);
  if (!low || !high) return special(Kind::anything);
  return interval(*low, *high);
}

// ---- Parsing -------------------------------------------------------------

// A parsed line: an operation and its operands, or a value.
struct Expression {
  char op = 0;  // + - * / ; 'n' negation, 'r' sqrt; 0 for a value
  std::string_view value;  // a number, Inf or NaN
  std::unique_ptr<Expression> left, right;
};

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}
  // The whole token list as one expression.
  std::unique_ptr<Expression> whole() {
    auto e = sum();
    return e && next_ == tokens_.size() ? std::move(e) : nullptr;
  }

 private:
  bool at(std::string_view text) const { return next_ < tokens_.size() && tokens_[next_].text == text; }
  std::unique_ptr<Expression> binary(char op, std::unique_ptr<Expression> left, std::unique_ptr<Expression> right) {
    if (!left || !right) return nullptr;
    auto e = std::make_unique<Expression>();
    e->op = op;
    e->left = std::move(left);
    e->right = std::move(right);
    return e;
  }
  std::unique_ptr<Expression> sum() {
    auto e = product();
    while (e && (at("+") || at("-"))) {
      const char op = tokens_[next_++].text[0];
      e = binary(op, std::move(e), product());
    }
    return e;
  }
  std::unique_ptr<Expression> product() {
    auto e = unary();
    while (e && (at("*") || at("/"))) {
      const char op = tokens_[next_++].text[0];
      e = binary(op, std::move(e), unary());
    }
    return e;
  }
  std::unique_ptr<Expression> unary() {
    if (at("-")) {
      ++next_;
      auto operand = unary();
      if (!operand) return nullptr;
      auto e = std::make_unique<Expression>();
      e->op = 'n';
      e->left = std::move(operand);
      return e;
    }
    return atom();
  }
  std::unique_ptr<Expression> parenthesised() {
    if (!at("(")) return nullptr;
    ++next_;
    auto e = sum();
    if (!e || !at(")")) return nullptr;
    ++next_;
    return e;
  }
  std::unique_ptr<Expression> atom() {
    if (next_ >= tokens_.size()) return nullptr;
    const Token& t = tokens_[next_];
    if (t.text == "(") return parenthesised();
    if (t.text == "sqrt") {
      ++next_;
      auto operand = parenthesised();
      if (!operand) return nullptr;
      auto e = std::make_unique<Expression>();
      e->op = 'r';
      e->left = std::move(operand);
      return e;
    }
    if (t.type != Token::Type::number && t.text != "Inf" && t.text != "NaN") return nullptr;
    ++next_;
    auto e = std::make_unique<Expression>();
    e->value = t.text;
    return e;
  }

  const std::vector<Token>& tokens_;
  std::size_t next_ = 0;
};

// A decimal, I.F or I.FeX, as its digits times a power of ten.
Rational decimal(std::string_view text) {
  const std::size_t e = text.find('e');
  const std::string_view mantissa = text.substr(0, e);
  int exponent = e == std::string_view::npos ? 0 : std::stoi(std::string(text.substr(e + 1)));
  std::string digits(mantissa);
  const std::size_t point = digits.find('.');
  if (point != std::string::npos) {
    exponent -= static_cast<int>(digits.size() - point - 1);
    digits.erase(point, 1);
  }
  return Rational::from_decimal(digits, exponent);
}

bool is_small_integer(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos && text.size() <= 8 &&
         std::stol(std::string(text)) < (1L << 24);
}

Evaluation value(std::string_view text, bool face_value) {
  if (text == "Inf") return special(Kind::plus_infinity);
  if (text == "NaN") return special(Kind::nan);
  const Rational v = decimal(text);
  if (face_value || is_small_integer(text)) return interval(v, v);
  return interval(v - v * kSlack, v + v * kSlack);
}

Evaluation evaluate(const Expression& e, bool face_value) {
  switch (e.op) {
    case 0: return value(e.value, face_value);
    case 'n': return negate(evaluate(*e.left, face_value));
    case 'r': return square_root(evaluate(*e.left, face_value));
    default: break;
  }
  const Evaluation a = evaluate(*e.left, face_value);
  const Evaluation b = evaluate(*e.right, face_value);
  switch (e.op) {
    case '+': return add(a, b);
    case '-': return add(a, negate(b));
    case '*': return multiply(a, b);
    default: return divide(a, b);
  }
}

std::unique_ptr<Expression> parse(std::string_view text) {
  const auto tokens = tokenize(text);
  if (!tokens) return nullptr;
  return Parser(*tokens).whole();
}

// ---- Checks --------------------------------------------------------------

bool overlap(const Evaluation& a, const Evaluation& b) {
  if (a.kind == Kind::anything || b.kind == Kind::anything) return true;
  if (a.kind != Kind::interval || b.kind != Kind::interval) return a.kind == b.kind;
  return a.low <= b.high && b.low <= a.high;
}

// The value's rounding interval at its width: a float's where it is one,
// else a double's; its ends included.
Evaluation rounding_interval(double v) {
  const bool single = static_cast<double>(static_cast<float>(v)) == v;
  const Rational exact = Rational::from_double(v);
  const double up = single ? std::nextafter(static_cast<float>(v), INFINITY) : std::nextafter(v, INFINITY);
  const double down = single ? std::nextafter(static_cast<float>(v), -INFINITY) : std::nextafter(v, -INFINITY);
  const Rational two = Rational::from_integer(2);
  const Rational high = std::isfinite(up) ? (exact + Rational::from_double(up)) / two : exact;
  const Rational low = std::isfinite(down) ? (exact + Rational::from_double(down)) / two : exact;
  return interval(low, high);
}

// Whether the value text (a number, Inf, NaN, or one of them negated)
// stands for v.
bool reads_as(bool negative, const Token& number, double v) {
  if (std::isnan(v)) return number.text == "NaN" && !negative;
  if (std::isinf(v)) return number.text == "Inf" && negative == (v < 0);
  if (number.type != Token::Type::number || negative != std::signbit(v)) return false;
  const Rational face = decimal(number.text);
  return overlap(interval(face, face), rounding_interval(std::fabs(v)));
}

// Line 2 is line 1 with each name in place of its value: the same tokens
// otherwise, and each name's value written as a number, Inf or NaN, in
// parentheses when negative.
std::string check_substitution(std::string_view names_line, std::string_view values_line, const NameValues& names) {
  const auto with_names = tokenize(names_line);
  const auto with_values = tokenize(values_line);
  if (!with_names || !with_values) return "a line has a character that is no part of arithmetic";
  const std::vector<Token>& a = *with_names;
  const std::vector<Token>& b = *with_values;
  std::size_t j = 0;
  for (const Token& t : a) {
    if (!is_name(t)) {
      if (j >= b.size() || b[j].text != t.text) return "the lines differ at '" + std::string(t.text) + "'";
      ++j;
      continue;
    }
    const std::optional<double> v = names(t.text);
    if (!v) return "no value for the name " + std::string(t.text);
    const bool negative = j + 3 < b.size() && b[j].text == "(" && b[j + 1].text == "-";
    const std::size_t at = negative ? j + 2 : j;
    if (at >= b.size() || !reads_as(negative, b[at], *v) || (negative && (at + 1 >= b.size() || b[at + 1].text != ")"))) {
      return std::string(t.text) + " is not its value in the line of values";
    }
    j = negative ? at + 2 : at + 1;
  }
  if (j != b.size()) return "the line of values goes on past the definition";
  return {};
}

// The figure as the screen prints it: digits with their decimals and an
// optional unit, or Inf, -Inf, NaN; the interval of values that print so.
std::optional<Evaluation> screen_value(std::string_view text) {
  const std::size_t blank = text.find(' ');
  const std::string_view number = text.substr(0, blank);
  if (number == "Inf") return special(Kind::plus_infinity);
  if (number == "-Inf") return special(Kind::minus_infinity);
  if (number == "NaN") return special(Kind::nan);
  const bool negative = !number.empty() && number[0] == '-';
  const std::string_view digits = number.substr(negative ? 1 : 0);
  if (digits.empty() || number_length(digits) != digits.size() || digits.find('e') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t point = digits.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(digits.size() - point - 1);
  const Rational v = negative ? -decimal(digits) : decimal(digits);
  const Rational half = Rational::from_decimal("5", -decimals - 1);
  return interval(v - half, v + half);
}

// The stored figure's value and the screen's: a finite figure too large for
// single precision is stored as an infinity.
bool prints_as(const Evaluation& computed, const Evaluation& screen) {
  const Evaluation stored = widen(computed, kSlack);
  if (is_infinite(screen) && stored.kind == Kind::interval) {
    const Rational largest = Rational::from_double(FLT_MAX);
    return screen.kind == Kind::plus_infinity ? largest <= stored.high : stored.low <= -largest;
  }
  return overlap(stored, screen);
}

// A step that scales the stored value of the line before: one operand of
// its top product or quotient (the dividend of a quotient) is that value.
bool scales(const Expression& step, const Evaluation& before) {
  if (step.op != '*' && step.op != '/') return false;
  const Evaluation stored = widen(before, kSlack);
  const auto is_before = [&stored](const Expression& e) {
    const bool value = e.op == 0 || (e.op == 'n' && e.left->op == 0);
    return value && overlap(evaluate(e, false), stored);
  };
  return is_before(*step.left) || (step.op == '*' && is_before(*step.right));
}

// The lines of a working, the text after each "= ", checking that the
// `=` signs stand in one column.
std::optional<std::vector<std::string_view>> right_sides(std::string_view working, std::string& problem) {
  std::vector<std::string_view> sides;
  std::size_t column = std::string_view::npos;
  while (!working.empty()) {
    const std::size_t end = working.find('\n');
    if (end == std::string_view::npos) {
      problem = "a line does not end in a newline";
      return std::nullopt;
    }
    const std::string_view line = working.substr(0, end);
    working.remove_prefix(end + 1);
    const std::size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) {
      problem = "a line has no ' = '";
      return std::nullopt;
    }
    if (column == std::string_view::npos) {
      column = equals;
    } else if (equals != column || line.find_first_not_of(' ') != equals + 1) {
      problem = "the '=' signs are not aligned";
      return std::nullopt;
    }
    sides.push_back(line.substr(equals + 3));
  }
  if (sides.size() < 2) {
    problem = "a working has two lines at least";
    return std::nullopt;
  }
  return sides;
}

bool mentions_names(std::string_view text) {
  const auto tokens = tokenize(text);
  if (!tokens) return false;
  return std::any_of(tokens->begin(), tokens->end(), is_name);
}

}  // namespace

std::optional<Evaluation> evaluate_arithmetic(std::string_view text, bool face_value) {
  const auto e = parse(text);
  if (!e) return std::nullopt;
  return evaluate(*e, face_value);
}

std::string check_working(std::string_view working, const NameValues& names) {
  std::string problem;
  const auto sides = right_sides(working, problem);
  if (!sides) return problem;
  std::size_t first_values = 0;
  if (mentions_names((*sides)[0])) {
    if (sides->size() < 3) return "a definition with names needs a line of values";
    problem = check_substitution((*sides)[0], (*sides)[1], names);
    if (!problem.empty()) return problem;
    first_values = 1;
  }
  Evaluation result;
  for (std::size_t i = first_values; i + 1 < sides->size(); ++i) {
    const auto e = parse((*sides)[i]);
    if (!e) return "'" + std::string((*sides)[i]) + "' is not arithmetic";
    if (i > first_values && !scales(*e, result)) return "'" + std::string((*sides)[i]) + "' does not scale the value before it";
    result = evaluate(*e, false);
  }
  const auto screen = screen_value(sides->back());
  if (!screen) return "'" + std::string(sides->back()) + "' is not a figure as the screen prints it";
  if (!prints_as(result, *screen)) return "the values do not give " + std::string(sides->back());
  return {};
}

std::string check_verdict(std::string_view line, const NameValues& names) {
  const std::size_t colon = line.find(": ");
  const std::size_t comma = line.rfind(", ");
  if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon) return "not a verdict's line";
  const std::string_view with_names = line.substr(0, colon);
  const std::string_view with_values = line.substr(colon + 2, comma - colon - 2);
  const std::string_view outcome = line.substr(comma + 2);
  if (outcome != "verdadero" && outcome != "falso") return "no outcome";
  std::string problem = check_substitution(with_names, with_values, names);
  if (!problem.empty()) return problem;
  // The comparison splits the values into two sides.
  const auto tokens = tokenize(with_values);
  if (!tokens) return "not arithmetic";
  for (std::size_t i = 0; i < tokens->size(); ++i) {
    const std::string_view op = (*tokens)[i].text;
    if (op != "<" && op != "<=" && op != ">" && op != ">=" && op != "==" && op != "!=") continue;
    const std::size_t at = with_values.find(std::string(" ") + std::string(op) + " ");
    if (at == std::string_view::npos) return "no comparison";
    const auto left = evaluate_arithmetic(with_values.substr(0, at), true);
    const auto right = evaluate_arithmetic(with_values.substr(at + op.size() + 2), true);
    if (!left || !right) return "a side is not arithmetic";
    bool holds = op == "!=";
    if (left->kind == Kind::anything || right->kind == Kind::anything) return {};
    if (left->kind == Kind::nan || right->kind == Kind::nan) return (outcome == "verdadero") == holds ? "" : "wrong outcome";
    // Infinities order beyond every interval.
    const auto rank = [](const Evaluation& e) { return e.kind == Kind::minus_infinity ? -1 : e.kind == Kind::plus_infinity ? 1 : 0; };
    int order = rank(*left) - rank(*right);
    if (order == 0 && left->kind == Kind::interval) {
      if (right->high < left->low) {
        order = 1;
      } else if (left->high < right->low) {
        order = -1;
      } else if (!(left->low == left->high && right->low == right->high && left->low == right->low)) {
        return {};  // the texts do not decide it
      }
    }
    holds = op == "<" ? order < 0 : op == "<=" ? order <= 0 : op == ">" ? order > 0 : op == ">=" ? order >= 0
          : op == "==" ? order == 0 : order != 0;
    return (outcome == "verdadero") == holds ? "" : "the values do not give " + std::string(outcome);
  }
  return "no comparison";
}

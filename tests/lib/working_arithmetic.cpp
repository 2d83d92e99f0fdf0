// Tokens, parsing and interval arithmetic on exact rationals.
#include "tests/lib/working_arithmetic.h"

#include <cmath>
#include <string>

namespace line_arithmetic {

using Kind = Evaluation::Kind;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

// The text must begin with a digit to have a length above zero. A point needs no digits after it:
// "5." has length 2.
std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_digit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
  }
  if (i < text.size() && text[i] == 'e') {
    // The exponent is scanned with its own index and joins the number once a digit is found. So
    // "1e-09" has length 5, while "2e" and "2e+" have length 1 and leave the rest for the next
    // token.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// The tokens are views into `text`, and so are the values in the tree built from them: `text` has
// to outlive both.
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
    // Digits are tested before word characters because is_word_char accepts digits too. "2x"
    // therefore splits into the number "2" and the word "x", while "RB1" stays one word.
    if (is_digit(c)) {
      type = Token::Type::number;
      length = number_length(text.substr(i));
    } else if (is_word_char(c)) {
      type = Token::Type::word;
      while (i + length < text.size() && is_word_char(text[i + length])) ++length;
    } else if ((c == '<' || c == '>' || c == '=' || c == '!') && i + 1 < text.size() && text[i + 1] == '=') {
      // A two-character comparison is taken whole here. A lone "=" or "!" falls through to the
      // next branch and, not being in its list, makes the whole text fail.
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

// The point is removed and its decimals are taken off the exponent, so no rounding happens on the
// way. For "2.5e+07" the digits become "25" and the exponent 7 - 1 = 6, which is 25000000.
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

// Each decimal that is not a small integer is the shortest text of a float
// (or of a double constant, closer still): the stored value lies within
// half a float's step of it, less than 2^-23 of its size.
const Rational& stored_slack() {
  static const Rational slack = Rational::from_integer(1) / Rational::from_integer(std::int64_t{1} << 23);
  return slack;
}

Evaluation special(Kind kind) {
  Evaluation e;
  e.kind = kind;
  return e;
}

Evaluation interval(Rational low, Rational high, bool negative_zero) {
  Evaluation e;
  e.kind = Kind::interval;
  e.low = std::move(low);
  e.high = std::move(high);
  // The flag survives only when both ends are zero. Callers can therefore pass the sign a zero
  // result would have without first testing whether the result is zero.
  e.negative_zero = negative_zero && e.low.is_zero() && e.high.is_zero();
  return e;
}

bool is_infinite(const Evaluation& e) { return e.kind == Kind::plus_infinity || e.kind == Kind::minus_infinity; }

// The slack is relative to the size of each end, so an end at zero stays there. Infinities, NaN
// and undecided values have no ends to move and come back as they are.
Evaluation widen(const Evaluation& e, const Rational& slack) {
  if (e.kind != Kind::interval) return e;
  const Rational low_size = e.low.sign() < 0 ? -e.low : e.low;
  const Rational high_size = e.high.sign() < 0 ? -e.high : e.high;
  return interval(e.low - low_size * slack, e.high + high_size * slack, e.negative_zero);
}

// An undecided value matches everything. Otherwise the kinds must agree, so NaN matches NaN, and
// an infinity matches the one of its own sign. Two intervals that merely touch at an end overlap.
bool overlap(const Evaluation& a, const Evaluation& b) {
  if (a.kind == Kind::anything || b.kind == Kind::anything) return true;
  if (a.kind != Kind::interval || b.kind != Kind::interval) return a.kind == b.kind;
  return a.low <= b.high && b.low <= a.high;
}

namespace {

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
      // An interval such as [0, 3] lands here too: it touches zero, so its sign is not the same
      // throughout.
      return 2;
    default: return 2;
  }
}

bool negative_bit(const Evaluation& e) { return is_point_zero(e) ? e.negative_zero : sign_of(e) < 0; }

Evaluation infinity(bool negative) { return special(negative ? Kind::minus_infinity : Kind::plus_infinity); }

Evaluation negate(const Evaluation& a) {
  switch (a.kind) {
    // Negation reverses order, so the ends change places: [1, 2] becomes [-2, -1]. The flipped
    // flag matters just for an exact zero, which is how "-0" gets its sign.
    case Kind::interval: return interval(-a.high, -a.low, !a.negative_zero);
    case Kind::plus_infinity: return special(Kind::minus_infinity);
    case Kind::minus_infinity: return special(Kind::plus_infinity);
    default: return a;
  }
}

Evaluation add(const Evaluation& a, const Evaluation& b) {
  if (a.kind == Kind::nan || b.kind == Kind::nan) return special(Kind::nan);
  // This comes before the tests for infinity: an undecided term could be the opposite infinity,
  // which would make the sum NaN rather than infinite.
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
    // Infinity times exactly zero is NaN. When a sign is unknown the result could be either
    // infinity or NaN, so it is left undecided. An operand of kind `anything` has sign 2 and is
    // covered here as well.
    if (sa == 0 || sb == 0) return special(Kind::nan);
    if (sa == 2 || sb == 2) return special(Kind::anything);
    return infinity(sa * sb < 0);
  }
  if (a.kind == Kind::anything || b.kind == Kind::anything) return special(Kind::anything);
  // The extremes of a product lie at the ends of its factors, but which ends depends on the signs,
  // so all four are tried. [-2, 3] times [4, 5] gives -8, -10, 12 and 15, hence [-10, 15].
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
  // Exact zero has to be handled before the reciprocals below. The sign of the zero counts: 1 / 0
  // is plus infinity, 1 / (-0) minus infinity.
  if (sb == 0) {  // by exactly zero
    if (sa == 0) return special(Kind::nan);
    if (sa == 2) return special(Kind::anything);
    return infinity((sa < 0) != b.negative_zero);
  }
  if (is_infinite(b)) {
    if (is_infinite(a)) return special(Kind::nan);
    if (a.kind == Kind::anything) return a;
    // A finite value over an infinity is exactly zero, and its sign follows from the signs of both
    // operands.
    return interval(Rational(), Rational(), negative_bit(a) != (sb < 0));
  }
  // A divisor interval that touches or crosses zero has no bounded reciprocal. Past this line `b`
  // has one definite sign and neither end is zero.
  if (sb == 2) return special(Kind::anything);
  if (is_infinite(a)) return infinity((sa < 0) != (sb < 0));
  if (a.kind == Kind::anything) return a;
  const Rational one = Rational::from_integer(1);
  // The reciprocal reverses the ends: [2, 4] becomes [1/4, 1/2].
  return multiply(a, interval(one / b.high, one / b.low));
}

// Rational bounds of sqrt(x), x >= 0, from the double square root moved
// out until the square of the bound passes x.
std::optional<Rational> root_bound(const Rational& x, bool upper) {
  if (x.is_zero()) return Rational();
  const double root = std::sqrt(x.approximate());
  // A value outside the range of a double has no usable root. Zero still serves as a lower bound,
  // but there is no upper one, and square_root then leaves the result undecided.
  if (!std::isfinite(root) || root == 0) return upper ? std::nullopt : std::optional<Rational>(Rational());
  // The shift runs through 2^-40, 2^-32, 2^-24, 2^-16 and 2^-8, and the first bound that passes
  // the exact comparison is returned. The double root is just a first guess; the rational square
  // decides.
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
  // The order matters: an interval wholly below zero gives NaN, while one partly below zero may
  // give NaN or a number and is undecided.
  if (a.high.sign() < 0) return special(Kind::nan);
  if (a.low.sign() < 0) return special(Kind::anything);
  // Returning the operand itself keeps the sign of a negative zero.
  if (is_point_zero(a)) return a;
  const auto low = root_bound(a.low, false);
  const auto high = root_bound(a.high, true);
  if (!low || !high) return special(Kind::anything);
  return interval(*low, *high);
}

// Recursive descent, with one method for each level of precedence: sum calls product, product
// calls unary, unary calls atom, and parentheses lead back to sum. Each method leaves `next_`
// after what it has read. A null pointer means failure and is passed up to whole().
class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}
  // The whole token list as one expression.
  std::unique_ptr<Expression> whole() {
    auto e = sum();
    // Tokens left over are a failure, so "2 3" does not parse as 2.
    return e && next_ == tokens_.size() ? std::move(e) : nullptr;
  }

 private:
  bool at(std::string_view text) const { return next_ < tokens_.size() && tokens_[next_].text == text; }
  std::unique_ptr<Expression> binary(char op, std::unique_ptr<Expression> left, std::unique_ptr<Expression> right) {
    // With a missing operand, as in "2 +", the result is null, which also ends the loop in the
    // caller.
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
      // The tree so far becomes the left operand, so "2 - 3 - 4" is (2 - 3) - 4.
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
      // The operand is another unary, not a product, so "-2 * 3" is (-2) * 3 and repeated minus
      // signs are accepted.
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
      // The parentheses are required here: "sqrt 2" fails.
      auto operand = parenthesised();
      if (!operand) return nullptr;
      auto e = std::make_unique<Expression>();
      e->op = 'r';
      e->left = std::move(operand);
      return e;
    }
    // Names stop the parse here, since they have no value in this grammar.
    if (t.type != Token::Type::number && t.text != "Inf" && t.text != "NaN") return nullptr;
    ++next_;
    auto e = std::make_unique<Expression>();
    e->value = t.text;
    return e;
  }

  const std::vector<Token>& tokens_;
  std::size_t next_ = 0;
};

bool is_small_integer(std::string_view text) {
  // The length is tested before stol runs, which keeps the number in range: 2^24 is 16777216,
  // eight digits. Text with a point or an exponent, such as "1e3", does not count as a small
  // integer.
  return text.find_first_not_of("0123456789") == std::string_view::npos && text.size() <= 8 &&
         std::stol(std::string(text)) < (1L << 24);
}

Evaluation value(std::string_view text, bool face_value) {
  if (text == "Inf") return special(Kind::plus_infinity);
  if (text == "NaN") return special(Kind::nan);
  const Rational v = decimal(text);
  if (face_value || is_small_integer(text)) return interval(v, v);
  // A number token carries no sign, so `v` is not negative and the first end is the lower one.
  return interval(v - v * stored_slack(), v + v * stored_slack());
}

}  // namespace

Evaluation evaluate(const Expression& e, bool face_value) {
  switch (e.op) {
    // Values and the one-operand operations return before `right` is read, because it is null for
    // them.
    case 0: return value(e.value, face_value);
    case 'n': return negate(evaluate(*e.left, face_value));
    case 'r': return square_root(evaluate(*e.left, face_value));
    default: break;
  }
  const Evaluation a = evaluate(*e.left, face_value);
  const Evaluation b = evaluate(*e.right, face_value);
  switch (e.op) {
    case '+': return add(a, b);
    // Subtracting through negate gives the infinities and signed zeros their right results with no
    // further cases: Inf - Inf adds opposite infinities and is NaN, and 0 - 0 is +0.
    case '-': return add(a, negate(b));
    case '*': return multiply(a, b);
    default: return divide(a, b);
  }
}

std::unique_ptr<Expression> parse(std::string_view text) {
  const auto tokens = tokenize(text);
  if (!tokens) return nullptr;
  // The parser refers to the local tokens, which last until this call returns. The tree keeps
  // views of `text`, not of the tokens.
  return Parser(*tokens).whole();
}

}  // namespace line_arithmetic

std::optional<Evaluation> evaluate_arithmetic(std::string_view text, bool face_value) {
  const auto e = line_arithmetic::parse(text);
  if (!e) return std::nullopt;
  return line_arithmetic::evaluate(*e, face_value);
}

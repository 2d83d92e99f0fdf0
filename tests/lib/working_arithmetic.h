// The arithmetic of a working's lines, read back for the tests: tokens,
// a parser with the usual precedence (unary minus first, then * and /, then
// + and -, each left to right), and evaluation on intervals of exact
// rationals, with infinities, NaN and signed zeros as IEEE arithmetic has
// them.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "tests/lib/big_rational.h"

// What a line of arithmetic may stand for.
struct Evaluation {
  enum class Kind { interval, plus_infinity, minus_infinity, nan, anything } kind = Kind::anything;
  Rational low, high;  // an interval's ends
  bool negative_zero = false;  // an interval that is exactly -0
};

// The arithmetic of a working's line (numbers, Inf, NaN, + - * /, unary
// minus, sqrt, parentheses); each decimal at its face value, or within the
// bounds of the stored value it stands for. Nothing when it does not parse.
std::optional<Evaluation> evaluate_arithmetic(std::string_view text, bool face_value);

namespace line_arithmetic {

struct Token {
  enum class Type { number, word, symbol } type;
  std::string_view text;
};
// Blanks separate tokens and are not kept; nothing for a character that
// begins no token.
std::optional<std::vector<Token>> tokenize(std::string_view text);
// A name: a word that is not Inf, NaN or sqrt.
bool is_name(const Token& t);
// The length of the number at the start of `text`: I[.F][e[+-]X].
std::size_t number_length(std::string_view text);
// A decimal, I.F or I.FeX, exactly.
Rational decimal(std::string_view text);

// A parsed line: an operation and its operands, or a value.
struct Expression {
  char op = 0;  // + - * / ; 'n' negation, 'r' sqrt; 0 for a value
  std::string_view value;  // a number, Inf or NaN
  std::unique_ptr<Expression> left, right;
};
std::unique_ptr<Expression> parse(std::string_view text);
Evaluation evaluate(const Expression& e, bool face_value);

// Half a float's step of a stored value, as a fraction of it, and less:
// 2^-23.
const Rational& stored_slack();
Evaluation interval(Rational low, Rational high, bool negative_zero = false);
Evaluation special(Evaluation::Kind kind);
bool is_infinite(const Evaluation& e);
// Each end moved out by `slack` of its size.
Evaluation widen(const Evaluation& e, const Rational& slack);
// Whether two evaluations may be the same value.
bool overlap(const Evaluation& a, const Evaluation& b);

}  // namespace line_arithmetic

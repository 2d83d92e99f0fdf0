// A working read back: its lines split at their aligned `=` signs, the
// line of values checked name by name against the definition, the lines of
// values evaluated, and the last line read as the screen prints a figure.
#include "tests/lib/working_check.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "tests/lib/working_arithmetic.h"

namespace {

using namespace line_arithmetic;
using Kind = Evaluation::Kind;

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
  if (digits.empty() || number_length(digits) != digits.size()) return std::nullopt;
  // A tiny figure is written as its shortest decimal, which may take an
  // exponent: half a unit of its last digit either way, as for the rest.
  const std::size_t e = digits.find('e');
  const std::string_view mantissa = digits.substr(0, e);
  const int exponent = e == std::string_view::npos ? 0 : std::stoi(std::string(digits.substr(e + 1)));
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const Rational v = negative ? -decimal(digits) : decimal(digits);
  const Rational half = Rational::from_decimal("5", exponent - decimals - 1);
  return interval(v - half, v + half);
}

// What a unit's SI prefix multiplies a value in the unit without it by, as
// the screens scale a figure into its further units (mA of A, KHz of Hz):
// a power of ten, 10^0 where the unit has no such prefix.
int prefix_exponent(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return 0;
  const std::string_view unit = text.substr(blank + 1);
  if (unit.size() < 2) return 0;
  for (const std::string_view base : {"A", "V", "W", "s", "Hz"}) {
    if (unit.substr(1) != base) continue;
    if (unit[0] == 'm') return 3;
    if (unit[0] == 'u') return 6;
    if (unit[0] == 'K') return -3;
    if (unit[0] == 'M') return -6;
  }
  return 0;
}

// The stored figure's value and the screen's: a finite figure too large for
// single precision is stored as an infinity. The screen may print it in a
// prefixed unit, scaled by its power of ten.
bool prints_as(const Evaluation& computed, const Evaluation& screen, int exponent) {
  const Evaluation stored = widen(computed, stored_slack());
  if (is_infinite(screen) && stored.kind == Kind::interval) {
    const Rational largest = Rational::from_double(FLT_MAX);
    return screen.kind == Kind::plus_infinity ? largest <= stored.high : stored.low <= -largest;
  }
  if (exponent != 0 && screen.kind == Kind::interval) {
    const Rational scale = Rational::from_decimal("1", exponent < 0 ? -exponent : exponent);
    Evaluation unscaled = screen;
    unscaled.low = exponent > 0 ? screen.low / scale : screen.low * scale;
    unscaled.high = exponent > 0 ? screen.high / scale : screen.high * scale;
    if (overlap(stored, unscaled)) return true;
  }
  return overlap(stored, screen);
}

// A step that scales the stored value of the line before: one operand of
// its top product or quotient (the dividend of a quotient) is that value.
bool scales(const Expression& step, const Evaluation& before) {
  if (step.op != '*' && step.op != '/') return false;
  const Evaluation stored = widen(before, stored_slack());
  const auto is_before = [&stored](const Expression& e) {
    const bool value = e.op == 0 || (e.op == 'n' && e.left->op == 0);
    return value && overlap(evaluate(e, false), stored);
  };
  return is_before(*step.left) || (step.op == '*' && is_before(*step.right));
}

// The lines of a working, the text after each "= ", checking that the
// `=` signs stand in one column; a line that begins under the text after
// them continues the line before.
std::optional<std::vector<std::string>> right_sides(std::string_view working, std::string& problem) {
  std::vector<std::string> sides;
  std::size_t column = std::string_view::npos;
  while (!working.empty()) {
    const std::size_t end = working.find('\n');
    if (end == std::string_view::npos) {
      problem = "a line does not end in a newline";
      return std::nullopt;
    }
    const std::string_view line = working.substr(0, end);
    working.remove_prefix(end + 1);
    if (column != std::string_view::npos && line.find_first_not_of(' ') == column + 3) {
      sides.back().append(" ").append(line.substr(column + 3));
      continue;
    }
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
    sides.emplace_back(line.substr(equals + 3));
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

// A comparison as the orders it accepts: bit 0 less, bit 1 equal, bit 2
// greater; 0 for what is no comparison.
int order_of(std::string_view op) {
  if (op == "<") return 1;
  if (op == "<=") return 3;
  if (op == "==") return 2;
  if (op == ">=") return 6;
  if (op == ">") return 4;
  if (op == "!=") return 5;
  return 0;
}

// Whether the comparison holds; nothing where the values do not decide it.
std::optional<bool> compare(const Evaluation& left, const Evaluation& right, int accepted) {
  if (left.kind == Kind::anything || right.kind == Kind::anything) return std::nullopt;
  if (left.kind == Kind::nan || right.kind == Kind::nan) return accepted == 5;  // only != holds
  // Infinities order beyond every interval.
  const auto rank = [](const Evaluation& e) { return e.kind == Kind::minus_infinity ? -1 : e.kind == Kind::plus_infinity ? 1 : 0; };
  int order = rank(left) - rank(right);
  if (order == 0 && left.kind == Kind::interval) {
    if (right.high < left.low) {
      order = 1;
    } else if (left.high < right.low) {
      order = -1;
    } else if (!(left.low == left.high && right.low == right.high && left.low == right.low)) {
      return std::nullopt;
    }
  }
  const int bit = order < 0 ? 1 : order == 0 ? 2 : 4;
  return (accepted & bit) != 0;
}

}  // namespace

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
  if (!prints_as(result, *screen, prefix_exponent(sides->back()))) return "the values do not give " + std::string(sides->back());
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
  // The comparison splits the values into two sides, each read at face value.
  const auto tokens = tokenize(with_values);
  const auto op = std::find_if(tokens->begin(), tokens->end(), [](const Token& t) { return order_of(t.text) != 0; });
  if (op == tokens->end()) return "no comparison";
  std::string spaced = " ";
  spaced += op->text;
  spaced += ' ';
  const std::size_t at = with_values.find(spaced);
  const auto left = evaluate_arithmetic(with_values.substr(0, at), true);
  const auto right = evaluate_arithmetic(with_values.substr(at + spaced.size()), true);
  if (!left || !right) return "a side is not arithmetic";
  const std::optional<bool> holds = compare(*left, *right, order_of(op->text));
  if (!holds || *holds == (outcome == "verdadero")) return {};
  return "the values do not give " + std::string(outcome);
}

// The pieces of a number as scanf's "%f" reads it, shared by the plain and
// the prefixed readers (an internal header of the number readers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace number_shape {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_sign(char c) { return c == '+' || c == '-'; }
inline bool is_separator(char c) { return c == '.' || c == ','; }
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

inline std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - from;
}

// Where the pieces of a number lie within the scanned text.
struct NumberShape {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  bool exponent_negative = false;
  std::string_view exponent_digits;
  std::size_t length = 0;
};

// Inlined in both scanners: it reads every typed value, and a call per value
// costs the plain reader a few percent of its time.
[[gnu::always_inline]] inline NumberShape shape_of(std::string_view text) {
  NumberShape shape;
  std::size_t i = 0;
  if (i < text.size() && is_sign(text[i])) shape.negative = text[i++] == '-';
  shape.integer_digits = text.substr(i, count_digits(text, i));
  i += shape.integer_digits.size();
  if (i < text.size() && is_separator(text[i])) {
    const std::size_t fraction = count_digits(text, i + 1);
    if (!shape.integer_digits.empty() || fraction > 0) {
      shape.fraction_digits = text.substr(i + 1, fraction);
      i += 1 + fraction;
    }
  }
  if (shape.integer_digits.empty() && shape.fraction_digits.empty()) return shape;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < text.size() && is_sign(text[j])) exponent_negative = text[j++] == '-';
    const std::size_t digits = count_digits(text, j);
    if (digits > 0) {  // "1e" and "1e+" leave the "e" for the next read
      shape.exponent_negative = exponent_negative;
      shape.exponent_digits = text.substr(j, digits);
      i = j + digits;
    }
  }
  shape.length = i;
  return shape;
}

// An exponent far beyond any float is as good as one at this bound, and
// keeps the arithmetic below from overflowing.
constexpr std::int64_t kExponentBound = 100'000'000;

inline std::int64_t exponent_value(const NumberShape& shape) {
  std::int64_t value = 0;
  for (char c : shape.exponent_digits) {
    value = value * 10 + (c - '0');
    if (value > kExponentBound) value = kExponentBound;
  }
  return shape.exponent_negative ? -value : value;
}

}  // namespace number_shape

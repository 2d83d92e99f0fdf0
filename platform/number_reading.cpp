// Reads numbers as typed by the student: a decimal point or a comma, an
// optional exponent, the longest complete number on the line.
#include "platform/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/console.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_separator(char c) { return c == '.' || c == ','; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::size_t count_digits(std::string_view text, std::size_t from) {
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

std::int64_t exponent_value(const NumberShape& shape) {
  std::int64_t value = 0;
  for (char c : shape.exponent_digits) {
    value = value * 10 + (c - '0');
    if (value > kExponentBound) value = kExponentBound;
  }
  return shape.exponent_negative ? -value : value;
}

// Decimal order of magnitude of I.F x 10^exponent, or nothing when all its
// digits are 0.
bool decimal_order(std::string_view integer_digits, std::string_view fraction_digits, std::int64_t exponent,
                   std::int64_t& order) {
  const std::size_t first = integer_digits.find_first_not_of('0');
  if (first != std::string_view::npos) {
    order = static_cast<std::int64_t>(integer_digits.size() - first);
  } else {
    const std::size_t fraction_first = fraction_digits.find_first_not_of('0');
    if (fraction_first == std::string_view::npos) return false;
    order = -static_cast<std::int64_t>(fraction_first);
  }
  order += exponent;
  return true;
}

float convert(const NumberShape& shape) {
  return decimal_to_float(shape.negative, shape.integer_digits, shape.fraction_digits, exponent_value(shape));
}

// Skips blanks and empty lines, taking lines as needed; the current line then
// has a character that is not blank.
void skip_blanks(Console& console) {
  for (;;) {
    const std::string_view rest = console.line_rest();
    std::size_t i = 0;
    while (i < rest.size() && is_blank(rest[i])) ++i;
    console.consume(i);
    if (i < rest.size()) return;
    console.take_line();
  }
}

}  // namespace

// The number rewritten as "[-]I.FeX" for from_chars, which reads neither a
// comma nor a leading "+". A number as typed fits a small buffer on the
// stack; only a very long run of digits needs the heap.
float decimal_to_float(bool negative, std::string_view integer_digits, std::string_view fraction_digits,
                       std::int64_t exponent) {
  exponent = std::clamp(exponent, -kExponentBound, kExponentBound);
  char small[128];
  std::string large;
  // Sign, "0.", "e" and an exponent of at most ten characters besides the digits.
  const std::size_t needed = integer_digits.size() + fraction_digits.size() + 16;
  char* text = small;
  if (needed > sizeof small) {
    large.resize(needed);
    text = large.data();
  }
  char* end = text;
  if (negative) *end++ = '-';
  const std::string_view integer = integer_digits.empty() ? std::string_view("0") : integer_digits;
  end = std::copy(integer.begin(), integer.end(), end);
  *end++ = '.';
  end = std::copy(fraction_digits.begin(), fraction_digits.end(), end);
  *end++ = 'e';
  end = std::to_chars(end, text + needed, exponent).ptr;
  float value = 0;
  const auto result = std::from_chars(text, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone here; strtof's answer is wanted.
    std::int64_t order = 0;
    const bool overflow = decimal_order(integer_digits, fraction_digits, exponent, order) && order > 0;
    value = overflow ? std::numeric_limits<float>::infinity() : 0.0f;
    if (negative) value = -value;
  }
  return value;
}

ScannedFloat scan_float(std::string_view text) {
  const NumberShape shape = shape_of(text);
  if (shape.length == 0) return {0, 0.0f};
  return {shape.length, convert(shape)};
}

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// An SI prefix at the start of a text: its power of ten, its length in
// bytes, and whether it is a single letter (after which decimals may follow).
struct Prefix {
  int exponent = 0;
  std::size_t length = 0;
  bool one_letter = false;
};

bool find_prefix(std::string_view text, Prefix& prefix) {
  if (text.size() >= 3 && ascii_lower(text[0]) == 'm' && ascii_lower(text[1]) == 'e' && ascii_lower(text[2]) == 'g') {
    prefix = {6, 3, false};
    return true;
  }
  struct Letter {
    std::string_view text;
    int exponent;
  };
  // Micro three ways: u, the micro sign U+00B5 and the Greek mu U+03BC, the
  // last two as the UTF-8 bytes a terminal sends.
  static constexpr Letter kLetters[] = {
      {"p", -12}, {"n", -9}, {"u", -6}, {"\xc2\xb5", -6}, {"\xce\xbc", -6}, {"m", -3},
      {"R", 0},   {"k", 3},  {"K", 3},  {"M", 6},          {"G", 9},
  };
  for (const Letter& letter : kLetters) {
    if (text.starts_with(letter.text)) {
      prefix = {letter.exponent, letter.text.size(), true};
      return true;
    }
  }
  return false;
}

}  // namespace

ScannedFloat scan_prefixed_float(std::string_view text) {
  const NumberShape shape = shape_of(text);
  if (shape.length == 0) return {0, 0.0f};
  // No separator and no exponent: the number ends where its integer digits do.
  const bool integer_only = shape.integer_digits.data() + shape.integer_digits.size() == text.data() + shape.length;
  std::string_view fraction_digits = shape.fraction_digits;
  std::int64_t exponent = exponent_value(shape);
  std::size_t i = shape.length;
  Prefix prefix;
  if (find_prefix(text.substr(i), prefix)) {
    i += prefix.length;
    exponent += prefix.exponent;
    if (prefix.one_letter && integer_only) {
      fraction_digits = text.substr(i, count_digits(text, i));
      i += fraction_digits.size();
    }
  }
  while (i < text.size() && is_ascii_letter(text[i])) ++i;
  return {i, decimal_to_float(shape.negative, shape.integer_digits, fraction_digits, exponent)};
}

ScannedInt scan_int(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && is_sign(text[i])) negative = text[i++] == '-';
  const std::size_t digits = count_digits(text, i);
  if (digits == 0) return {0, 0};
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
  std::int64_t magnitude = 0;
  for (char c : text.substr(i, digits)) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  return {i + digits, static_cast<int>(value)};
}

namespace {
// scanf's conversion on the console: skip blanks, scan, consume or discard.
template <class Target, class Scanned>
bool read_number(Console& console, Target& target, Scanned (*scan)(std::string_view)) {
  skip_blanks(console);
  const Scanned scanned = scan(console.line_rest());
  if (scanned.length == 0) {
    console.discard_line();
    return false;
  }
  console.consume(scanned.length);
  target = scanned.value;
  return true;
}
}  // namespace

bool read_float(Console& console, float& target) { return read_number(console, target, scan_float); }

bool read_int(Console& console, int& target) { return read_number(console, target, scan_int); }

bool read_value(Console& console, float& target) {
  if (console.value_syntax() == ValueSyntax::Prefixed) return read_number(console, target, scan_prefixed_float);
  return read_float(console, target);
}

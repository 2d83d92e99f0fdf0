// Values as written on a schematic: a number or a code that begins with its
// prefix, an SI prefix, and a unit, each part written together or with one
// space before the prefix or the unit.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/number_reading.h"
#include "platform/number_shape.h"

namespace {

using namespace number_shape;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (ascii_lower(text[i]) != word[i]) return false;
  }
  return true;
}

bool ends_a_word(std::string_view text, std::size_t i) { return i == text.size() || is_blank(text[i]); }

// An SI prefix at the start of a text: its power of ten, its length in
// bytes, and whether it is a single letter (after which decimals may follow).
struct Prefix {
  int exponent = 0;
  std::size_t length = 0;
  bool one_letter = false;
};

// "meg" in any case, tried first, before milli and mega; then one letter,
// where N, U and P are n, u and p, as parts are often marked, and r is R.
// There is no peta: P is pico. Micro three ways: u (or U), the micro sign
// U+00B5 and the Greek mu U+03BC, the last two as the UTF-8 bytes a
// terminal sends.
bool find_prefix(std::string_view text, Prefix& prefix) {
  if (starts_with_ignoring_case(text, "meg")) {
    prefix = {6, 3, false};
    return true;
  }
  struct Letter {
    std::string_view text;
    int exponent;
  };
  static constexpr Letter kLetters[] = {
      {"p", -12}, {"P", -12}, {"n", -9}, {"N", -9}, {"u", -6}, {"U", -6}, {"\xc2\xb5", -6}, {"\xce\xbc", -6},
      {"m", -3},  {"R", 0},   {"r", 0},  {"k", 3},  {"K", 3},  {"M", 6},  {"G", 9},
  };
  for (const Letter& letter : kLetters) {
    if (text.starts_with(letter.text)) {
      prefix = {letter.exponent, letter.text.size(), true};
      return true;
    }
  }
  return false;
}

// Units that are not ASCII letters: the ohm sign both ways (Greek omega
// U+03A9 and U+2126) and the degree sign U+00B0.
constexpr std::string_view kSigns[] = {"\xce\xa9", "\xe2\x84\xa6", "\xc2\xb0"};

// A unit written right after the number or its prefix, whose value it does
// not change: a sign of kSigns, then any ASCII letters ("Ω", "°C"), or
// ASCII letters alone ("F", "ohm", "mA"'s "A"). Its length, 0 for none.
std::size_t attached_unit(std::string_view text) {
  std::size_t i = 0;
  for (std::string_view sign : kSigns) {
    if (text.starts_with(sign)) {
      i = sign.size();
      break;
    }
  }
  while (i < text.size() && is_ascii_letter(text[i])) ++i;
  return i;
}

// A unit of its own, as one is written after a space: one of these,
// ending the word. Its length, 0 for none.
std::size_t named_unit(std::string_view text) {
  std::size_t length = 0;
  if (starts_with_ignoring_case(text, "ohms")) {
    length = 4;
  } else if (starts_with_ignoring_case(text, "ohm")) {
    length = 3;
  } else {
    static constexpr std::string_view kUnits[] = {
        "\xce\xa9", "\xe2\x84\xa6", "\xc2\xb0\x43", "\xc2\xb0", "Hz", "V", "A", "W", "F", "s",
    };
    for (std::string_view unit : kUnits) {
      if (text.starts_with(unit)) {
        length = unit.size();
        break;
      }
    }
  }
  return ends_a_word(text, length) ? length : 0;
}

// The decimal a prefixed value stands for: [-]I.F x 10^exponent, the
// length of its text, and the unit passed over in it; length 0 when the text
// does not start with one.
struct PrefixedDecimal {
  std::size_t length = 0;
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  std::int64_t exponent = 0;
  std::string_view unit;
};

// The unit after position i, attached or after one space as a unit of its
// own ("4k7 ohm"): it is d's unit, and d's text ends after it (at i when
// there is none).
void read_unit(std::string_view text, std::size_t i, PrefixedDecimal& d) {
  d.length = i;
  const std::size_t attached = attached_unit(text.substr(i));
  if (attached > 0) {
    d.unit = text.substr(i, attached);
    d.length = i + attached;
  } else if (i < text.size() && text[i] == ' ') {
    const std::size_t apart = named_unit(text.substr(i + 1));
    if (apart > 0) {
      d.unit = text.substr(i + 1, apart);
      d.length = i + 1 + apart;
    }
  }
}

// A code that begins with its one-letter prefix, the digits after it its
// decimals: "R47" is 0.47, "k47" 470, "n47" 0.47n, "µ1" 0.1µ.
PrefixedDecimal read_leading_prefix(std::string_view text) {
  PrefixedDecimal d;
  std::size_t i = 0;
  if (i < text.size() && is_sign(text[i])) d.negative = text[i++] == '-';
  Prefix prefix;
  if (!find_prefix(text.substr(i), prefix) || !prefix.one_letter) return {};
  i += prefix.length;
  const std::size_t digits = count_digits(text, i);
  if (digits == 0) return {};  // a prefix alone is no value
  d.fraction_digits = text.substr(i, digits);
  d.exponent = prefix.exponent;
  read_unit(text, i + digits, d);
  return d;
}

// A prefix after one space ("10 k", "10 kΩ", "10 k ohm") only where it ends
// the word, with a unit of its own if any ("10 Kelvin" is 10, then a word
// that is no value); never before a digit ("10 k47" is 10, then the code
// k47). False when the space is not crossed.
bool read_spaced_prefix(std::string_view text, PrefixedDecimal& d) {
  const std::size_t i = d.length;
  Prefix prefix;
  if (i >= text.size() || text[i] != ' ' || !find_prefix(text.substr(i + 1), prefix)) return false;
  const std::size_t after = i + 1 + prefix.length;
  if (after < text.size() && is_digit(text[after])) return false;
  std::size_t unit_start = after;
  std::size_t end = after + named_unit(text.substr(after));
  if (end == after && after < text.size() && text[after] == ' ') {
    const std::size_t apart = named_unit(text.substr(after + 1));
    if (apart > 0) {
      unit_start = after + 1;
      end = unit_start + apart;
    }
  }
  if (!ends_a_word(text, end)) return false;
  d.exponent += prefix.exponent;
  d.unit = text.substr(unit_start, end - unit_start);
  d.length = end;
  return true;
}

// The number as scan_float reads it, then an attached prefix (digits after
// a one-letter prefix of a number without separator or exponent are its
// decimals: "4k7" is 4.7e3, "0R22" 0.22) or a spaced one, then a unit.
PrefixedDecimal read_prefixed(std::string_view text) {
  const NumberShape shape = shape_of(text);
  if (shape.length == 0) return read_leading_prefix(text);
  PrefixedDecimal d{shape.length, shape.negative, shape.integer_digits, shape.fraction_digits, exponent_value(shape), {}};
  // No separator and no exponent: the number ends where its integer digits do.
  const bool integer_only = shape.integer_digits.data() + shape.integer_digits.size() == text.data() + shape.length;
  Prefix prefix;
  if (find_prefix(text.substr(d.length), prefix)) {
    d.length += prefix.length;
    d.exponent += prefix.exponent;
    if (prefix.one_letter && integer_only) {
      d.fraction_digits = text.substr(d.length, count_digits(text, d.length));
      d.length += d.fraction_digits.size();
    }
  } else if (read_spaced_prefix(text, d)) {
    return d;
  }
  read_unit(text, d.length, d);
  return d;
}

// The digits of I then F without the zeros at either end, and the power of
// ten of the last one: value = digits x 10^exponent.
struct Digits {
  std::string digits;
  std::int64_t exponent = 0;
};

Digits significant(const PrefixedDecimal& d) {
  Digits s{std::string(d.integer_digits) + std::string(d.fraction_digits),
           d.exponent - static_cast<std::int64_t>(d.fraction_digits.size())};
  const std::size_t last = s.digits.find_last_not_of('0');
  if (last == std::string::npos) return {"", 0};
  s.exponent += static_cast<std::int64_t>(s.digits.size() - 1 - last);
  s.digits.erase(last + 1);
  s.digits.erase(0, s.digits.find_first_not_of('0'));
  return s;
}

// Fixed-point where that takes at most this many characters; beyond, an
// exponent as the reader takes it ("1e-15", "4.7e21").
constexpr std::int64_t kLongestFixed = 20;

std::string decimal_text(const PrefixedDecimal& d) {
  const Digits s = significant(d);
  if (s.digits.empty()) return "0";
  std::string text = d.negative ? "-" : "";
  const auto count = static_cast<std::int64_t>(s.digits.size());
  const std::int64_t integer_places = count + s.exponent;  // digits before the point
  const std::string_view digits = s.digits;
  if (s.exponent >= 0 && integer_places <= kLongestFixed) {
    text.append(digits).append(static_cast<std::size_t>(s.exponent), '0');
  } else if (integer_places > 0 && s.exponent < 0) {
    const auto split = static_cast<std::size_t>(integer_places);
    text.append(digits.substr(0, split)).append(1, '.').append(digits.substr(split));
  } else if (integer_places <= 0 && count - integer_places + 2 <= kLongestFixed) {
    text.append("0.").append(static_cast<std::size_t>(-integer_places), '0').append(digits);
  } else {
    text.append(digits.substr(0, 1));
    if (count > 1) text.append(1, '.').append(digits.substr(1));
    text.append(1, 'e').append(std::to_string(integer_places - 1));
  }
  return text;
}

}  // namespace

ScannedFloat scan_prefixed_float(std::string_view text) { return scan_prefixed_quantity(text).number; }

ScannedQuantity scan_prefixed_quantity(std::string_view text) {
  const PrefixedDecimal d = read_prefixed(text);
  if (d.length == 0) return {{0, 0.0f}, {}};
  return {{d.length, decimal_to_float(d.negative, d.integer_digits, d.fraction_digits, d.exponent)}, d.unit};
}

std::string prefixed_decimal_text(std::string_view text) {
  const PrefixedDecimal d = read_prefixed(text);
  return d.length == 0 ? std::string() : decimal_text(d);
}

std::string_view scan_prefixed_unit(std::string_view text) { return read_prefixed(text).unit; }

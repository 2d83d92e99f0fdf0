// What a prompt's read cannot take whole, and why.
#include "platform/entry_check.h"

#include <algorithm>
#include <cmath>

#include "platform/number_reading.h"
#include "platform/number_shape.h"
#include "platform/unit_spellings.h"

namespace {

using number_shape::count_digits;
using number_shape::is_blank;
using number_shape::is_sign;

// Checks whether the number scanned at the start of a typed entry covers it whole, and otherwise
// records what to quote and why. Answers and values take separate paths from entry_fault, but both
// compare a scanned length with the end of the word. Values are scanned under both syntaxes,
// because even a plain read must know whether -p would take more.
bool ends_a_word(std::string_view text, std::size_t i) { return i == text.size() || is_blank(text[i]); }

std::size_t word_end(std::string_view text, std::size_t from) {
  while (from < text.size() && !is_blank(text[from])) ++from;
  return from;
}

// The quote runs on from `read` to the next blank, so blanks already read stay in it: 4 keeps "10
// k" whole, 0 gives the first word.
EntryNotTaken not_taken(std::string_view line, std::string_view rest, std::size_t read, EntryFault fault,
                        bool answer) {
  return EntryNotTaken{line, rest.substr(0, word_end(rest, read)), fault, {}, answer};
}

// "4.700", "-100.000": one to three digits, the first not 0, a point and
// three digits, which a Spanish writer reads as thousands.
bool may_group_thousands(std::string_view number) {
  std::size_t i = number.empty() || !is_sign(number[0]) ? 0 : 1;
  const std::size_t integer = count_digits(number, i);
  if (integer == 0 || integer > 3 || number[i] == '0') return false;
  i += integer;
  // The final length test rejects an exponent, as in "4.700e3".
  return i < number.size() && number[i] == '.' && count_digits(number, i + 1) == 3 && i + 4 == number.size();
}

std::optional<EntryNotTaken> answer_fault(std::string_view line, std::string_view rest) {
  const ScannedInt answer = scan_int(rest);
  if (answer.length > 0 && ends_a_word(rest, answer.length)) return std::nullopt;
  const ScannedFloat value = scan_float(rest);
  // "1.5" stops scan_int at the point but is a whole float, so NotAnInteger; "1k" is neither.
  const bool a_number = value.length > 0 && ends_a_word(rest, value.length);
  return not_taken(line, rest, 0, a_number ? EntryFault::NotAnInteger : EntryFault::NotANumber, true);
}

// A number written that is not 0 (a digit other than 0 before its
// exponent) stored as 0.
bool lost_to_zero(std::string_view number, float value) {
  if (value != 0.0f) return false;
  const std::size_t exponent = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, exponent);
  return std::any_of(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// A value read whole that single precision cannot hold.
std::optional<EntryFault> range_fault(std::string_view number, float value) {
  if (std::isinf(value)) return EntryFault::TooLarge;
  if (lost_to_zero(number, value)) return EntryFault::TooSmall;
  return std::nullopt;
}

// Under -p, the unit typed after the number, when the prompt's is another.
bool unit_misfits(std::string_view rest, std::optional<std::string_view> unit) {
  return unit && !unit_fits(scan_prefixed_unit(rest), *unit);
}

std::optional<EntryNotTaken> value_fault(std::string_view line, std::string_view rest, ValueSyntax syntax,
                                         std::optional<std::string_view> unit) {
  const ScannedFloat plain = scan_float(rest);
  const ScannedFloat prefixed = scan_prefixed_float(rest);
  const bool with_prefixes = syntax == ValueSyntax::Prefixed;
  const ScannedFloat& read = with_prefixes ? prefixed : plain;
  const bool whole = read.length > 0 && ends_a_word(rest, read.length) && (with_prefixes || prefixed.length <= plain.length);
  if (whole) {
    if (with_prefixes && unit_misfits(rest, unit)) {
      EntryNotTaken entry = not_taken(line, rest, read.length, EntryFault::WrongUnit, false);
      entry.unit = *unit;
      entry.typed_unit = scan_prefixed_unit(rest);
      return entry;
    }
    if (const std::optional<EntryFault> range = range_fault(rest.substr(0, read.length), read.value)) {
      return not_taken(line, rest, read.length, *range, false);
    }
    // Under -p a prefix makes the point a decimal one: "4.700k" is 4.7k.
    const bool no_prefix = !with_prefixes || prefixed.value == plain.value;
    if (no_prefix && may_group_thousands(rest.substr(0, plain.length))) {
      return not_taken(line, rest, read.length, EntryFault::AmbiguousPoint, false);
    }
    return std::nullopt;
  }
  EntryNotTaken entry = not_taken(line, rest, std::max(plain.length, prefixed.length), EntryFault::NotANumber, false);
  // -p is hinted where it would take the entry: "12abc" is a slip, not a unit.
  const bool prefixes_take_it = prefixed.length > 0 && ends_a_word(rest, prefixed.length) && !unit_misfits(rest, unit) &&
                                !range_fault(rest.substr(0, prefixed.length), prefixed.value);
  if (!with_prefixes && prefixes_take_it) entry.prefixed = prefixed_decimal_text(rest);
  return entry;
}

}  // namespace

std::optional<EntryNotTaken> entry_fault(std::string_view line, std::string_view rest, EntryKind kind,
                                         ValueSyntax syntax, std::optional<std::string_view> unit) {
  if (kind == EntryKind::Answer) return answer_fault(line, rest);
  return value_fault(line, rest, syntax, unit);
}

// Reads a cell's number by its sheet's marks: the digits and marks at its
// head are checked for the sheet's style, thousands points are taken out,
// and what is left goes to the dialogue's readers, which take the decimal
// point or comma, the exponent and, with -p, the prefix and the unit.
#include "platform/spreadsheet_numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/bit_cast.h"
#include "platform/blank_text.h"
#include "platform/number_reading.h"
#include "platform/unit_spellings.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_mark(char c) { return c == '.' || c == ','; }

// The digits and marks a number starts with, after its sign; the exponent,
// a prefix or a unit follow it.
struct Head {
  std::size_t start = 0;  // after the sign
  std::size_t end = 0;
  std::size_t points = 0;
  std::size_t commas = 0;
  std::size_t first_comma = 0;  // where the first comma is, when there is one
};

Head head_of(std::string_view text) {
  Head head;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) head.start = 1;
  head.end = head.start;
  head.first_comma = text.size();
  for (; head.end < text.size() && (is_digit(text[head.end]) || is_mark(text[head.end])); ++head.end) {
    if (text[head.end] == '.') ++head.points;
    if (text[head.end] == ',') {
      if (head.commas++ == 0) head.first_comma = head.end;
    }
  }
  return head;
}

// Digits grouped by `mark` as a spreadsheet groups thousands: one to three
// digits, not starting with a 0, then groups of exactly three.
bool is_grouped(std::string_view digits, char mark) {
  const std::size_t first = digits.find(mark);
  if (first == std::string_view::npos || first == 0 || first > 3 || digits[0] == '0') return false;
  for (std::size_t i = first; i < digits.size(); i += 4) {
    if (digits[i] != mark || i + 4 > digits.size()) return false;
    if (!std::all_of(digits.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     digits.begin() + static_cast<std::ptrdiff_t>(i + 4), is_digit)) {
      return false;
    }
  }
  return true;
}

// Short enough, and printable, to be quoted in a reason as it stands.
bool is_plain(std::string_view text) {
  constexpr std::size_t kLongestQuoted = 40;
  return text.size() <= kLongestQuoted && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// How a cell is read: plainly or with -p, and under -p the unit its input
// takes, when it has one to check.
struct CellSyntax {
  bool prefixes;
  std::optional<std::string_view> unit;
};

// How one reading in one style came out.
struct Reading {
  enum class Result { Number, Ambiguous, WrongUnit, Invalid };
  Result result = Result::Invalid;
  float value = 0;
  std::string reason;
};

Reading number(float value) { return {Reading::Result::Number, value, {}}; }
Reading invalid(std::string reason = {}) { return {Reading::Result::Invalid, 0, std::move(reason)}; }
// A number whose one mark may group thousands or not: its two readings,
// as the dialogue's notice gives them ("¿4.7 o 4700?"), or in words when
// more than the number stands in the cell.
Reading ambiguous(std::string_view text, const Head& head) {
  const char mark = head.points > 0 ? '.' : ',';
  if (head.end != text.size()) {
    return {Reading::Result::Ambiguous, 0,
            std::string("no se sabe si ") + (mark == '.' ? "el punto" : "la coma") + " separa miles o decimales"};
  }
  std::string decimals(text);
  while (decimals.back() == '0') decimals.pop_back();
  if (decimals.back() == mark) decimals.pop_back();
  std::string thousands(text);
  thousands.erase(std::remove(thousands.begin(), thousands.end(), mark), thousands.end());
  return {Reading::Result::Ambiguous, 0, "¿" + decimals + " o " + thousands + "?"};
}

// The number that is all of `text` as the dialogue reads it (length 0 when
// it is not), and with -p the unit passed over after it.
ScannedQuantity scan_whole(std::string_view text, bool prefixes) {
  ScannedQuantity scanned = prefixes ? scan_prefixed_quantity(text) : ScannedQuantity{scan_float(text), {}};
  if (scanned.number.length != text.size()) scanned.number.length = 0;
  return scanned;
}

// A unit written that the cell's input does not take: no value of it.
bool unit_misfits(const ScannedQuantity& scanned, const CellSyntax& syntax) {
  return syntax.unit && !unit_fits(scanned.unit, *syntax.unit);
}

Reading scan(std::string_view text, const CellSyntax& syntax) {
  const ScannedQuantity scanned = scan_whole(text, syntax.prefixes);
  if (scanned.number.length == 0) return invalid();
  if (unit_misfits(scanned, syntax)) return {Reading::Result::WrongUnit, 0, expected_unit_words(*syntax.unit)};
  return number(scanned.number.value);
}

constexpr const char* kCommaStyle = "aquí la coma es el decimal y el punto separa miles";
constexpr const char* kPointStyle = "aquí el punto es el decimal y los miles no se separan";

// A cell written with thousands points, read with them taken out.
Reading scan_grouped(std::string_view text, const Head& head, std::size_t integer_end, const CellSyntax& syntax) {
  char small[64];
  std::string large;
  char* out = small;
  if (text.size() > sizeof small) {
    large.resize(text.size());
    out = large.data();
  }
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i < head.start || i >= integer_end || text[i] != '.') out[length++] = text[i];
  }
  return scan(std::string_view(out, length), syntax);
}

// 4,7 and 4.700,5: a comma for the decimals, points between thousands.
Reading read_with_comma(std::string_view text, const Head& head, const CellSyntax& syntax) {
  if (head.points == 0) {
    if (head.commas > 1) return invalid(kCommaStyle);
    return scan(text, syntax);
  }
  const std::size_t integer_end = head.commas > 0 ? head.first_comma : head.end;
  const std::string_view integer = text.substr(head.start, integer_end - head.start);
  const bool points_after_comma =
      head.commas > 0 && std::count(text.begin() + static_cast<std::ptrdiff_t>(integer_end),
                                    text.begin() + static_cast<std::ptrdiff_t>(head.end), '.') > 0;
  if (head.commas <= 1 && !points_after_comma && is_grouped(integer, '.')) {
    return scan_grouped(text, head, integer_end, syntax);
  }
  if (head.points == 1 && head.commas == 0 && is_plain(text)) {
    std::string with_comma(text);
    std::replace(with_comma.begin(), with_comma.end(), '.', ',');
    return invalid(std::string("aquí la coma es el decimal: ") + with_comma);
  }
  return invalid(kCommaStyle);
}

// 4.7, and a comma read as a decimal comma where it cannot group thousands.
Reading read_with_point(std::string_view text, const Head& head, const CellSyntax& syntax) {
  if (head.commas == 0) {
    if (head.points > 1) return invalid(kPointStyle);
    return scan(text, syntax);
  }
  if (head.commas > 1 || head.points > 0) return invalid(kPointStyle);
  if (is_grouped(text.substr(head.start, head.end - head.start), ',')) return ambiguous(text, head);
  return scan(text, syntax);
}

bool same_float(float a, float b) { return bit_cast<std::uint32_t>(a) == bit_cast<std::uint32_t>(b); }

// A sheet that has not said: each cell by the one meaning its marks have.
Reading read_either(std::string_view text, const Head& head, const CellSyntax& syntax) {
  Reading comma = read_with_comma(text, head, syntax);
  Reading point = read_with_point(text, head, syntax);
  if (point.result == Reading::Result::Ambiguous) return point;
  if (comma.result == Reading::Result::Number && point.result == Reading::Result::Number) {
    if (same_float(comma.value, point.value)) return comma;
    return ambiguous(text, head);
  }
  if (comma.result == Reading::Result::Number) return comma;
  if (point.result == Reading::Result::Number) return point;
  // The unit is the same whichever mark is the decimal one.
  if (comma.result == Reading::Result::WrongUnit) return comma;
  if (point.result == Reading::Result::WrongUnit) return point;
  return invalid();
}

Reading read_in(std::string_view text, const Head& head, DecimalMark mark, const CellSyntax& syntax) {
  switch (mark) {
    case DecimalMark::Comma:
      return read_with_comma(text, head, syntax);
    case DecimalMark::Point:
      return read_with_point(text, head, syntax);
    case DecimalMark::Unknown:
      break;
  }
  return read_either(text, head, syntax);
}

// What -p reads in a cell that it reads, as the decimal written (4700 for
// 4k7), in the sheet's style: thousands points taken out where they group,
// the decimal mark the sheet's.
std::string prefixed_text(std::string_view text, const Head& head, DecimalMark mark, const CellSyntax& syntax) {
  std::string cell(text);
  const bool comma_reading = mark == DecimalMark::Comma ||
                             (mark == DecimalMark::Unknown && read_with_point(text, head, syntax).result != Reading::Result::Number);
  if (comma_reading && head.points > 0) {
    const std::size_t integer_end = head.commas > 0 ? head.first_comma : head.end;
    cell.erase(std::remove(cell.begin() + static_cast<std::ptrdiff_t>(head.start),
                           cell.begin() + static_cast<std::ptrdiff_t>(integer_end), '.'),
               cell.begin() + static_cast<std::ptrdiff_t>(integer_end));
  }
  std::string decimal = prefixed_decimal_text(cell);
  if (mark == DecimalMark::Comma) std::replace(decimal.begin(), decimal.end(), '.', ',');
  return decimal;
}

}  // namespace

DecimalMark decimal_mark_of(std::string_view cell) {
  const std::string_view text = trimmed(cell);
  const Head head = head_of(text);
  const std::string_view digits = text.substr(head.start, head.end - head.start);
  if (head.points > 0 && head.commas > 0) {
    return digits.find_last_of(",.") == digits.rfind(',') ? DecimalMark::Comma : DecimalMark::Point;
  }
  if (head.points > 1) return DecimalMark::Comma;
  if (head.commas > 1) return DecimalMark::Point;
  if (head.points == 1) return is_grouped(digits, '.') ? DecimalMark::Unknown : DecimalMark::Point;
  if (head.commas == 1) return is_grouped(digits, ',') ? DecimalMark::Unknown : DecimalMark::Comma;
  return DecimalMark::Unknown;
}

CellNumber read_cell_number(std::string_view cell, DecimalMark mark, bool prefixes, std::optional<std::string_view> unit) {
  const std::string_view text = trimmed(cell);
  if (text.empty()) return {};
  const CellSyntax syntax{prefixes, unit};
  // Most cells: no mark, or the one decimal mark of the sheet's style.
  const Head head = head_of(text);
  const bool plain = head.points + head.commas == 0 || (mark == DecimalMark::Comma && head.commas == 1 && head.points == 0) ||
                     (mark == DecimalMark::Point && head.points == 1 && head.commas == 0);
  if (plain) {
    const ScannedQuantity scanned = scan_whole(text, prefixes);
    if (scanned.number.length != 0) {
      if (unit_misfits(scanned, syntax)) return {false, 0, expected_unit_words(*unit)};
      return {true, scanned.number.value, {}};
    }
  }
  Reading reading = read_in(text, head, mark, syntax);
  if (reading.result == Reading::Result::Number) return {true, reading.value, {}};
  if (reading.result == Reading::Result::Invalid && reading.reason.empty() && !prefixes) {
    const CellSyntax with_prefixes{true, unit};
    if (read_in(text, head, mark, with_prefixes).result == Reading::Result::Number) {
      reading.reason = "con -p se lee " + prefixed_text(text, head, mark, with_prefixes);
    }
  }
  return {false, 0, std::move(reading.reason)};
}

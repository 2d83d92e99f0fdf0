// The JSON of a pass for a front end's picture, and the text of typed values.
#include "app/pass_json.h"

#include <cmath>
#include <cstdint>

#include "platform/entry_notice.h"
#include "platform/number_reading.h"
#include "platform/number_text.h"

namespace {

// 10^0 to 10^22, each exact in double precision.
double exact_power_of_ten(int exponent) {
  // A negative exponent would skip the loop and give 1, so scaled_down passes only magnitudes, at
  // most 12 with the prefixes below.
  double power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// value / 10^exponent, rounded once.
double scaled_down(double value, int exponent) {
  // A negative exponent multiplies by the exact 10^9, say, instead of dividing by 10^-9, which a
  // double can't hold exactly and which would bring in a second rounding.
  return exponent >= 0 ? value / exact_power_of_ten(exponent) : value * exact_power_of_ten(-exponent);
}

// With one to three digits before the point this gives at least ten significant digits, and nine
// tell any float apart. A plain number just above 0.001 gets only seven, so some of those values
// fail as plain text and take a prefix instead.
constexpr int kMostDecimals = 9;

// The length check rejects a text the scanner reads only in part, where the value alone could
// match by chance. A NaN would never compare equal, so typed_text deals with it beforehand.
bool reads_back(ScannedFloat (*scan)(std::string_view), const std::string& text, float value) {
  const ScannedFloat read = scan(text);
  return read.length == text.size() && read.value == value;
}

// The fewest decimals of `scaled` whose text, with `suffix`, reads back as
// `value`; false when none does.
bool shortest(ScannedFloat (*scan)(std::string_view), double scaled, std::string_view suffix, float value,
              std::string& out) {
  // For 0.7 the text "1" fails and "0.7" reads back, so the loop stops at one decimal.
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    std::string text;
    append_fixed(text, scaled, decimals);
    const std::size_t digits = text.size();
    text += suffix;
    if (reads_back(scan, text, value)) {
      // The suffix is there only for the scan; the caller gets the digits alone, and `out` stays
      // as it was when no text reads back.
      text.resize(digits);
      out = text;
      return true;
    }
  }
  return false;
}

struct Prefix {
  std::string_view shown;
  std::string_view typed;  // as the reader takes it
  int exponent;
};
// Must stay in ascending order, as typed_text keeps the last entry that isn't above the magnitude.
// Only micro is shown and typed differently.
constexpr Prefix kPrefixes[] = {{"p", "p", -12}, {"n", "n", -9}, {"µ", "u", -6}, {"m", "m", -3},
                                {"", "", 0},     {"k", "k", 3},  {"M", "M", 6},  {"G", "G", 9}};

}  // namespace

// Goes byte by byte and copies bytes from 0x80 up as they are, so UTF-8 such as "µ" passes
// through. The cast to unsigned char matters for them: as negative chars they would count as
// control bytes.
void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xf];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}

namespace {

void append_key(std::string& out, std::string_view key) {
  append_json_string(out, key);
  out += ':';
}

// The screen's text and the number go side by side because one can't replace the other: a figure
// shown as "-Inf" has a null value.
void append_figure(std::string& out, const Figure& figure) {
  out += '{';
  append_key(out, "name");
  append_json_string(out, figure.name);
  out += ',';
  append_key(out, "unit");
  append_json_string(out, figure.unit);
  out += ',';
  append_key(out, "text");
  append_json_string(out, figure.text);
  out += ',';
  append_key(out, "value");
  append_json_number(out, figure.value);
  out += '}';
}

void append_verdict(std::string& out, const Figure& verdict) {
  out += '{';
  append_key(out, "name");
  append_json_string(out, verdict.name);
  out += ',';
  append_key(out, "holds");
  // A verdict keeps its outcome in `value` as a flag, nonzero when it holds; its text may be empty
  // when it doesn't.
  out += verdict.value != 0 ? "true" : "false";
  out += ',';
  append_key(out, "text");
  append_json_string(out, verdict.text);
  out += '}';
}

void append_input(std::string& out, const InputValue& input) {
  // Narrowed to float because typed_text looks for digits that read back as a float: 1e-8f gives
  // "10" and "n", while "value" below shows 9.99999994e-9.
  const TypedText typed = typed_text(static_cast<float>(input.value));
  out += '{';
  append_key(out, "name");
  append_json_string(out, input.name);
  out += ',';
  append_key(out, "value");
  append_json_number(out, input.value);
  out += ',';
  append_key(out, "text");
  append_json_string(out, typed.digits);
  out += ',';
  append_key(out, "prefix");
  append_json_string(out, typed.prefix);
  out += '}';
}

// A list of the figures (or verdicts) that this pass showed.
template <class Append>
void append_list(std::string& out, std::string_view key, std::span<const Figure> figures, bool verdicts,
                 Append append) {
  out += ',';
  append_key(out, key);
  out += '[';
  // An index can't place the commas, since entries that are skipped would leave a stray one.
  bool first = true;
  for (const Figure& figure : figures) {
    if (!figure.shown || figure.is_verdict != verdicts) continue;
    if (!first) out += ',';
    first = false;
    append(out, figure);
  }
  out += ']';
}

}  // namespace

TypedText typed_text(float value) {
  TypedText typed;
  if (!std::isfinite(value)) {
    append_fixed(typed.digits, value, 0);
    return typed;
  }
  const float magnitude = std::fabs(value);
  // Zero is let in by name, as it lies below every prefix. When nine decimals don't read back, the
  // value falls through to the prefixes.
  if ((magnitude == 0 || (magnitude >= 0.001f && magnitude < 1e6f)) &&
      shortest(scan_float, value, "", value, typed.digits)) {
    return typed;
  }
  // The prefix that leaves one to three digits before the point, its power
  // of ten taken as the float a student's "1n" or "1e-9" gives.
  const Prefix* chosen = nullptr;
  // For 4.7e-9 the entries "p" and "n" pass and "µ" doesn't, so "n" stays chosen and the digits
  // become 4.7. Below 1e-12 nothing is chosen.
  for (const Prefix& prefix : kPrefixes) {
    if (magnitude >= static_cast<float>(scaled_down(1, -prefix.exponent))) chosen = &prefix;
  }
  // Without the upper limit "G" would take everything above it, and 1e12 would come out as 1000 G
  // instead of "1e+12".
  if (chosen != nullptr && magnitude < 1e12f &&
      shortest(scan_prefixed_float, scaled_down(value, chosen->exponent), chosen->typed, value, typed.digits)) {
    typed.prefix = chosen->shown;
    return typed;
  }
  // Beyond them, the shortest decimal with its exponent, as the reader
  // takes it too ("1e+30", "-2.5e-20"): a plain number there would be tens
  // of digits, or zeros.
  typed.digits.clear();
  append_shortest(typed.digits, value);
  return typed;
}

void append_json_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Zero has no logarithm to take an exponent from. Negative zero compares equal too and loses its
  // sign.
  if (value == 0) {
    out += '0';
    return;
  }
  // value = mantissa x 10^exponent, 1 <= |mantissa| < 10, to nine digits.
  int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  std::string mantissa;
  // The first exponent can be one off, through log10 or through rounding to nine digits, so the
  // text itself is checked. 999999999.6 starts at exponent 8 and prints "10.00000000"; at exponent
  // 9 it prints "1.00000000" and the loop ends.
  for (int attempt = 0; attempt < 3; ++attempt) {
    mantissa.clear();
    // In two steps below 1e-300, where 10^-exponent alone would overflow.
    const double scaled = exponent >= 0     ? value / std::pow(10.0, exponent)
                          : exponent < -300 ? value * 1e300 * std::pow(10.0, -exponent - 300)
                                            : value * std::pow(10.0, -exponent);
    append_fixed(mantissa, scaled, 8);
    const std::size_t start = mantissa[0] == '-' ? 1 : 0;
    // One digit, the point and eight decimals make ten characters, so more means two digits before
    // the point. The sign is left out of the count.
    if (mantissa.size() - start > 10) {
      ++exponent;  // rounded up to 10
    } else if (mantissa[start] == '0') {
      // A leading zero means the exponent was one too high and a significant digit would be lost.
      --exponent;
    } else {
      break;
    }
  }
  while (mantissa.back() == '0') mantissa.pop_back();
  // The point stops the stripping of zeros, so "8.00000000" becomes "8." and then "8", and zeros
  // before the point are never touched.
  if (mantissa.back() == '.') mantissa.pop_back();
  out += mantissa;
  if (exponent != 0) {
    out += 'e';
    append_int(out, exponent);
  }
}

namespace {

// Writes its own leading comma, as append_count does, so neither can be the first member of an
// object.
void append_text_member(std::string& out, std::string_view key, std::string_view text) {
  out += ',';
  append_key(out, key);
  append_json_string(out, text);
}

void append_count(std::string& out, std::string_view key, int count) {
  out += ',';
  append_key(out, key);
  append_int(out, count);
}

}  // namespace

void append_sheet_json(std::string& out, const PassSheet& sheet, std::span<const PassSheet::FieldMark> marks) {
  out += '{';
  append_key(out, "fields");
  out += '[';
  // Marks and fields are paired by position, and the shorter of the two ends the list.
  for (std::size_t i = 0; i < marks.size() && i < sheet.fields().size(); ++i) {
    const PassSheet::FieldMark& marked = marks[i];
    if (i > 0) out += ',';
    out += '{';
    append_key(out, "name");
    append_json_string(out, sheet.fields()[i].name);
    // Only an answer that was read has a meaningful mark; a blank one or one like "abc" gets "",
    // with `notice` free to say why.
    const bool read = marked.state == AnswerReading::State::Read;
    append_text_member(out, "mark", read ? mark_word(marked.mark) : std::string_view());
    append_text_member(out, "reason", marked.reason);
    append_text_member(out, "program", marked.program);
    append_text_member(out, "notice", marked.notice);
    append_text_member(out, "working", marked.working);
    out += '}';
  }
  out += ']';
  const SheetSummary& summary = sheet.summary();
  append_count(out, "bien", summary.bien);
  append_count(out, "arrastrado", summary.arrastrado);
  append_count(out, "mal", summary.mal);
  append_text_member(out, "first_error", summary.first_error);
  // The tolerance in force, in percent, as a figure within it is bien.
  std::string percent;
  // The tolerance is held as a fraction: 0.01 goes out as the string "1".
  append_shortest(percent, sheet.tolerance() * 100);
  append_text_member(out, "tolerance", percent);
  out += '}';
}

void append_pass_json(std::string& out, const PassRecord& pass) {
  out += '{';
  append_key(out, "formula");
  append_int(out, pass.formula);
  out += ',';
  append_key(out, "inputs");
  out += '[';
  for (std::size_t i = 0; i < pass.inputs.size(); ++i) {
    if (i > 0) out += ',';
    append_input(out, pass.inputs[i]);
  }
  out += ']';
  // Figures and verdicts share one list in screen order, so it is walked twice, each time keeping
  // one kind. The picture's values pass the same filter and need `shown` set to appear.
  append_list(out, "figures", pass.figures, false, append_figure);
  append_list(out, "verdicts", pass.figures, true, append_verdict);
  append_list(out, "picture", pass.picture, false, append_figure);
  out += ',';
  append_key(out, "screens");
  append_int(out, pass.screens);
  if (!pass.workings.empty()) {
    out += ',';
    append_key(out, "workings");
    out += '[';
    for (std::size_t i = 0; i < pass.workings.size(); ++i) {
      if (i > 0) out += ',';
      out += '{';
      append_key(out, "name");
      append_json_string(out, pass.workings[i].name);
      out += ',';
      append_key(out, "text");
      append_json_string(out, pass.workings[i].text);
      out += '}';
    }
    out += ']';
  }
  if (!pass.sheet.empty()) {
    out += ',';
    append_key(out, "sheet");
    out += '[';
    for (std::size_t i = 0; i < pass.sheet.size(); ++i) {
      if (i > 0) out += ',';
      out += '{';
      append_key(out, "name");
      append_json_string(out, pass.sheet[i].name);
      append_text_member(out, "label", pass.sheet[i].label);
      out += '}';
    }
    out += ']';
  }
  out += '}';
}

// The first four members are written for every fault and the rest depend on it, so a reader must
// look at "fault" before expecting them.
void append_entry_json(std::string& out, const EntryNotTaken& entry) {
  out += '{';
  append_key(out, "entry");
  append_json_string(out, entry.entry);
  append_text_member(out, "fault", entry_fault_name(entry.fault));
  append_text_member(out, "prefixed", entry.prefixed);
  // Written out by hand because append_text_member would quote the boolean.
  out += entry.answer ? ",\"answer\":true" : ",\"answer\":false";
  // Only this fault has two readings to offer: "-4.700" gives "-4.7" as a decimal and "-4700" with
  // the point grouping thousands.
  if (entry.fault == EntryFault::AmbiguousPoint) {
    const PointReadings readings = point_readings(entry.entry);
    append_text_member(out, "decimal", readings.decimal);
    append_text_member(out, "thousands", readings.thousands);
  }
  // The faults a value read whole can have: the terminal's notice, and for
  // a unit, the prompt's and the one the read passed over.
  if (entry.fault == EntryFault::WrongUnit) {
    append_text_member(out, "unit", entry.unit);
    append_text_member(out, "typedUnit", entry.typed_unit);
  }
  if (entry.fault == EntryFault::WrongUnit || entry.fault == EntryFault::TooLarge ||
      entry.fault == EntryFault::TooSmall) {
    append_text_member(out, "notice", entry_notice(entry));
  }
  out += '}';
}

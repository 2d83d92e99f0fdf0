// A student's figures: which figures a sheet answers, in which units, and
// each value read by the reader of prefixed values, with the unit checked.
#include "core/marking/sheet_answers.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/numbers/books.h"
#include "platform/blank_text.h"
#include "platform/number_reading.h"

namespace {

// The units the screens show a figure in that an SI prefix scales: the
// unit without prefix, and the power of ten of the prefix. Any other unit
// ("porciento", "C/W", "") is its own, with no prefix.
struct ScaledUnit {
  std::string_view unit;
  std::string_view base;
  int exponent;
};
constexpr ScaledUnit kScaledUnits[] = {
    {"A", "A", 0},    {"mA", "A", -3},  {"uA", "A", -6},   {"nA", "A", -9},     {"kA", "A", 3},
    {"V", "V", 0},    {"mV", "V", -3},  {"uV", "V", -6},   {"kV", "V", 3},      {"W", "W", 0},
    {"mW", "W", -3},  {"uW", "W", -6},  {"kW", "W", 3},    {"s", "s", 0},       {"ms", "s", -3},
    {"us", "s", -6},  {"ns", "s", -9},  {"Hz", "Hz", 0},   {"KHz", "Hz", 3},    {"MHz", "Hz", 6},
    {"ohms", "ohms", 0}, {"K", "ohms", 3}, {"F", "F", 0},  {"mF", "F", -3},     {"uF", "F", -6},
    {"nF", "F", -9},  {"pF", "F", -12}, {"A/V", "A/V", 0}, {"mA/V", "A/V", -3}, {"uA/V", "A/V", -6},
};

// A percentage written as a fraction of one (0,333 for 33,3 %).
constexpr std::string_view kPercent = "porciento";
constexpr UnitScale kFractionOfOne = {"tanto por uno", 0.01, -2};

const ScaledUnit* scaled_unit(std::string_view unit) {
  const auto* found = std::find_if(std::begin(kScaledUnits), std::end(kScaledUnits),
                                   [unit](const ScaledUnit& scaled) { return scaled.unit == unit; });
  return found == std::end(kScaledUnits) ? nullptr : found;
}

int exponent_of(std::string_view unit) {
  const ScaledUnit* scaled = scaled_unit(unit);
  return scaled == nullptr ? 0 : scaled->exponent;
}

// 10^n for the powers the units use, each the double nearest.
double power_of_ten(int n) {
  double value = 1;
  for (int i = 0; i < n; ++i) value *= 10;
  for (int i = 0; i > n; --i) value /= 10;
  return value;
}

// The prefix letter the reader of prefixed values takes for 10^n.
std::string_view prefix_of(int n) {
  switch (n) {
    case -12: return "p";
    case -9: return "n";
    case -6: return "u";
    case -3: return "m";
    case 3: return "k";
    case 6: return "M";
    case 9: return "G";
    default: return "";
  }
}

// Other ways a header or a cell writes a unit (folded: lower case).
struct Spelling {
  std::string_view unit;
  std::string_view spelling;
};
constexpr Spelling kSpellings[] = {
    {"ohms", "ohm"},         {"ohms", "omhs"},           {"ohms", "\xCE\xA9"},        {"ohms", "\xCF\x89"},
    {"ohms", "\xE2\x84\xA6"}, {"K", "kohm"},             {"K", "kohms"},              {"K", "k\xCE\xA9"},
    {"K", "k\xE2\x84\xA6"},  {"porciento", "%"},         {"C", "\xC2\xB0\x63"},       {"C", "\xC2\xBA\x63"},
    {"C/W", "\xC2\xB0\x63/w"}, {"C/W", "\xC2\xBA\x63/w"}, {"C/W", "k/w"},             {"V", "volts"},
    {"V", "volt"},           {"V", "voltios"},           {"", "v/v"},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// A header's unit with the micro sign or the Greek mu read as u.
std::string with_plain_micro(std::string_view unit) {
  std::string plain;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    const std::string_view rest = unit.substr(i);
    if (rest.starts_with("\xC2\xB5") || rest.starts_with("\xCE\xBC")) {
      plain.push_back('u');
      ++i;
    } else {
      plain.push_back(unit[i]);
    }
  }
  return plain;
}

bool names_unit(std::string_view written, std::string_view unit) {
  if (equal_folded(written, unit)) return true;
  return std::any_of(std::begin(kSpellings), std::end(kSpellings), [&](const Spelling& spelling) {
    return spelling.unit == unit && equal_folded(written, spelling.spelling);
  });
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The ways a value in a cell ends with the figure's own unit: the unit a
// prefix scales ("A" of "21,4 mA"), or the unit itself ("porciento").
std::vector<std::string_view> unit_endings(std::string_view base) {
  std::vector<std::string_view> endings;
  // The longest first: "ohms" before "ohm". Of the same length, at most
  // one can end a text, so their order does not matter.
  const auto add = [&endings](std::string_view ending) {
    const auto shorter = std::find_if(endings.begin(), endings.end(),
                                      [ending](std::string_view e) { return e.size() < ending.size(); });
    endings.insert(shorter, ending);
  };
  if (!base.empty()) add(base);
  for (const Spelling& spelling : kSpellings) {
    if (spelling.unit == base) add(spelling.spelling);
  }
  return endings;
}

// `text` without the figure's unit at its end; the unit found, as the
// reader spells it, or none. A unit is matched in any case ("ua", "ohm",
// "khz"), the whole of it before any of its letters is taken for a prefix
// ("K/W").
std::string_view strip_unit(std::string_view& text, std::string_view base) {
  for (std::string_view ending : unit_endings(base)) {
    if (text.size() < ending.size()) continue;
    const std::string_view tail = text.substr(text.size() - ending.size());
    if (!equal_folded(tail, ending)) continue;
    // The unit must follow the number or its prefix, not end a longer word.
    const std::string_view before = text.substr(0, text.size() - ending.size());
    if (!before.empty() && is_letter(before.back()) && before.size() >= 2 && is_letter(before[before.size() - 2])) {
      continue;
    }
    text = trimmed(before);
    return ending;
  }
  return {};
}

// The SI prefixes a number may end in, and their powers of ten: "meg" in
// any case first, then the letters ("m" milli and "M" mega; "R" and "r"
// stand for the decimal point of a code, 0R22).
struct Prefix {
  std::string_view text;
  int power;
};
constexpr Prefix kPrefixes[] = {{"meg", 6}, {"MEG", 6}, {"Meg", 6}, {"\xC2\xB5", -6}, {"\xCE\xBC", -6},
                                {"p", -12}, {"P", -12}, {"n", -9},  {"N", -9},          {"u", -6},
                                {"U", -6},  {"m", -3},  {"R", 0},   {"r", 0},           {"k", 3},
                                {"K", 3},   {"M", 6},   {"G", 9}};

// The SI prefix the text ends in, after the number: "21,4m", "21,4 µ", "4
// meg"; none for any other end.
const Prefix* ending_prefix(std::string_view text) {
  for (const Prefix& prefix : kPrefixes) {
    if (!text.ends_with(prefix.text)) continue;
    const std::string_view before = text.substr(0, text.size() - prefix.text.size());
    if (before.empty()) return nullptr;
    const char last = before.back();
    return is_digit(last) || last == ' ' || last == '.' || last == ',' ? &prefix : nullptr;
  }
  return nullptr;
}

// The power of ten of the prefix a number is written with: at its end, or
// inside a code ("4k7"); 0 for none.
int prefix_power(std::string_view text) {
  if (const Prefix* prefix = ending_prefix(text)) return prefix->power;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!is_letter(text[i]) || !is_digit(text[i - 1])) continue;
    for (const Prefix& prefix : kPrefixes) {
      if (text.substr(i).starts_with(prefix.text)) return prefix.power;
    }
  }
  return 0;
}

bool is_bare(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return is_digit(c) || c == '+' || c == '-' || c == '.' || c == ',' || c == 'e' || c == 'E'; });
}

// "Inf", "-Inf" and "NaN", in any case, as the screen writes them, and
// "∞", "-∞".
bool read_special(std::string_view text, float& value) {
  std::string_view magnitude = text;
  const bool negative = magnitude.starts_with('-');
  if (negative || magnitude.starts_with('+')) magnitude.remove_prefix(1);
  if (equal_folded(magnitude, "inf") || magnitude == "\xE2\x88\x9E") {
    value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return true;
  }
  if (equal_folded(text, "nan")) {
    value = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  return false;
}

// Why a unit written after the value is not taken.
std::string foreign_unit(const AnswerFigure& figure) {
  if (figure.scales.empty() || figure.scales[0].unit.empty()) return std::string(figure.name) + " no lleva unidad";
  return "no es una unidad de " + std::string(figure.name) + " (" + std::string(figure.scales[0].unit) + ")";
}

// A value in the figure's base unit into its first unit.
float in_first_unit(float base_value, const AnswerFigure& figure) {
  const int exponent = exponent_of(figure.scales[0].unit);
  if (exponent == 0) return base_value;
  if (exponent > 0) return static_cast<float>(static_cast<double>(base_value) / power_of_ten(exponent));
  return static_cast<float>(static_cast<double>(base_value) * power_of_ten(-exponent));
}

// The scale of `figure` written with the prefix of power `power` on its
// base unit; the first where none is.
std::size_t scale_of_power(const AnswerFigure& figure, int power) {
  for (std::size_t i = 0; i < figure.scales.size(); ++i) {
    const ScaledUnit* scaled = scaled_unit(figure.scales[i].unit);
    const bool base = scaled == nullptr ? figure.scales[i].unit == figure.base : scaled->base == figure.base;
    if (base && (scaled == nullptr ? 0 : scaled->exponent) == power) return i;
  }
  return 0;
}

// A minus sign written as such (U+2212) read as a hyphen.
std::string with_plain_minus(std::string_view text) {
  constexpr std::string_view kMinus = "\xE2\x88\x92";
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with(kMinus)) {
      plain.push_back('-');
      i += kMinus.size() - 1;
    } else {
      plain.push_back(text[i]);
    }
  }
  return plain;
}

}  // namespace

namespace {

bool is_computed(const Recorder& pass, NodeId node) {
  if (node == kNoNode) return false;
  const NodeKind kind = pass[node].kind;
  return kind != NodeKind::input && kind != NodeKind::constant && kind != NodeKind::literal;
}

// The book's name of the figure a screen shows at `node`, when the screen
// names it otherwise: the stored figure, or the one it scales by a
// constant (DUTY * 100, ro / 1000).
std::string_view book_name_of(const Recorder& pass, NodeId node, std::string_view shown_as) {
  if (node == kNoNode) return {};
  const Node& shown = pass[node];
  std::string_view name;
  if (shown.kind == NodeKind::figure) {
    name = shown.name;
  } else if (shown.kind == NodeKind::multiply || shown.kind == NodeKind::divide) {
    const auto fixed = [&](NodeId operand) {
      return operand != kNoNode && (pass[operand].kind == NodeKind::literal || pass[operand].kind == NodeKind::constant);
    };
    if (shown.left != kNoNode && pass[shown.left].kind == NodeKind::figure && fixed(shown.right)) name = pass[shown.left].name;
    if (shown.kind == NodeKind::multiply && shown.right != kNoNode && pass[shown.right].kind == NodeKind::figure &&
        fixed(shown.left)) {
      name = pass[shown.right].name;
    }
  }
  return name == shown_as ? std::string_view() : name;
}

// One pass on `given` into `figures`; with `worked`, traced, and each
// figure it shows computed noted there, and its book's name in `book_names`.
void declare_pass(const Formula& formula, const GivenValues& given, FigureCollector& figures, std::vector<bool>* worked,
                  std::vector<std::string_view>* book_names) {
  if (worked == nullptr || formula.traced_pass == nullptr) {
    run_pass(formula, given, figures);
    return;
  }
  Recorder pass;
  TracingBook book(pass);
  GivenInputs inputs(given);
  figures.start_pass();
  formula.traced_pass(book, inputs, figures);
  // A figure no pass on these values shows is taken as computed.
  worked->resize(figures.figures().size(), true);
  if (book_names != nullptr) book_names->resize(figures.figures().size());
  for (std::size_t i = 0; i < figures.figures().size(); ++i) {
    const Figure& figure = figures.figures()[i];
    if (figure.shown && !is_computed(pass, figure.node)) (*worked)[i] = false;
    if (figure.shown && book_names != nullptr && (*book_names)[i].empty()) {
      (*book_names)[i] = book_name_of(pass, figure.node, figure.name);
    }
  }
}

}  // namespace

void declare_figures(const Formula& formula, FigureCollector& figures, std::vector<bool>* worked,
                     std::vector<std::string_view>* book_names) {
  const std::vector<Quantity> zeros(formula.inputs.size());
  bool any_answer = false;
  for (const InputField& field : formula.inputs) {
    if (field.asked_when == 0) continue;
    declare_pass(formula, {zeros, field.asked_when}, figures, worked, book_names);
    any_answer = true;
  }
  if (!any_answer) declare_pass(formula, {zeros, 0}, figures, worked, book_names);
}

namespace {

std::string_view real_unit(std::string_view name, std::span<const FigureUnit> units) {
  const auto found = std::find_if(units.begin(), units.end(), [name](const FigureUnit& unit) { return unit.figure == name; });
  return found == units.end() ? std::string_view() : found->unit;
}

bool has_unit(const AnswerFigure& figure, std::string_view unit) {
  return std::any_of(figure.scales.begin(), figure.scales.end(), [&](const UnitScale& scale) { return scale.unit == unit; });
}

// The unit `unit` among a figure's scales, the first being `first`.
UnitScale scale_from(std::string_view first, std::string_view unit) {
  const int power = exponent_of(first) - exponent_of(unit);
  return {unit, power_of_ten(power), power};
}

AnswerFigure new_answer_figure(const Figure& figure, std::size_t at, std::span<const FigureUnit> units) {
  AnswerFigure added;
  added.name = figure.name;
  added.first = at;
  added.label_unit = figure.unit;
  const std::string_view real = real_unit(figure.name, units);
  const std::string_view first = real.empty() ? figure.unit : real;
  const ScaledUnit* scaled = scaled_unit(first);
  added.base = scaled == nullptr ? first : scaled->base;
  if (!real.empty()) {
    // Read and reasoned in its real unit; its label's unit is read too.
    added.scales.push_back({real, 1, 0});
    added.shown_as.push_back(at);
  }
  return added;
}

}  // namespace

std::vector<AnswerFigure> answer_figures(const FigureCollector& figures, std::span<const InputField> inputs,
                                         const std::vector<bool>& worked, std::span<const FigureUnit> units) {
  std::vector<AnswerFigure> answers;
  const std::vector<Figure>& all = figures.figures();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Figure& figure = all[i];
    if (figure.is_verdict || i >= worked.size() || !worked[i]) continue;
    const bool is_input = std::any_of(inputs.begin(), inputs.end(),
                                      [&](const InputField& field) { return figure.name == field.name; });
    if (is_input) continue;
    auto known = std::find_if(answers.begin(), answers.end(), [&](const AnswerFigure& a) { return a.name == figure.name; });
    if (known == answers.end()) {
      answers.push_back(new_answer_figure(figure, i, units));
      known = answers.end() - 1;
    }
    if (has_unit(*known, figure.unit)) continue;
    known->scales.push_back(known->scales.empty() ? UnitScale{figure.unit, 1, 0} : scale_from(known->scales[0].unit, figure.unit));
    known->shown_as.push_back(i);
  }
  // A slip of a unit prefix may land in a scale no screen shows (mW of a
  // figure in W): after the screens' own, the other prefixed units of the
  // figure's unit; a percentage may be written as a fraction of one.
  for (AnswerFigure& answer : answers) {
    for (const ScaledUnit& scaled : kScaledUnits) {
      if (scaled.base != answer.base || has_unit(answer, scaled.unit)) continue;
      answer.scales.push_back(scale_from(answer.scales[0].unit, scaled.unit));
      answer.shown_as.push_back(kNotShown);
    }
    if (answer.base == kPercent) {
      answer.scales.push_back(kFractionOfOne);
      answer.shown_as.push_back(kNotShown);
    }
  }
  return answers;
}

int scale_named(const AnswerFigure& figure, std::string_view folded_unit) {
  const std::string written = with_plain_micro(folded_unit);
  for (std::size_t i = 0; i < figure.scales.size(); ++i) {
    if (!figure.scales[i].unit.empty() && names_unit(written, figure.scales[i].unit)) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// A number without a unit, in the unit of scale `bare_scale`: the prefix
// from the first unit to that one is written after it, so that it is read
// once, as typed.
void read_bare(std::string_view number, const AnswerFigure& figure, std::size_t bare_scale, DecimalMark mark,
               AnswerReading& reading) {
  std::string written(number);
  if (bare_scale < figure.scales.size()) written += prefix_of(-figure.scales[bare_scale].power);
  const CellNumber read = read_cell_number(written, mark, true);
  if (!read.read) {
    reading.reason = read.reason;
    return;
  }
  reading.state = AnswerReading::State::Read;
  reading.value = read.value;
}

}  // namespace

AnswerReading read_answer(std::string_view text, const AnswerFigure& figure, std::size_t bare_scale, DecimalMark mark) {
  AnswerReading reading;
  const std::string_view typed = trimmed(text);
  if (typed.empty()) return reading;
  reading.state = AnswerReading::State::Unread;
  reading.unit = bare_scale < figure.scales.size() ? bare_scale : 0;
  // The usual cell, a number alone, has no unit to read.
  if (is_bare(typed) && !is_letter(typed.back())) {
    read_bare(typed, figure, reading.unit, mark, reading);
    return reading;
  }
  const std::string plain = with_plain_minus(typed);
  std::string_view rest = plain;
  if (read_special(rest, reading.value)) {
    reading.state = AnswerReading::State::Read;
    return reading;
  }
  const std::string_view unit = strip_unit(rest, figure.base);
  const bool unit_given = !unit.empty();
  if (rest.empty()) {
    reading.reason = "falta el número";
    return reading;
  }
  const Prefix* prefix = ending_prefix(rest);
  if (is_letter(rest.back()) && prefix == nullptr) {
    // A word that is no number at all needs no reason.
    if (std::any_of(rest.begin(), rest.end(), is_digit)) reading.reason = foreign_unit(figure);
    return reading;
  }
  if (!unit_given && prefix == nullptr && is_bare(rest)) {
    read_bare(rest, figure, reading.unit, mark, reading);
    return reading;
  }
  const CellNumber number = read_cell_number(std::string(rest), mark, true);
  if (!number.read) {
    reading.reason = number.reason;
    return reading;
  }
  reading.state = AnswerReading::State::Read;
  if (figure.scales.empty()) {
    reading.value = number.value;
    return reading;
  }
  reading.value = in_first_unit(number.value, figure);
  const int power = prefix_power(rest);
  reading.unit = scale_of_power(figure, power);
  // The unit as typed; a prefix alone ("21,4m"), or one inside the number
  // ("4k7 Ω"), leaves the scale to name it.
  if (unit_given && (prefix != nullptr || power == 0)) reading.typed = {prefix != nullptr && prefix->power != 0 ? prefix->text : "", unit};
  return reading;
}

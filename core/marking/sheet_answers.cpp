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
    {"nF", "F", -9},  {"pF", "F", -12},
};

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
    {"C/W", "\xC2\xB0\x63/w"}, {"C/W", "\xC2\xBA\x63/w"},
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
  if (base.empty()) return endings;
  // The longest first: "ohms" before "ohm". Of the same length, at most
  // one can end a text, so their order does not matter.
  const auto add = [&endings](std::string_view ending) {
    const auto shorter = std::find_if(endings.begin(), endings.end(),
                                      [ending](std::string_view e) { return e.size() < ending.size(); });
    endings.insert(shorter, ending);
  };
  add(base);
  for (const Spelling& spelling : kSpellings) {
    if (spelling.unit == base) add(spelling.spelling);
  }
  return endings;
}

// `text` without the figure's unit at its end; whether there was one. A
// word unit ("ohms", "Hz") is matched in any case, a letter only as it is.
bool strip_unit(std::string_view& text, std::string_view base) {
  for (std::string_view ending : unit_endings(base)) {
    if (text.size() < ending.size()) continue;
    const std::string_view tail = text.substr(text.size() - ending.size());
    const bool matches = ending.size() > 1 ? equal_folded(tail, ending) : tail == ending;
    if (!matches) continue;
    // The unit must follow the number or its prefix, not end a longer word.
    const std::string_view before = text.substr(0, text.size() - ending.size());
    if (!before.empty() && is_letter(before.back()) && before.size() >= 2 && is_letter(before[before.size() - 2])) {
      continue;
    }
    text = trimmed(before);
    return true;
  }
  return false;
}

// Whether the text ends in an SI prefix that follows the number: "21,4m",
// "21,4 µ", "4 meg".
bool ends_in_prefix(std::string_view text) {
  static constexpr std::string_view kPrefixes[] = {"meg", "MEG", "Meg", "\xC2\xB5", "\xCE\xBC", "p", "P", "n", "N",
                                                   "u",   "U",   "m",   "R",        "r",        "k", "K", "M", "G"};
  for (std::string_view prefix : kPrefixes) {
    if (!text.ends_with(prefix)) continue;
    const std::string_view before = text.substr(0, text.size() - prefix.size());
    if (before.empty()) return false;
    const char last = before.back();
    return is_digit(last) || last == ' ' || last == '.' || last == ',';
  }
  return false;
}

bool is_bare(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return is_digit(c) || c == '+' || c == '-' || c == '.' || c == ',' || c == 'e' || c == 'E'; });
}

// "Inf", "-Inf" and "NaN", in any case, as the screen writes them.
bool read_special(std::string_view text, float& value) {
  std::string_view magnitude = text;
  const bool negative = magnitude.starts_with('-');
  if (negative || magnitude.starts_with('+')) magnitude.remove_prefix(1);
  if (equal_folded(magnitude, "inf")) {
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

std::vector<AnswerFigure> answer_figures(const FigureCollector& figures, std::span<const InputField> inputs,
                                         const std::vector<bool>& worked) {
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
      AnswerFigure added;
      added.name = figure.name;
      added.first = i;
      const ScaledUnit* scaled = scaled_unit(figure.unit);
      added.base = scaled == nullptr ? figure.unit : scaled->base;
      answers.push_back(added);
      known = answers.end() - 1;
    }
    const bool has_unit = std::any_of(known->scales.begin(), known->scales.end(),
                                      [&](const UnitScale& scale) { return scale.unit == figure.unit; });
    if (has_unit) continue;
    const int from = known->scales.empty() ? exponent_of(figure.unit) : exponent_of(known->scales[0].unit);
    known->scales.push_back({figure.unit, power_of_ten(from - exponent_of(figure.unit))});
  }
  // A slip of a unit prefix may land in a scale no screen shows (mW of a
  // figure in W): after the screens' own, the other prefixed units of the
  // figure's unit.
  for (AnswerFigure& answer : answers) {
    const int from = exponent_of(answer.scales[0].unit);
    for (const ScaledUnit& scaled : kScaledUnits) {
      if (scaled.base != answer.base) continue;
      const bool shown = std::any_of(answer.scales.begin(), answer.scales.end(),
                                     [&](const UnitScale& scale) { return scale.unit == scaled.unit; });
      if (!shown) answer.scales.push_back({scaled.unit, power_of_ten(from - scaled.exponent)});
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

AnswerReading read_answer(std::string_view text, const AnswerFigure& figure, std::size_t bare_scale, DecimalMark mark) {
  AnswerReading reading;
  std::string_view rest = trimmed(text);
  if (rest.empty()) return reading;
  reading.state = AnswerReading::State::Unread;
  if (read_special(rest, reading.value)) {
    reading.state = AnswerReading::State::Read;
    return reading;
  }
  const bool unit_given = strip_unit(rest, figure.base);
  if (rest.empty()) {
    reading.reason = "falta el número";
    return reading;
  }
  const bool prefixed = ends_in_prefix(rest);
  if (is_letter(rest.back()) && !prefixed) {
    // A word that is no number at all needs no reason.
    if (std::any_of(rest.begin(), rest.end(), is_digit)) reading.reason = foreign_unit(figure);
    return reading;
  }
  // A bare number is in its column's unit: the prefix from the first unit
  // to that one is written after it, so that it is read once, as typed.
  const bool bare = !unit_given && !prefixed && is_bare(rest);
  std::string written(rest);
  if (bare && bare_scale < figure.scales.size() && !figure.scales.empty()) {
    written += prefix_of(exponent_of(figure.scales[bare_scale].unit) - exponent_of(figure.scales[0].unit));
  }
  const CellNumber number = read_cell_number(written, mark, true);
  if (!number.read) {
    reading.reason = number.reason;
    return reading;
  }
  reading.state = AnswerReading::State::Read;
  reading.value = bare || figure.scales.empty() ? number.value : in_first_unit(number.value, figure);
  return reading;
}

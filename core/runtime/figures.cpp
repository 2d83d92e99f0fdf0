// Collects the figures and verdicts a present step reports, with the digits
// the screen prints for them.
#include "core/runtime/figures.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The decimals of each conversion of a format, in order, as the console's
// printf reads them: "%f" six, "%.Nf" N. Returns how many were found.
std::size_t conversion_decimals(const char* format, signed char* decimals, std::size_t most) {
  std::size_t count = 0;
  for (const char* p = std::strchr(format, '%'); p != nullptr && count < most; p = std::strchr(p + 1, '%')) {
    if (p[1] == '.') {
      decimals[count++] = static_cast<signed char>(p[2] - '0');
    } else if (p[1] != 'd') {
      decimals[count++] = 6;
    } else {
      decimals[count++] = 0;  // an integer: no figure of a present step is one
    }
  }
  return count;
}

bool is_blank(char c) { return c == ' ' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The words of a verdict's line. A line that shows a figure states it after
// the figure and its unit: "\nVELA =%f V **TRANSISTOR 2 CORTADO SIN PILA**".
std::string_view statement(const ScreenLine& line) {
  std::string_view text(line.format);
  if (!line.labels.empty()) {
    const std::size_t conversion = text.rfind("%f");
    text.remove_prefix(conversion + 2);
    text = trimmed(text);
    if (text.starts_with(line.labels.back().unit)) text.remove_prefix(line.labels.back().unit.size());
  }
  return trimmed(text);
}

constexpr std::size_t kMostConversions = 8;

// The units of a figure's copies in further scales, as the screens write
// them: mA and uA of A, KHz and MHz of Hz, by the factor of each copy.
struct ScaledUnit {
  std::string_view unit;
  double factor;
  // cppcheck-suppress unusedStructMember
  std::string_view scaled;
};
constexpr ScaledUnit kScaledUnits[] = {
    {"A", 1000, "mA"},  {"A", 1000000, "uA"},  {"V", 1000, "mV"},       {"V", 1000000, "uV"},
    {"W", 1000, "mW"},  {"W", 1000000, "uW"},  {"s", 1000, "ms"},       {"s", 1000000, "us"},
    {"Hz", 0.001, "KHz"}, {"Hz", 0.000001, "MHz"},
};

}  // namespace

std::string_view scaled_unit(std::string_view unit, double factor) {
  const auto* found = std::find_if(std::begin(kScaledUnits), std::end(kScaledUnits), [&](const ScaledUnit& scaled) {
    return scaled.factor == factor && scaled.unit == unit;
  });
  return found == std::end(kScaledUnits) ? std::string_view() : found->scaled;
}

void FigureCollector::start_pass() {
  for (Figure& figure : figures_) {
    figure.shown = false;
    figure.text.clear();
    figure.value = 0;
    figure.node = kNoNode;
  }
  next_ = 0;
  any_named_ = false;
}

std::string FigureCollector::column_name(const Figure& figure) {
  std::string name(figure.name);
  if (!figure.unit.empty()) {
    name += " (";
    name += figure.unit;
    name += ')';
  }
  return name;
}

// Names and units are literals: the same line reports the same pointers, so
// the figure expected next is recognised by them first.
Figure& FigureCollector::slot(std::string_view name, std::string_view unit, bool is_verdict) {
  if (next_ < figures_.size()) {
    const Figure& expected = figures_[next_];
    if ((expected.name.data() == name.data() && expected.unit.data() == unit.data() &&
         expected.name.size() == name.size() && expected.unit.size() == unit.size()) ||
        (expected.name == name && expected.unit == unit)) {
      return figures_[next_++];
    }
  }
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    if (figures_[i].name == name && figures_[i].unit == unit) {
      next_ = i + 1;
      return figures_[i];
    }
  }
  figures_.push_back(Figure{name, unit, is_verdict, false, {}, 0});
  next_ = figures_.size();
  return figures_.back();
}

// A copy is the figure it copies in the unit its line names, or in the unit
// its factor gives; nullptr when neither says which.
Figure* FigureCollector::copy_slot(const ScreenLine& line, std::size_t i) {
  if (!any_named_) return nullptr;
  const std::string_view named = line.labels[i].unit;
  const double factor = named.empty() && !line.factors.empty() ? line.factors[i] : 0;
  // A pass repeats the order of the last: the copy expected next, unless not.
  if (next_ < copies_.size()) {
    const CopyOf& expected = copies_[next_];
    if (expected.figure == last_named_ && expected.factor == factor && expected.unit == named.data()) {
      return &figures_[next_++];
    }
  }
  const std::string_view name = figures_[last_named_].name;
  const std::string_view unit = named.empty() ? scaled_unit(figures_[last_named_].unit, factor) : named;
  if (unit.empty()) return nullptr;
  const std::size_t parent = last_named_;
  Figure* figure = &slot(name, unit, false);
  last_named_ = parent;  // a figure's copies all copy it
  const auto index = static_cast<std::size_t>(figure - figures_.data());
  if (copies_.size() <= index) copies_.resize(index + 1);
  copies_[index] = CopyOf{parent, factor, named.data()};
  return figure;
}

// The figure a value of the line is, if it is one.
Figure* FigureCollector::figure_of(const ScreenLine& line, std::size_t i) {
  if (line.labels[i].name.empty()) return every_scale_ ? copy_slot(line, i) : nullptr;
  Figure* figure = &slot(line.labels[i].name, line.labels[i].unit, false);
  last_named_ = static_cast<std::size_t>(figure - figures_.data());
  any_named_ = true;
  return figure;
}

void FigureCollector::line(const ScreenLine& line) { record(line); }

void FigureCollector::record(const ScreenLine& line) {
  // A line without its decimals (a verdict's) has its format read here.
  signed char parsed[kMostConversions];
  const std::span<const signed char> decimals =
      !line.decimals.empty() ? line.decimals
                             : std::span<const signed char>(parsed, conversion_decimals(line.format, parsed, kMostConversions));
  for (std::size_t i = 0; i < line.args.size() && i < decimals.size(); ++i) {
    Figure* figure = figure_of(line, i);
    if (figure == nullptr) continue;
    figure->shown = true;
    figure->value = line.args[i].real;
    figure->decimals = decimals[i];
    figure->node = !line.nodes.empty() ? line.nodes[i] : kNoNode;
    if (form_texts_) {
      figure->text.clear();
      append_fixed(figure->text, line.args[i].real, decimals[i]);
    }
  }
}

// The figures of a line not shown this time still take their places.
void FigureCollector::declare(const ScreenLine& line) {
  for (std::size_t i = 0; i < line.labels.size(); ++i) figure_of(line, i);
}

void FigureCollector::verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) {
  Figure& figure = slot(verdict.name, {}, true);
  figure.shown = true;
  figure.value = holds ? 1 : 0;
  figure.text.assign(holds                            ? statement(when_holds)
                     : verdict.otherwise != nullptr ? statement(ScreenLine{verdict.otherwise, {}, {}})
                                                    : std::string_view());
  if (holds) {
    record(when_holds);
  } else {
    declare(when_holds);
  }
}

// Collects the figures and verdicts a present step reports, with the digits
// the screen prints for them.
#include "shell/figures.h"

#include <cstring>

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
  if (line.count > 0) {
    const std::size_t conversion = text.rfind("%f");
    text.remove_prefix(conversion + 2);
    text = trimmed(text);
    if (text.starts_with(line.labels[line.count - 1].unit)) text.remove_prefix(line.labels[line.count - 1].unit.size());
  }
  return trimmed(text);
}

constexpr std::size_t kMostConversions = 8;

}  // namespace

void FigureCollector::start_pass() {
  for (Figure& figure : figures_) {
    figure.shown = false;
    figure.text.clear();
    figure.value = 0;
  }
  inputs_.clear();
  next_ = 0;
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

void FigureCollector::line(const ScreenLine& line) { record(line); }

void FigureCollector::record(const ScreenLine& line) {
  signed char parsed[kMostConversions];
  const signed char* decimals = line.decimals;
  std::size_t conversions = line.count;
  if (decimals == nullptr) {
    conversions = conversion_decimals(line.format, parsed, kMostConversions);
    decimals = parsed;
  }
  for (std::size_t i = 0; i < line.count && i < conversions; ++i) {
    if (line.labels[i].name.empty()) continue;
    Figure& figure = slot(line.labels[i].name, line.labels[i].unit, false);
    figure.shown = true;
    figure.text.clear();
    append_fixed(figure.text, line.args[i].real, decimals[i]);
    figure.value = line.args[i].real;
  }
}

// The figures of a line not shown this time still take their places.
void FigureCollector::declare(const ScreenLine& line) {
  for (std::size_t i = 0; i < line.count; ++i) {
    if (!line.labels[i].name.empty()) slot(line.labels[i].name, line.labels[i].unit, false);
  }
}

void FigureCollector::verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) {
  Figure& figure = slot(verdict.name, {}, true);
  figure.shown = true;
  figure.value = holds ? 1 : 0;
  figure.text.assign(holds                            ? statement(when_holds)
                     : verdict.otherwise != nullptr ? statement(ScreenLine{verdict.otherwise, nullptr, nullptr, 0})
                                                    : std::string_view());
  if (holds) {
    record(when_holds);
  } else {
    declare(when_holds);
  }
}

// Feeds arbitrary bytes to the reader of a student's figures, for every
// figure of a formula (the first byte picks which formula, the scale of a
// bare number and the sheet's style): blanks alone are no answer, and a
// figure read with a unit or a prefix reads as the same text does in a
// column of another scale. Then each line as the answer of every figure of
// a sheet corrected by an answer table, which must end with status 0, 1 or
// 2 and keep every row; then the bytes as a dialogue correcting its sheets
// (-c), which must end at the end of its input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/answer_table.h"
#include "core/marking/sheet_answers.h"
#include "formulas/registry.h"
#include "platform/bit_cast.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"

namespace {

void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: [%.*s]\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos; }

bool same_bits(float a, float b) { return bit_cast<std::uint32_t>(a) == bit_cast<std::uint32_t>(b); }

struct FormulaFigures {
  const Formula* formula;
  std::vector<AnswerFigure> figures;
};

const std::vector<FormulaFigures>& all_figures() {
  static const std::vector<FormulaFigures> all = [] {
    std::vector<FormulaFigures> each;
    for (const Formula* formula : formulas()) {
      FigureCollector collector(Scales::Every, FigureTexts::Left);
      std::vector<bool> worked;
      declare_figures(*formula, collector, &worked);
      each.push_back({formula, answer_figures(collector, formula->inputs, worked)});
    }
    return each;
  }();
  return all;
}

void check_readings(const FormulaFigures& formula, std::string_view text, std::uint8_t pick) {
  const DecimalMark marks[] = {DecimalMark::Comma, DecimalMark::Point, DecimalMark::Unknown};
  const DecimalMark mark = marks[pick % 3];
  for (const AnswerFigure& figure : formula.figures) {
    const std::size_t scale = figure.scales.empty() ? 0 : (pick / 3) % figure.scales.size();
    const AnswerReading first = read_answer(text, figure, 0, mark);
    const AnswerReading other = read_answer(text, figure, scale, mark);
    if ((first.state == AnswerReading::State::Empty) != blank(text)) fail("a blank answer not empty, or the reverse", text);
    if (first.state != other.state) fail("a column's scale changed whether an answer reads", text);
    // Only a bare number is in its column's scale.
    const bool bare = text.find_first_not_of("0123456789+-.,eE \t\n\r\v\f") == std::string_view::npos;
    if (first.state == AnswerReading::State::Read && !bare && !same_bits(first.value, other.value) &&
        !(first.value != first.value && other.value != other.value)) {
      fail("a figure with its unit or prefix read by its column's scale", text);
    }
  }
}

// A sheet of every figure of the formula, each line of the text the answer
// of them all, on a circuit of ones.
void check_table(const FormulaFigures& formula, std::string_view text) {
  std::string sheet = "alumno";
  for (const InputField& field : formula.formula->inputs) sheet.append(";").append(field.name);
  for (const AnswerFigure& figure : formula.figures) sheet.append(";").append(figure.name);
  sheet += '\n';
  std::size_t rows = 0;
  for (std::size_t start = 0; start <= text.size() && rows < 8; ++rows) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    std::replace_if(line.begin(), line.end(), [](char c) { return c == ';' || c == '"' || c == '\r'; }, ' ');
    sheet += "ana";
    for (const InputField& field : formula.formula->inputs) sheet += field.answer ? ";2" : ";1";
    for (std::size_t i = 0; i < formula.figures.size(); ++i) sheet.append(";").append(line);
    sheet += '\n';
    start = end + 1;
  }
  StringHost host("");
  StringSource source(sheet, 7);
  AnswerTableOptions options;
  options.correct = true;
  const int status = run_answer_table(*formula.formula, source, host, options);
  if (status < 0 || status > 2) fail("a corrected table's status", text);
  if (status != 2) {
    const auto written = std::count(host.output_text().begin(), host.output_text().end(), '\n');
    if (static_cast<std::size_t>(written) != rows + 1) fail("a corrected table lost a row", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<FormulaFigures>& all = all_figures();
  const FormulaFigures& formula = all[data[0] % all.size()];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (text.size() <= 256) check_readings(formula, text, data[0]);
  check_table(formula, text);
  StringHost host(text, 5);
  run_with_arguments(host, {"-c"});
  return 0;
}

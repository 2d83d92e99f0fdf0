// Every pass of every transcript run again as a row of an answer table: each
// figure the table writes for it, in every scale, is one that pass's screen
// printed, with the same digits, and each verdict is in the screen's words;
// a pass given an infinity is a row the table refuses.
// Then a class exported by a real spreadsheet in Spanish style, in each of
// the forms spreadsheets write: every form gives the figures of the form
// without thousands points, and those are the dialogue's for the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/answer_table.h"
#include "app/command_line.h"
#include "app/dialogue_listeners.h"
#include "app/menu.h"
#include "core/runtime/dialogue.h"
#include "core/runtime/figures.h"
#include "formulas/registry.h"
#include "platform/csv.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"
#include "tests/lib/test_files.h"

namespace {

// A value the pass was given.
struct GivenValue {
  std::string_view name;
  double value;
};

// One finished pass of the dialogue: its formula, the values it was given,
// what its present step reported, and where its screen begins in the
// output.
struct Pass {
  const Formula* formula;
  std::vector<GivenValue> inputs;
  std::vector<Figure> figures;
  std::size_t output_start;
};

// Prints as the dialogue does and records each pass on the side. A pass's
// screen begins with the first thing it shows, after the prompts asked
// first: everything its screen shows comes after that point of the output
// and before the next pass's.
class PassRecorder : public Screen, public PassListener {
 public:
  PassRecorder(Console& console, const StringSink& sink)
      : console_(console), sink_(sink), screen_(console), figures_(Scales::Every) {}

  void clear() override {
    begin();
    screen_.clear();
  }
  void text(std::string_view literal) override {
    begin();
    screen_.text(literal);
  }
  void line(const ScreenLine& line) override {
    begin();
    screen_.line(line);
    figures_.line(line);
  }
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override {
    begin();
    screen_.verdict(verdict, holds, when_holds);
    figures_.verdict(verdict, holds, when_holds);
  }
  void pass_done(const Formula& formula, const GivenValues& given) override {
    Pass pass{&formula, {}, figures_.figures(), starts_.back()};
    for_each_given(formula.inputs, given, [&pass](std::string_view name, double value) {
      pass.inputs.push_back({name, value});
    });
    passes_.push_back(std::move(pass));
    figures_.start_pass();
    in_pass_ = false;
  }

  const std::vector<Pass>& passes() const { return passes_; }
  // Where the screen of the pass beginning at `start` ends.
  std::size_t end_of(std::size_t start) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), start);
    return next == starts_.end() ? sink_.text.size() : *next;
  }

 private:
  void begin() {
    if (in_pass_) return;
    in_pass_ = true;
    console_.flush();
    starts_.push_back(sink_.text.size());
  }

  Console& console_;
  const StringSink& sink_;
  ConsoleScreen screen_;
  FigureCollector figures_;
  std::vector<Pass> passes_;
  std::vector<std::size_t> starts_;
  bool in_pass_ = false;
};

// A stored value as text that reads back as the same float; infinities,
// which cannot be typed as such, as a number too large for a float.
std::string typed(double value) {
  if (std::isinf(value)) return value < 0 ? "-1e39" : "1e39";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  return std::string(buffer, result.ptr);
}

// A table of one row with the pass's values; an input the pass was not
// asked for is an empty cell.
std::string table_input(const Formula& formula, const Pass& pass) {
  std::string csv;
  for (const InputField& field : formula.inputs) csv += std::string(csv.empty() ? "" : ",") + field.name;
  csv += '\n';
  bool first = true;
  for (const InputField& field : formula.inputs) {
    if (!first) csv += ',';
    first = false;
    for (const GivenValue& value : pass.inputs) {
      if (value.name == field.name) csv += field.answer ? std::to_string(static_cast<int>(value.value)) : typed(value.value);
    }
  }
  return csv + '\n';
}

// The options a transcript's NAME.args gives its session.
Options options_of(const std::vector<std::string>& arguments) {
  CommandWords words(arguments);
  return parse_command_line(words.argc(), words.argv()).options;
}

// Whether the pass was given an infinity, which a dialogue on a pipe takes
// as typed ("1e999999999") and a table refuses as beyond single precision.
bool given_an_infinity(const Pass& pass) {
  return std::any_of(pass.inputs.begin(), pass.inputs.end(), [](const GivenValue& given) { return std::isinf(given.value); });
}

// A table whose row holds an infinity: told, no figure written, status 1.
void expect_refused(const Formula& formula, const std::string& csv, const std::string& name) {
  StringHost host("");
  StringSource source(csv);
  EXPECT_EQ(run_answer_table(formula, source, host), 1) << name << ": " << csv;
  EXPECT_NE(host.errors().find("es demasiado grande (máximo 3.4e38)"), std::string::npos) << name << ": " << host.errors();
}

// The table's header and its one row.
std::vector<CsvRecord> run_table_on(const Formula& formula, const std::string& csv) {
  StringHost host("");
  StringSource source(csv);
  EXPECT_EQ(run_answer_table(formula, source, host), 0) << csv;
  EXPECT_EQ(host.errors(), "") << csv;
  StringSource written(host.output_text());
  CsvReader reader(written);
  std::vector<CsvRecord> records(2);
  EXPECT_EQ(reader.next(records[0]), CsvReader::Result::Record);
  EXPECT_EQ(reader.next(records[1]), CsvReader::Result::Record);
  return records;
}

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Whether `screen` prints `figure` as a whole number, not inside a longer one.
bool prints_number(std::string_view screen, std::string_view figure) {
  for (std::size_t at = screen.find(figure); at != std::string_view::npos; at = screen.find(figure, at + 1)) {
    const bool starts = at == 0 || !is_number_char(screen[at - 1]);
    const std::size_t end = at + figure.size();
    const bool ends = end == screen.size() || !(screen[end] >= '0' && screen[end] <= '9');
    if (starts && ends) return true;
  }
  return false;
}

TEST(TableCrossCheck, EveryFigureOfEveryTranscriptPassIsOnItsScreen) {
  std::size_t passes = 0;
  std::size_t figures = 0;
  std::size_t refused = 0;
  for (const Transcript& transcript : listed_transcripts()) {
    const std::string& name = transcript.name;
    StringSource in(transcript.input, 512);
    StringSink out;
    Console console(in, out, ClearStyle::FormFeed);
    const Options options = options_of(transcript.arguments);
    if (options.prefixes) console.set_value_syntax(ValueSyntax::Prefixed);
    PassRecorder recorder(console, out);
    const DialogueListeners listeners(options, console, recorder, &recorder);
    run_session(console, listeners.display());
    ASSERT_EQ(out.text, transcript.output) << name;

    for (const Pass& pass : recorder.passes()) {
      const Formula* formula = pass.formula;
      const std::string csv = table_input(*formula, pass);
      if (given_an_infinity(pass)) {
        expect_refused(*formula, csv, name);
        ++refused;
        continue;
      }
      const std::vector<CsvRecord> table = run_table_on(*formula, csv);
      const std::string_view screen =
          std::string_view(out.text).substr(pass.output_start, recorder.end_of(pass.output_start) - pass.output_start);
      // The dialogue has seen the figures of the analyses its passes ran so
      // far; the table has a column for every figure of every analysis.
      std::map<std::string, std::string_view> cells;
      for (std::size_t i = formula->inputs.size(); i < table[0].size; ++i) cells[table[0].cells[i]] = table[1][i];
      std::size_t shown = 0;
      std::map<std::string, bool> verdicts;
      for (const Figure& figure : pass.figures) {
        verdicts[FigureCollector::column_name(figure)] = figure.is_verdict;
        const auto cell = cells.find(FigureCollector::column_name(figure));
        ASSERT_NE(cell, cells.end()) << name << ": no column " << FigureCollector::column_name(figure);
        EXPECT_EQ(cell->second, figure.shown ? figure.text : std::string()) << name << ": " << cell->first;
        if (!cell->second.empty()) ++shown;
      }
      for (const auto& [column, cell] : cells) {
        if (cell.empty()) continue;
        --shown;
        ++figures;
        if (verdicts[column]) {
          EXPECT_NE(screen.find(cell), std::string_view::npos) << name << ": " << column << " = " << cell;
        } else {
          EXPECT_TRUE(prints_number(screen, cell))
              << name << ": " << column << " = " << cell << " not on the screen\n"
              << screen;
        }
      }
      EXPECT_EQ(shown, 0u) << name << ": the table shows figures the pass did not";
      ++passes;
    }
  }
  // Every formula's transcripts hold passes; they are all checked.
  EXPECT_GE(passes, 60u);
  EXPECT_GE(figures, 1000u);
  EXPECT_GE(refused, 1u);  // faults_absurd_numbers
}

// The table written for a file's bytes, as records.
std::vector<std::vector<std::string>> answered(const Formula& formula, const std::string& csv) {
  StringHost host("");
  StringSource source(csv);
  EXPECT_EQ(run_answer_table(formula, source, host), 0) << host.errors();
  StringSource written(host.output_text());
  CsvReader reader(written);
  CsvRecord record;
  std::vector<std::vector<std::string>> records;
  while (reader.next(record) == CsvReader::Result::Record) {
    records.emplace_back(record.cells.begin(), record.cells.begin() + static_cast<std::ptrdiff_t>(record.size));
  }
  return records;
}

std::string with_points(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// The dialogue's one pass on a row of the class, typed as the cells stand
// (the sheet's inputs follow its first column in the dialogue's order; an
// empty answer is no analysis): its figures, and the screen it printed.
std::pair<std::vector<Figure>, std::string> dialogue_pass(const Formula& formula,
                                                          const std::vector<std::string>& row) {
  std::string session = std::to_string(formula.number()) + "\n";
  int answer = 0;
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    const InputField& field = formula.inputs[i];
    const std::string& cell = row[i + 1];
    if (field.answer) {
      answer = cell.empty() ? 3 : std::stoi(cell);
      session += std::to_string(answer) + "\n";
    } else if (field.asked_when == 0 || field.asked_when == answer) {
      session += cell + "\n";
    }
  }
  session += "2\n2\n";
  StringSource in(session);
  StringSink out;
  Console console(in, out, ClearStyle::FormFeed);
  PassRecorder recorder(console, out);
  PassListener* const listeners[] = {&recorder};
  run_session(console, {recorder, listeners});
  EXPECT_EQ(recorder.passes().size(), 1u) << session;
  if (recorder.passes().empty()) return {};
  return {recorder.passes()[0].figures, out.text};
}

TEST(TableCrossCheck, SpreadsheetExportsGiveTheDialoguesFigures) {
  const std::filesystem::path calc = std::filesystem::path(TABLE_DIR) / "calc";
  std::size_t rows = 0;
  std::size_t sheets = 0;
  for (const Formula* formula : formulas()) {
    std::string name(1, 'f');
    name += std::to_string(formula->number());
    // A formula the class has no sheet for has nothing to check here.
    const std::string plain = read_file(calc / (name + "_sin_puntos.csv"));
    if (plain.empty()) continue;
    ++sheets;
    const auto expected = answered(*formula, plain);
    StringSource plain_source(plain);
    CsvReader plain_reader(plain_source);
    CsvRecord record;
    ASSERT_EQ(plain_reader.next(record), CsvReader::Result::Record);
    const std::size_t first_figure = record.size;
    // The figures of each row are the dialogue's for its values.
    for (std::size_t r = 1; plain_reader.next(record) == CsvReader::Result::Record; ++r, ++rows) {
      const std::vector<std::string> cells(record.cells.begin(),
                                           record.cells.begin() + static_cast<std::ptrdiff_t>(record.size));
      const auto [figures, screen] = dialogue_pass(*formula, cells);
      std::map<std::string, std::string> table_cells;
      for (std::size_t i = first_figure; i < expected[0].size(); ++i) table_cells[expected[0][i]] = expected[r][i];
      std::size_t compared = 0;
      for (const Figure& figure : figures) {
        const auto cell = table_cells.find(FigureCollector::column_name(figure));
        ASSERT_NE(cell, table_cells.end()) << name << ": " << FigureCollector::column_name(figure);
        const std::string shown = figure.shown ? figure.text : std::string();
        EXPECT_EQ(figure.is_verdict ? cell->second : with_points(cell->second), shown) << name << " row " << r;
        if (!figure.is_verdict && figure.shown) {
          EXPECT_TRUE(prints_number(screen, figure.text)) << figure.text;
        }
        ++compared;
      }
      EXPECT_GE(compared, 10u) << name;
    }
    // Every other form the spreadsheets write: the same figures.
    for (const char* form : {"puntos", "sep", "cr", "comas", "unicode", "windows1252"}) {
      const std::string bytes = read_file(calc / (name + "_" + form + ".csv"));
      const auto got = answered(*formula, bytes);
      ASSERT_EQ(got.size(), expected.size()) << name << " " << form;
      for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), expected[r].size()) << name << " " << form << " row " << r;
        for (std::size_t i = first_figure; i < got[r].size(); ++i) {
          EXPECT_EQ(with_points(got[r][i]), with_points(expected[r][i])) << name << " " << form << " " << expected[0][i];
        }
      }
    }
    // The form with thousands points has some to read.
    EXPECT_NE(read_file(calc / (name + "_puntos.csv")).find('.'), std::string::npos) << name;
  }
  EXPECT_GE(sheets, 6u);
  EXPECT_GE(rows, 40u);
}

}  // namespace

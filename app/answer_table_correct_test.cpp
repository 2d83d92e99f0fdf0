// Answer tables correcting the students' sheets: for a circuit of every
// formula, sheets made here from the program's own figures (all right to 3
// and to 4 significant figures; an early figure slipped by a unit prefix,
// the decimal point or the sign, with every later figure worked from the
// slip; zero, infinite and NaN figures), marked by --tabla N --corregir;
// then the columns, units, cells that cannot be read, the tolerance and the
// class summary on small sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/answer_table.h"
#include "core/marking/sheet_answers.h"
#include "core/numbers/books.h"
#include "formulas/registry.h"
#include "platform/csv.h"
#include "platform/text_source.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"

namespace {

// A circuit of a formula: a value per input (an answer's slot unused) and
// the sub-menu's answer.
struct Circuit {
  int formula;
  std::vector<float> values;
  int answer;
};

const Circuit kCircuits[] = {
    {9, {1000, 1000, 1e-6f}, 0},
    {12, {12, 1000, 2000, 2000}, 0},
    {36, {5, 0, 10, 100000, 1000, 2000, 100, 0, 0.2f, 0}, 1},
    {36, {5, 0, 10, 100000, 1000, 2000, 100, 0, 0, 10000}, 2},
    {49, {5, 0.01f, 12, 12, 22000, 10000, 2200, 3300, 100, 47000, 10000, 3300, 1000, 0, 150, 10000}, 0},
    {49, {5, 0.01f, 12, 12, 22000, 10000, 2200, 3300, 100, 47000, 10000, 3300, 1000, 1, 150, 10000}, 0},
    {71, {100, 1000, 12, 10000, 5000, 100, 200, 2, 470}, 0},
    {108, {150, 25, 62.5f, 0.7f, 10, 1.5f, 0.5f}, 0},
};

std::string shortest(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return {text, end};
}

// As a student writes a figure rounded to `digits` significant figures.
std::string rounded(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1).ptr;
  return {text, end};
}

// A figure of the circuit's pass as the screen shows it, in its first unit,
// and the stored figure it is, if it is one as it stands.
struct ProgramFigure {
  AnswerFigure figure;
  double value;
  std::string_view stored_as;  // the book's name; empty for a figure formed for printing
};

struct ProgramPass {
  std::vector<ProgramFigure> figures;
};

std::vector<Quantity> quantities(const Circuit& circuit) {
  return {circuit.values.begin(), circuit.values.end()};
}

// The figures a pass of `circuit` shows, with the figures of the sheet
// `sheet` given in place of the program's (none: the program's own).
ProgramPass pass_of(const Circuit& circuit, std::span<const SheetValue> sheet = {}) {
  const Formula& formula = *find_formula(circuit.formula);
  const std::vector<Quantity> values = quantities(circuit);
  FigureCollector collector(Scales::Every, FigureTexts::Left);
  Recorder recorder;
  SheetBook book(recorder, sheet);
  GivenInputs inputs({values, circuit.answer});
  formula.traced_pass(book, inputs, collector);
  std::vector<bool> worked;
  for (const Figure& figure : collector.figures()) {
    const NodeKind kind = figure.node == kNoNode ? NodeKind::literal : recorder[figure.node].kind;
    worked.push_back(figure.shown && kind != NodeKind::input && kind != NodeKind::constant && kind != NodeKind::literal);
  }
  ProgramPass pass;
  for (const AnswerFigure& figure : answer_figures(collector, formula.inputs, worked, formula.text.figure_units)) {
    const Figure& shown = collector.figures()[figure.first];
    if (!shown.shown) continue;
    const bool stored = shown.node != kNoNode && recorder[shown.node].kind == NodeKind::figure;
    pass.figures.push_back({figure, shown.value, stored ? recorder[shown.node].name : std::string_view()});
  }
  return pass;
}

using Row = std::map<std::string, std::string>;

struct Corrected {
  int status;
  std::vector<Row> rows;
  std::string errors;
};

std::vector<std::vector<std::string>> records_of(const std::string& csv) {
  StringSource source(csv);
  Utf8Source text(source);
  CsvReader reader(text);
  std::vector<std::vector<std::string>> records;
  CsvRecord record;
  while (reader.next(record) == CsvReader::Result::Record) {
    std::vector<std::string> cells(record.size);
    for (std::size_t i = 0; i < record.size; ++i) cells[i] = record[i];
    records.push_back(std::move(cells));
  }
  return records;
}

Corrected correct(int formula, const std::string& csv, double tolerance = kDefaultTolerance, ByteSink* summary = nullptr) {
  StringHost host("");
  StringSource input(csv);
  AnswerTableOptions options;
  options.correct = true;
  options.tolerance = tolerance;
  options.summary = summary;
  Corrected corrected{run_answer_table(*find_formula(formula), input, host, options), {}, host.errors()};
  const auto records = records_of(host.output_text());
  for (std::size_t r = 1; r < records.size(); ++r) {
    Row& row = corrected.rows.emplace_back();
    for (std::size_t c = 0; c < records[r].size() && c < records[0].size(); ++c) row[records[0][c]] = records[r][c];
  }
  return corrected;
}

// A number as a Spanish spreadsheet writes it: a decimal comma.
std::string with_comma(std::string text) {
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// A sheet of one row, as a Spanish spreadsheet writes it (';', decimal
// commas): the circuit's inputs, then a column per figure given.
std::string sheet_csv(const Circuit& circuit, const std::vector<std::pair<std::string, std::string>>& answers) {
  const Formula& formula = *find_formula(circuit.formula);
  std::string header = "alumno";
  std::string row = "ana";
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    header += ';';
    header += formula.inputs[i].name;
    const bool blank = !formula.inputs[i].answer && formula.inputs[i].asked_when != 0 &&
                       formula.inputs[i].asked_when != circuit.answer;
    row += ';';
    if (formula.inputs[i].answer) {
      row += std::to_string(circuit.answer);
    } else if (!blank) {
      row += with_comma(shortest(circuit.values[i]));
    }
  }
  for (const auto& [name, value] : answers) {
    header += ';';
    header += name;
    row += ';';
    row += with_comma(value);
  }
  return header + "\n" + row + "\n";
}

std::string name_of(const ProgramFigure& figure) { return std::string(figure.figure.name); }

std::string circuit_name(const Circuit& circuit) {
  std::string name = "F";
  name += std::to_string(circuit.formula);
  name += " answer ";
  name += std::to_string(circuit.answer);
  if (circuit.formula == 49) {
    name += " D ";
    name += shortest(circuit.values[13]);
  }
  return name;
}

// A sheet of every figure of a pass, each rounded to `digits` figures.
std::vector<std::pair<std::string, std::string>> answers_of(const ProgramPass& pass, int digits) {
  std::vector<std::pair<std::string, std::string>> answers(pass.figures.size());
  std::transform(pass.figures.begin(), pass.figures.end(), answers.begin(), [digits](const ProgramFigure& figure) {
    return std::pair(name_of(figure), rounded(figure.value, digits));
  });
  return answers;
}

TEST(CorrectingSheets, EveryFigureRightToThreeAndToFourFiguresIsBien) {
  for (const Circuit& circuit : kCircuits) {
    const ProgramPass program = pass_of(circuit);
    ASSERT_FALSE(program.figures.empty());
    for (const int digits : {3, 4}) {
      const Corrected corrected = correct(circuit.formula, sheet_csv(circuit, answers_of(program, digits)));
      SCOPED_TRACE(circuit_name(circuit) + " to " + std::to_string(digits) + " figures");
      EXPECT_EQ(corrected.status, 0) << corrected.errors;
      ASSERT_EQ(corrected.rows.size(), 1u);
      const Row& row = corrected.rows[0];
      for (const ProgramFigure& figure : program.figures) {
        EXPECT_EQ(row.at(name_of(figure) + " nota"), "bien") << name_of(figure) << " " << rounded(figure.value, digits);
        EXPECT_EQ(row.at(name_of(figure) + " motivo"), "");
      }
      EXPECT_EQ(row.at("bien"), std::to_string(program.figures.size()));
      EXPECT_EQ(row.at("arrastrado"), "0");
      EXPECT_EQ(row.at("mal"), "0");
      EXPECT_EQ(row.at("primer error"), "");
    }
  }
}

// How a student slips on a figure: its value as written, and the reason
// that names the slip.
struct Slip {
  const char* kind;
  double (*slipped)(double value);
};
const Slip kSlips[] = {
    {"escala", [](double v) { return v * 1000; }},
    {"coma", [](double v) { return v * 10; }},
    {"signo", [](double v) { return -v; }},
};

std::string reason_of(const Slip& slip, const AnswerFigure& figure) {
  const std::string kind = slip.kind;
  if (kind == "coma") return "coma: 10 veces";
  if (kind == "signo") return "signo: el opuesto";
  const auto milli = std::find_if(figure.scales.begin(), figure.scales.end(),
                                  [](const UnitScale& scale) { return scale.factor == 1000; });
  if (milli == figure.scales.end()) return "";
  return "escala: en " + std::string(milli->unit) + ", no en " + std::string(figure.scales[0].unit);
}

// The first stored figure shown with a scale a thousand times its first,
// that a later figure is worked from.
const ProgramFigure* early_figure(const Circuit& circuit, const ProgramPass& program) {
  for (const ProgramFigure& figure : program.figures) {
    if (figure.stored_as.empty() || figure.value == 0 || !std::isfinite(figure.value)) continue;
    const bool has_milli = std::any_of(figure.figure.scales.begin(), figure.figure.scales.end(),
                                       [](const UnitScale& scale) { return scale.factor == 1000; });
    if (!has_milli) continue;
    const SheetValue sheet[] = {{figure.stored_as, static_cast<float>(-figure.value)}};
    const ProgramPass slipped = pass_of(circuit, sheet);
    for (std::size_t i = 0; i < slipped.figures.size(); ++i) {
      if (slipped.figures[i].figure.name != figure.figure.name && slipped.figures[i].value != program.figures[i].value) {
        return &figure;
      }
    }
  }
  return nullptr;
}

bool within(double a, double b, double tolerance) {
  if (std::isnan(b)) return std::isnan(a);
  if (!std::isfinite(b)) return a == b;
  return std::fabs(a - b) <= tolerance * std::fabs(b);
}

// One early figure slipped, every later figure worked from the slip: the
// slip is mal with its reason, each figure the slip changes is arrastrado
// from it, and every other is bien.
TEST(CorrectingSheets, AnEarlySlipIsMalAndWhatIsWorkedFromItArrastrado) {
  for (const Circuit& circuit : kCircuits) {
    const ProgramPass program = pass_of(circuit);
    const ProgramFigure* early = early_figure(circuit, program);
    // Formula 108's one figure a later one is worked from, RDA, is in C/W,
    // which has no prefixed units.
    if (circuit.formula == 108 && early == nullptr) continue;
    ASSERT_NE(early, nullptr) << circuit_name(circuit);
    for (const Slip& slip : kSlips) {
      SCOPED_TRACE(circuit_name(circuit) + ": " + name_of(*early) + " " + slip.kind);
      const auto written = static_cast<float>(slip.slipped(early->value));
      const SheetValue sheet[] = {{early->stored_as, written}};
      const ProgramPass worked = pass_of(circuit, sheet);
      ASSERT_EQ(worked.figures.size(), program.figures.size());
      const Corrected corrected = correct(circuit.formula, sheet_csv(circuit, answers_of(worked, 5)));
      ASSERT_EQ(corrected.rows.size(), 1u) << corrected.errors;
      const Row& row = corrected.rows[0];
      int carried = 0;
      for (std::size_t i = 0; i < worked.figures.size(); ++i) {
        const std::string name = name_of(worked.figures[i]);
        if (name == name_of(*early)) {
          EXPECT_EQ(row.at(name + " nota"), "mal");
          EXPECT_EQ(row.at(name + " motivo"), reason_of(slip, early->figure));
        } else if (within(worked.figures[i].value, program.figures[i].value, kDefaultTolerance)) {
          EXPECT_EQ(row.at(name + " nota"), "bien") << name;
        } else {
          EXPECT_EQ(row.at(name + " nota"), "arrastrado") << name << " " << worked.figures[i].value;
          EXPECT_EQ(row.at(name + " motivo"), "de " + name_of(*early)) << name;
          ++carried;
        }
      }
      EXPECT_GT(carried, 0);
      EXPECT_EQ(row.at("mal"), "1");
      EXPECT_EQ(row.at("arrastrado"), std::to_string(carried));
      EXPECT_EQ(row.at("primer error"), name_of(*early));
    }
  }
}

// The marks and reasons of a corrected row's figures, "IB bien", "IC mal
// signo: el opuesto", in the order named.
std::vector<std::string> marks_of(const Row& row, const std::vector<std::string>& names) {
  std::vector<std::string> marks;
  for (const std::string& name : names) {
    std::string mark = name + " " + row.at(name + " nota");
    if (!row.at(name + " motivo").empty()) mark += " " + row.at(name + " motivo");
    marks.push_back(mark);
  }
  return marks;
}

const char* const kBiasHeader = "alumno;VBB;VEE;VCC;RB;RE;RC;B;analisis;VCES;RL;";
// IB 21,393 uA, IC 2,1393 mA, IE 2,1607 mA, VCE 3,5607 V.
const char* const kBiasCircuit = "ana;5;0;10;100000;1000;2000;100;;;;";

// IC with the wrong sign; IE worked from it, VCE from IE and IC: carried
// through two levels, each naming the slip it came from.
TEST(CorrectingSheets, ACarriedErrorThroughTwoLevels) {
  const Corrected corrected =
      correct(36, std::string(kBiasHeader) + "IB;IC;IE;VCE\n" + kBiasCircuit + "0,0000214;-0,00214;-0,00212;16,4\n");
  ASSERT_EQ(corrected.rows.size(), 1u);
  EXPECT_EQ(marks_of(corrected.rows[0], {"IB", "IC", "IE", "VCE"}),
            (std::vector<std::string>{"IB bien", "IC mal signo: el opuesto", "IE arrastrado de IC", "VCE arrastrado de IC"}));
  EXPECT_EQ(corrected.rows[0].at("primer error"), "IC");
}

// The units a column names or a cell writes, in every spelling; a bare
// number in the unit of its column.
TEST(CorrectingSheets, UnitsOfColumnsAndCells) {
  const Corrected corrected = correct(
      36, std::string(kBiasHeader) + "IB (uA);IC (\xC2\xB5\x41);IE (mA);VCE\n" + kBiasCircuit + "21,39;2139;2,161;3,561\n" +
              kBiasCircuit + "21,39 uA;2,139 mA;0,002161 A;3561 mV\n" + kBiasCircuit + "21,39u;2139 \xCE\xBC\x41;2,161m;3,561 V\n" +
              kBiasCircuit + "0,0214;2,139;2161;3561\n");
  ASSERT_EQ(corrected.rows.size(), 4u) << corrected.errors;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(marks_of(corrected.rows[i], {"IB", "IC", "IE", "VCE"}),
              (std::vector<std::string>{"IB bien", "IC bien", "IE bien", "VCE bien"}))
        << "row " << i;
  }
  // Each bare number read in its column's unit, and its slip told from it;
  // IC worked from the slipped IB.
  EXPECT_EQ(marks_of(corrected.rows[3], {"IB", "IC", "IE", "VCE"}),
            (std::vector<std::string>{"IB mal escala: en mA, no en uA", "IC arrastrado de IB", "IE mal escala: en uA, no en mA",
                                      "VCE mal escala: en mV, no en V"}));
}

// Figures that are exactly 0, from terms that are 0, take only 0; infinite
// figures take only themselves, written as the screen writes them; a NaN
// figure is left unmarked, with the reason.
TEST(CorrectingSheets, ZeroInfiniteAndNaNFigures) {
  const Circuit zero{36, {0.7f, 0, 10, 100000, 1000, 2000, 100, 0, 0, 0}, 0};    // no base current
  const Circuit divided{12, {10, 0, 0, 1000}, 0};                                  // R1 + R2 = 0
  for (const Circuit& circuit : {zero, divided}) {
    SCOPED_TRACE(circuit_name(circuit));
    const ProgramPass program = pass_of(circuit);
    std::vector<std::pair<std::string, std::string>> right;
    std::vector<std::pair<std::string, std::string>> wrong;
    std::vector<std::string> special;
    std::vector<std::string> no_value;
    for (const ProgramFigure& figure : program.figures) {
      right.emplace_back(name_of(figure), rounded(figure.value, 4));
      if (figure.value == 0 || !std::isfinite(figure.value)) {
        special.push_back(name_of(figure));
        wrong.emplace_back(name_of(figure), "1");
        if (std::isnan(figure.value)) no_value.push_back(name_of(figure));
      }
    }
    ASSERT_FALSE(special.empty());
    const Corrected all_right = correct(circuit.formula, sheet_csv(circuit, right));
    ASSERT_EQ(all_right.rows.size(), 1u);
    for (const ProgramFigure& figure : program.figures) {
      const bool none = std::isnan(figure.value);
      EXPECT_EQ(all_right.rows[0].at(name_of(figure) + " nota"), none ? "" : "bien") << name_of(figure) << " " << rounded(figure.value, 4);
    }
    const Corrected off = correct(circuit.formula, sheet_csv(circuit, wrong));
    ASSERT_EQ(off.rows.size(), 1u);
    for (const std::string& name : special) {
      const bool none = std::find(no_value.begin(), no_value.end(), name) != no_value.end();
      EXPECT_EQ(off.rows[0].at(name + " nota"), none ? "" : "mal") << name;
      if (none) {
        EXPECT_EQ(off.rows[0].at(name + " motivo"), "sin valor: 0/0") << name;
      }
    }
  }
}

// A cell that cannot be read is said so, on standard error and in its
// reason; its figure is left unmarked and the row is kept, as are the rows
// after it. An empty cell is no answer.
TEST(CorrectingSheets, CellsThatCannotBeReadAreSaid) {
  const Corrected corrected = correct(36, std::string(kBiasHeader) + "IB;IC;IE;VCE\n" + kBiasCircuit +
                                              "21,4 mV;2,139 mA;dos;\n" + kBiasCircuit + "21,4u;;;3,56\n");
  EXPECT_EQ(corrected.status, 1);
  ASSERT_EQ(corrected.rows.size(), 2u);
  const Row& first = corrected.rows[0];
  EXPECT_EQ(marks_of(first, {"IB", "IC", "IE", "VCE"}),
            (std::vector<std::string>{"IB  no es un número", "IC bien", "IE  no es un número", "VCE "}));
  EXPECT_EQ(first.at("bien"), "1");
  EXPECT_EQ(first.at("mal"), "0");
  EXPECT_EQ(marks_of(corrected.rows[1], {"IB", "IC", "IE", "VCE"}),
            (std::vector<std::string>{"IB bien", "IC ", "IE ", "VCE bien"}));
  EXPECT_EQ(corrected.errors,
            "autocorreccion: entrada, línea 2, columna IB: '21,4 mV' no es un número (no es una unidad de IB (A))\n"
            "autocorreccion: entrada, línea 2, columna IE: 'dos' no es un número\n");
}

// No column is passed over in silence: each that is no input, no figure
// and no mark's column is named once, with the figure whose name is close
// to it, and the exit status stays what it would be (a teacher's own
// columns, grupo or DNI, are no fault). A figure's column may bear the
// name its working gives it (DUTY). A figure's name with a unit it is not
// shown in says which units its column may have (the screens' and the
// other prefixed ones of its unit), or that it has none.
TEST(CorrectingSheets, NoColumnPassedOverInSilence) {
  const Corrected duty = correct(9,
                                 "alumno;DNI;RA;RB;C;Duty Cycle segun hoja de datos (porciento);Ciclo de trabajo (%);"
                                 "T alto (s);DUTY\nana;123;1000;1000;0,000001;33;33;0,0014;33,3\n");
  EXPECT_EQ(duty.status, 0);
  EXPECT_EQ(duty.errors,
            "autocorreccion: entrada: columna 'DNI' no es una cifra de la fórmula 9; se copia sin corregir\n"
            "autocorreccion: entrada: columna 'Duty Cycle segun hoja de datos (porciento)' no es una cifra de la "
            "fórmula 9; ¿Duty Cicle segun hoja de datos? Se copia sin corregir\n"
            "autocorreccion: entrada: columna 'Ciclo de trabajo (%)' no es una cifra de la fórmula 9; se copia sin "
            "corregir\n"
            "autocorreccion: entrada: columna 'T alto (s)' no es una cifra de la fórmula 9; se copia sin corregir\n");
  ASSERT_EQ(duty.rows.size(), 1u);
  EXPECT_EQ(duty.rows[0].at("Duty Cicle segun hoja de datos nota"), "bien");
  EXPECT_EQ(duty.rows[0].at("bien"), "1");
  const Corrected zo2 = correct(49, std::string("alumno;Vo;Vi;VCC;VEE;R1;R2;RE1;RC1;B1;R3;R4;RC2;RE2;D;B2;RL;Zo2 (ohms);"
                                                "IB1 (V)\nana;5;0,01;12;12;22000;10000;2200;3300;100;47000;10000;3300;"
                                                "1000;0;150;10000;3162;1\n"));
  EXPECT_EQ(zo2.status, 1);
  // Zo2 is an impedance in ohms, though its line names no unit: its
  // column may say so (3162 for the worked example's 3161.98).
  EXPECT_EQ(zo2.errors, "autocorreccion: entrada: la columna 'IB1 (V)' no se corrige: IB1 va en A, mA, uA, nA, kA\n");
  ASSERT_EQ(zo2.rows.size(), 1u);
  EXPECT_EQ(zo2.rows[0].at("Zo2 nota"), "bien");
}

// The output: the input's columns as they came, a student's column named
// as a figure column of the answer " hoja"; a mark and a reason per figure
// answered, in screen order; the counts; then the figures.
TEST(CorrectingSheets, TheColumnsOfTheCorrectedTable) {
  StringHost host("");
  const std::string sheet =
      std::string("alumno;VBB;VEE;VCC;RB;RE;RC;B;analisis;VCES;RL;VCE (V);IB (A)\n") + kBiasCircuit + "3,56;0,0000214\n";
  StringSource input(sheet);
  AnswerTableOptions options;
  options.correct = true;
  EXPECT_EQ(run_answer_table(*find_formula(36), input, host, options), 0);
  const auto records = records_of(host.output_text());
  ASSERT_EQ(records.size(), 2u);
  const std::vector<std::string> start(records[0].begin(), records[0].begin() + 25);
  EXPECT_EQ(start, (std::vector<std::string>{"alumno", "VBB", "VEE", "VCC", "RB", "RE", "RC", "B", "analisis", "VCES", "RL",
                                             "VCE (V) hoja", "IB (A) hoja", "IB nota", "IB motivo", "VCE nota", "VCE motivo",
                                             "bien", "arrastrado", "mal", "primer error", "VBE", "IB (A)", "IB (mA)",
                                             "IB (uA)"}));
  EXPECT_EQ(records[1][11], "3,56");
  EXPECT_EQ(records[1][13], "bien");
  EXPECT_EQ(records[1][22], "0,000021");
  // The corrected table corrected again: its own marks written anew.
  StringHost again("");
  StringSource corrected(host.output_text());
  EXPECT_EQ(run_answer_table(*find_formula(36), corrected, again, options), 0) << again.errors();
  const auto twice = records_of(again.output_text());
  EXPECT_EQ(twice, records);
}

TEST(CorrectingSheets, TheTolerance) {
  const std::string sheet = std::string(kBiasHeader) + "IB\n" + kBiasCircuit + "21,9u\n";  // 2,4 % off
  EXPECT_EQ(correct(36, sheet).rows[0].at("IB nota"), "mal");
  EXPECT_EQ(correct(36, sheet, 0.03).rows[0].at("IB nota"), "bien");
  EXPECT_EQ(correct(36, sheet, 0.02).rows[0].at("IB nota"), "mal");
}

// A figure this row's pass does not compute is not marked, and says so.
TEST(CorrectingSheets, AFigureOfAnotherAnalysis) {
  const Corrected corrected = correct(36, std::string(kBiasHeader) + "IB;gm\n" + kBiasCircuit + "21,4u;0,0856\n");
  ASSERT_EQ(corrected.rows.size(), 1u);
  EXPECT_EQ(marks_of(corrected.rows[0], {"IB", "gm"}), (std::vector<std::string>{"IB bien", "gm  no se calcula en esta fila"}));
}

// A figure with several columns takes, in each row, the first of its cells
// that is not empty, its slips told from that column's unit.
TEST(CorrectingSheets, SeveralColumnsOfOneFigure) {
  const Corrected corrected = correct(36, std::string(kBiasHeader) + "IB;IB (mA);IB (uA)\n" + kBiasCircuit +
                                              "0,0000214;;\n" + kBiasCircuit + ";21,4;\n" + kBiasCircuit +
                                              ";;21400\n" + kBiasCircuit + ";0,0214;21,4\n");
  EXPECT_EQ(corrected.status, 0) << corrected.errors;
  ASSERT_EQ(corrected.rows.size(), 4u);
  EXPECT_EQ(marks_of(corrected.rows[0], {"IB"}), (std::vector<std::string>{"IB bien"}));
  EXPECT_EQ(marks_of(corrected.rows[1], {"IB"}), (std::vector<std::string>{"IB mal escala: en uA, no en mA"}));
  EXPECT_EQ(marks_of(corrected.rows[2], {"IB"}), (std::vector<std::string>{"IB mal escala: en nA, no en uA"}));
  EXPECT_EQ(marks_of(corrected.rows[3], {"IB"}), (std::vector<std::string>{"IB bien"}));
  EXPECT_EQ(corrected.rows[3].at("IB (uA) hoja"), "21,4");
}

// A sheet made from an answer table, every figure column of it in place:
// the students' figures, not figures to write anew.
TEST(CorrectingSheets, ASheetWithEveryFigureColumn) {
  const std::string plain = std::string(kBiasHeader) + "\n" + kBiasCircuit + "\n";
  StringHost host("");
  StringSource input(plain);
  EXPECT_EQ(run_answer_table(*find_formula(36), input, host, {}), 0);
  std::string sheet = host.output_text();
  const std::size_t vce = sheet.find(";3,560697;");  // VCE (V) written with the wrong sign
  ASSERT_NE(vce, std::string::npos);
  sheet.replace(vce, 10, ";-3,560697;");
  const Corrected corrected = correct(36, sheet);
  ASSERT_EQ(corrected.rows.size(), 1u) << corrected.errors;
  EXPECT_EQ(marks_of(corrected.rows[0], {"IC", "VCE", "PT"}),
            (std::vector<std::string>{"IC bien", "VCE mal signo: el opuesto", "PT bien"}));
  EXPECT_EQ(corrected.rows[0].at("VCE (V) hoja"), "-3,560697");
}

// --resumen: per figure, how many rows were bien, arrastrado and mal, and
// the reason given most often.
TEST(CorrectingSheets, TheClassSummary) {
  StringSink summary;
  const Corrected corrected =
      correct(36,
              std::string(kBiasHeader) + "IB;IC;VCE\n" + kBiasCircuit + "21,4u;2,14m;3,56\n" + kBiasCircuit +
                  "21,4m;2,14;-6431\n" + kBiasCircuit + "21,4m;2,14;3,56\n" + kBiasCircuit + "-21,4u;-2,14m;\n",
              kDefaultTolerance, &summary);
  EXPECT_EQ(corrected.status, 0);
  EXPECT_EQ(summary.text,
            "figura;bien;arrastrado;mal;motivo más común;en blanco;no es un número;sin valor;primer error\n"
            "IB;1;0;3;escala: en uA, no en mA;0;0;0;3\n"
            "IC;1;3;0;de IB;0;0;0;0\n"
            "VCE;2;1;0;de IB;1;0;0;0\n");
}

TEST(CorrectingSheets, TheTemplateOfASheet) {
  StringSink out;
  write_header_template(*find_formula(12), out, ';', true);
  EXPECT_EQ(out.text,
            "\xEF\xBB\xBF" "alumno;V (V);R1 (ohms);R2 (ohms);R3 (ohms);VAB (V);IT (A);PR1 (W);PR2 (W);RP (ohms);VAB2 (V);"
            "I1M (A);I2M (A);I3M (A);PR1M (W);PR2M (W);PR3M (W)\n");
}

}  // namespace

// A pass's sheet marked whole: its fields named as the terminal's prompts,
// each typed figure read and marked as the terminal's -c marks it, the
// working of a mal one with the student's figures, the counts; a field
// that is not read is said so and left unmarked.
#include "core/marking/pass_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formulas/registry.h"

namespace {

struct Expected {
  const char* label;
  const char* typed;
  AnswerReading::State state;
  Mark mark;
  const char* reason;
};

constexpr auto kRead = AnswerReading::State::Read;
constexpr auto kEmpty = AnswerReading::State::Empty;
constexpr auto kUnread = AnswerReading::State::Unread;

void check_sheet(PassSheet& sheet, const std::vector<Expected>& expected) {
  ASSERT_EQ(sheet.fields().size(), expected.size());
  std::vector<std::string_view> typed(expected.size());
  std::transform(expected.begin(), expected.end(), typed.begin(), [](const Expected& field) { return field.typed; });
  const std::vector<PassSheet::FieldMark>& marks = sheet.mark(typed);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(sheet.fields()[i].label, expected[i].label);
    EXPECT_EQ(marks[i].state, expected[i].state);
    if (expected[i].state != kRead) continue;
    EXPECT_EQ(mark_word(marks[i].mark), mark_word(expected[i].mark));
    EXPECT_EQ(marks[i].reason, expected[i].reason);
  }
}

// 555 with RA = RB = 1000 ohms and C = 1 uF: slips of scale, decimal point
// and sign, and a figure carried from two wrong ones.
TEST(PassSheet, MarksEachFieldAsTheTerminalDoes) {
  const Formula& formula = *find_formula(9);
  const std::vector<Quantity> values = {Quantity(1000.0f), Quantity(1000.0f), Quantity(1e-6f)};
  PassSheet sheet;
  sheet.pass_ended(formula, {values, 0});
  check_sheet(sheet, {
                         {"TMON (s)", "1,1 ms", kRead, Mark::Bien, ""},
                         {"TH (s)", "1,386", kRead, Mark::Mal, "escala: en ms, no en s"},
                         {"TL (s)", "0.0693m", kRead, Mark::Mal, "coma: 0,1 veces"},
                         {"TT (s)", "1,3861", kRead, Mark::Arrastrado, "de TH, TL"},
                         {"F (Hz)", "0,48 KHz", kRead, Mark::Bien, ""},
                         {"Duty Cicle segun hoja de datos (porciento)", "", kEmpty, Mark::Mal, ""},
                         {"Duty Cicle segun definicion general (porciento)", "-66,67", kRead, Mark::Mal,
                          "signo: el opuesto"},
                     });
  const SheetSummary& summary = sheet.summary();
  EXPECT_EQ(summary.bien, 2);
  EXPECT_EQ(summary.arrastrado, 1);
  EXPECT_EQ(summary.mal, 3);
  EXPECT_EQ(summary.first_error, "TH");
  const std::vector<std::string_view> typed = {"1,1 ms", "1,386"};
  const std::vector<PassSheet::FieldMark>& marks = sheet.mark(typed);
  // In the unit written, four significant digits.
  EXPECT_EQ(marks[0].program, "1.100 ms");
  EXPECT_EQ(marks[1].program, "0.001386 s");
  EXPECT_EQ(marks[1].working,
            "  TH = (RA + RB) * 0.693 * C\n"
            "     = (1000 + 1000) * 0.693 * 0.000001\n"
            "     = 0.001386 s\n");
  EXPECT_EQ(marks[0].working, "");
  EXPECT_EQ(marks[2].state, kEmpty);
  EXPECT_EQ(sheet.summary().mal, 1);
}

TEST(PassSheet, AFigureNotReadIsSaidAndLeftUnmarked) {
  const Formula& formula = *find_formula(9);
  const std::vector<Quantity> values = {Quantity(1000.0f), Quantity(1000.0f), Quantity(1e-6f)};
  PassSheet sheet;
  sheet.pass_ended(formula, {values, 0});
  const std::vector<std::string_view> typed = {"1,1 mV", "abc", "  "};
  const std::vector<PassSheet::FieldMark>& marks = sheet.mark(typed);
  EXPECT_EQ(marks[0].state, kUnread);
  EXPECT_EQ(marks[0].notice, "'1,1 mV' no es un número (no es una unidad de TMON (s))");
  EXPECT_EQ(marks[1].state, kUnread);
  EXPECT_EQ(marks[1].notice, "'abc' no es un número");
  EXPECT_EQ(marks[2].state, kEmpty);
  EXPECT_EQ(sheet.summary().bien + sheet.summary().arrastrado + sheet.summary().mal, 0);
}

// Formula 36's bias point: a slip of scale in IB, and IC and VCE worked
// right from it; a new pass empties the sheet.
TEST(PassSheet, AnErrorCarriedForwardAndANewPass) {
  const Formula& formula = *find_formula(36);
  std::vector<Quantity> values(formula.inputs.size());
  const float circuit[] = {5, 0, 10, 100000, 1000, 2000, 100};
  for (std::size_t i = 0; i < std::size(circuit); ++i) values[i] = Quantity(circuit[i]);
  PassSheet sheet;
  sheet.pass_ended(formula, {values, 0});
  ASSERT_GE(sheet.fields().size(), 3U);
  EXPECT_EQ(sheet.fields()[0].label, "IB (A)");
  EXPECT_EQ(sheet.fields()[1].label, "IC (A)");
  std::vector<std::string_view> typed(sheet.fields().size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (sheet.fields()[i].name == "IB") typed[i] = "21,4m";
    if (sheet.fields()[i].name == "IC") typed[i] = "2,14";
    if (sheet.fields()[i].name == "VCE") typed[i] = "-6431";
  }
  const std::vector<PassSheet::FieldMark>& marks = sheet.mark(typed);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE(sheet.fields()[i].label);
    if (typed[i].empty()) {
      EXPECT_EQ(marks[i].state, kEmpty);
    } else if (sheet.fields()[i].name == "IB") {
      EXPECT_EQ(mark_word(marks[i].mark), "mal");
      EXPECT_EQ(marks[i].reason, "escala: en uA, no en mA");  // 21,4 is right in uA
    } else {
      EXPECT_EQ(mark_word(marks[i].mark), "arrastrado");
      EXPECT_EQ(marks[i].reason, "de IB");
    }
  }
  EXPECT_EQ(sheet.summary().first_error, "IB");
  sheet.pass_ended(*find_formula(12), {std::vector<Quantity>(4, Quantity(1000.0f)), 0});
  EXPECT_EQ(sheet.summary().mal, 0);
  EXPECT_FALSE(sheet.fields().empty());
  EXPECT_EQ(sheet.fields()[0].name, "VAB");
}

// Formula 36's small-signal analysis, its figures on three screens of one
// pass, as the terminal marks them screen by screen: IC wrong, gm and ro
// worked right from it.
TEST(PassSheet, APassOfSeveralScreens) {
  const Formula& formula = *find_formula(36);
  std::vector<Quantity> values(formula.inputs.size());
  const float circuit[] = {5, 0, 10, 100000, 1000, 2000, 100};
  for (std::size_t i = 0; i < std::size(circuit); ++i) values[i] = Quantity(circuit[i]);
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    if (formula.inputs[i].name == std::string_view("RL")) values[i] = Quantity(10000.0f);
  }
  PassSheet sheet;
  sheet.pass_ended(formula, {values, 2});
  std::vector<std::string_view> typed(sheet.fields().size());
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    labels.push_back(sheet.fields()[i].label);
    if (sheet.fields()[i].name == "IC") typed[i] = "2,2 mA";
    if (sheet.fields()[i].name == "gm") typed[i] = "0,088";
    if (sheet.fields()[i].name == "ro") typed[i] = "113,6";
  }
  // The figures of the three screens, in screen order.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "ro (K)"), labels.end());
  EXPECT_EQ(labels.back(), "Zout BASE COMUN (ohms)");
  const std::vector<PassSheet::FieldMark>& marks = sheet.mark(typed);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    if (typed[i].empty()) {
      EXPECT_EQ(marks[i].state, kEmpty);
      continue;
    }
    const bool wrong = sheet.fields()[i].name == "IC";
    EXPECT_EQ(mark_word(marks[i].mark), wrong ? "mal" : "arrastrado");
    EXPECT_EQ(marks[i].reason, wrong ? "" : "de IC");
  }
  EXPECT_EQ(sheet.summary().mal, 1);
  EXPECT_EQ(sheet.summary().arrastrado, 2);
  EXPECT_EQ(sheet.summary().first_error, "IC");
}

}  // namespace

// Marking: each mark and reason from a table of a figure's value, the value
// recomputed from the student's figures and the student's own; then whole
// sheets, with errors carried forward through the graph.
#include "core/marking/marking.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/numbers/books.h"
#include "tests/lib/sample_formulas.h"

namespace {

const UnitScale kAmperes[] = {{"A", 1}, {"mA", 1000}, {"uA", 1000000}};
const UnitScale kOhms[] = {{"ohms", 1}, {"K", 0.001}};

struct Case {
  float program, carried, student;
  std::span<const UnitScale> scales;
  Mark mark;
  const char* reason;
};

TEST(Marking, EachMarkAndItsReason) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0214f, 0.0214f, 0.0214f, kAmperes, Mark::bien, ""},
      {0.0214f, 0.0214f, 0.02161f, kAmperes, Mark::bien, ""},  // 0.98 % off
      {0.0214f, 0.0214f, 0.0212f, kAmperes, Mark::bien, ""},   // rounded to 3 figures
      {0.0214f, 0.0214f, 0.0217f, kAmperes, Mark::mal, ""},    // 1.4 % off
      {0.0214f, 0.0214f, 21.4f, kAmperes, Mark::mal, "escala: en mA, no en A"},
      {0.0214f, 0.0214f, 21400.0f, kAmperes, Mark::mal, "escala: en uA, no en A"},
      {1500.0f, 1500.0f, 1.5f, kOhms, Mark::mal, "escala: en K, no en ohms"},
      {0.0214f, 0.0214f, 0.214f, kAmperes, Mark::mal, "coma: 10 veces"},
      {0.0214f, 0.0214f, 2.14f, kAmperes, Mark::mal, "coma: 100 veces"},
      {0.0214f, 0.0214f, 0.00214f, kAmperes, Mark::mal, "coma: 0,1 veces"},
      {0.0214f, 0.0214f, 0.000214f, kAmperes, Mark::mal, "coma: 0,01 veces"},
      {0.0214f, 0.0214f, -0.0214f, kAmperes, Mark::mal, "signo: el opuesto"},
      {-3.56f, -3.56f, 3.56f, {}, Mark::mal, "signo: el opuesto"},
      {-98.0f, -98.0f, -98000.0f, {}, Mark::mal, ""},  // no unit to name a scale by
      {0.0214f, 0.0214f, 0.05f, kAmperes, Mark::mal, ""},
      // From the student's own earlier figures.
      {0.0214f, 0.03f, 0.0301f, kAmperes, Mark::arrastrado, ""},
      {0.0214f, 0.03f, 30.0f, kAmperes, Mark::mal, "escala: en mA, no en A"},
      {0.0214f, 0.03f, 21.4f, kAmperes, Mark::mal, "escala: en mA, no en A"},
      // A figure that is exactly 0 takes only 0.
      {0.0f, 0.0f, 0.0f, kAmperes, Mark::bien, ""},
      {0.0f, 0.0f, -0.0f, kAmperes, Mark::bien, ""},
      {0.0f, 0.0f, 1e-9f, kAmperes, Mark::mal, ""},
      {0.0f, 0.001f, 0.001f, kAmperes, Mark::arrastrado, ""},
      // Infinities and NaN take only themselves.
      {inf, inf, inf, kAmperes, Mark::bien, ""},
      {inf, inf, -inf, kAmperes, Mark::mal, ""},
      {inf, inf, 1e30f, kAmperes, Mark::mal, ""},
      {nan, nan, nan, kAmperes, Mark::bien, ""},
      {nan, nan, 1.0f, kAmperes, Mark::mal, ""},
      {0.5f, 0.5f, inf, kAmperes, Mark::mal, ""},
  };
  for (const Case& c : cases) {
    const FigureMark got = mark_figure(c.program, c.carried, c.student, kDefaultTolerance, c.scales);
    EXPECT_EQ(mark_word(got.mark), mark_word(c.mark)) << c.program << " " << c.carried << " " << c.student;
    EXPECT_EQ(got.reason, c.reason) << c.program << " " << c.carried << " " << c.student;
  }
}

TEST(Marking, TheTolerance) {
  EXPECT_EQ(tolerance_from_percent(1), 0.01);
  EXPECT_EQ(tolerance_from_percent(50), 0.5);
  EXPECT_EQ(tolerance_from_percent(0.1), 0.001);
  for (double bad : {0.0, -1.0, 50.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(tolerance_from_percent(bad)) << bad;
  }
  EXPECT_EQ(mark_figure(100, 100, 101, 0.01, {}).mark, Mark::bien);  // the tolerance's edge is inside
  EXPECT_EQ(mark_figure(0.0214f, 0.0214f, 0.0222f, 0.01, kAmperes).mark, Mark::mal);
  EXPECT_EQ(mark_figure(0.0214f, 0.0214f, 0.0222f, 0.05, kAmperes).mark, Mark::bien);
}

// The bias point of formula 36 marked from a sheet: the program's pass and
// the sheet's, as a front end runs them.
class Sheet {
 public:
  explicit Sheet(std::span<const SheetValue> answers) {
    const float v[7] = {5, 0, 10, 100000, 1000, 2000, 100};  // IB 2.1393e-5, IC 2.1393e-3, IE 2.1607e-3, VCE 3.5607
    TracingBook program(program_pass);
    sample::bias(program, sample::circuit(program, v));
    SheetBook sheet(sheet_pass, answers);
    sample::bias(sheet, sample::circuit(sheet, v));
    const FigureScales scales[] = {{"IB", kAmperes}, {"IC", kAmperes}, {"IE", kAmperes}};
    marks = mark_sheet(sheet_pass, program_pass, kDefaultTolerance, scales);
  }
  std::string line(std::size_t i) const {
    return std::string(marks[i].name) + " " + std::string(mark_word(marks[i].mark)) + " " + marks[i].reason;
  }

  Recorder program_pass, sheet_pass;
  std::vector<SheetMark> marks;
};

TEST(MarkingASheet, AllRightToThreeAndFourFigures) {
  for (const auto& answers : {std::vector<SheetValue>{{"IB", 0.0000214f}, {"IC", 0.00214f}, {"IE", 0.00216f}, {"VCE", 3.56f}},
                              std::vector<SheetValue>{{"IB", 0.00002139f}, {"IC", 0.002139f}, {"IE", 0.002161f}, {"VCE", 3.561f}}}) {
    const Sheet sheet(answers);
    ASSERT_EQ(sheet.marks.size(), 4u);
    for (const SheetMark& mark : sheet.marks) EXPECT_EQ(mark.mark, Mark::bien) << mark.name;
    const SheetSummary summary = summarize(sheet.marks);
    EXPECT_EQ(summary.bien, 4);
    EXPECT_EQ(summary.first_error, "");
  }
}

// IB in milliamperes: every later figure computed from it is carried.
TEST(MarkingASheet, OneEarlySlipCarriedThroughEverythingAfterIt) {
  const SheetValue answers[] = {{"IB", 0.0214f}, {"IC", 2.14f}, {"IE", 2.161f}, {"VCE", -6431.0f}};
  const Sheet sheet(answers);
  ASSERT_EQ(sheet.marks.size(), 4u);
  EXPECT_EQ(sheet.line(0), "IB mal escala: en mA, no en A");
  EXPECT_EQ(sheet.line(1), "IC arrastrado de IB");
  EXPECT_EQ(sheet.line(2), "IE arrastrado de IB");
  EXPECT_EQ(sheet.line(3), "VCE arrastrado de IB");
  const SheetSummary summary = summarize(sheet.marks);
  EXPECT_EQ(summary.mal, 1);
  EXPECT_EQ(summary.arrastrado, 3);
  EXPECT_EQ(summary.first_error, "IB");
}

// IC with the wrong sign; IE from it; VCE from both, through two levels.
TEST(MarkingASheet, ACarriedErrorThroughTwoLevels) {
  const SheetValue answers[] = {{"IB", 0.0000214f}, {"IC", -0.00214f}, {"IE", -0.00212f}, {"VCE", 16.4f}};
  const Sheet sheet(answers);
  ASSERT_EQ(sheet.marks.size(), 4u);
  EXPECT_EQ(sheet.line(0), "IB bien ");
  EXPECT_EQ(sheet.line(1), "IC mal signo: el opuesto");
  EXPECT_EQ(sheet.line(2), "IE arrastrado de IC");
  EXPECT_EQ(sheet.line(3), "VCE arrastrado de IC");
}

// A figure left out is still recomputed from the student's earlier ones.
TEST(MarkingASheet, AFigureLeftOutCarriesTheErrorOn) {
  const SheetValue answers[] = {{"IB", 0.0000300f}, {"IE", 0.00303f}};
  const Sheet sheet(answers);
  ASSERT_EQ(sheet.marks.size(), 2u);
  EXPECT_EQ(sheet.line(0), "IB mal ");
  EXPECT_EQ(sheet.line(1), "IE arrastrado de IB");
  EXPECT_EQ(sheet.marks[1].program, sample::bias_as_written({5, 0, 10, 100000, 1000, 2000, 100}).IE.stored());
}

// A slip and a right figure that does not depend on it.
TEST(MarkingASheet, ASlipAndAnUnrelatedRightFigure) {
  Recorder program_pass, sheet_pass;
  const float v[4] = {10, 1000, 2000, 2000};  // VAB 6.6667, RP 1000, VAB2 5
  TracingBook program(program_pass);
  sample::divider(program, v);
  const SheetValue answers[] = {{"VAB", 3.33f}, {"RP", 1000}, {"VAB2", 5}};
  SheetBook sheet(sheet_pass, answers);
  sample::divider(sheet, v);
  const auto marks = mark_sheet(sheet_pass, program_pass, kDefaultTolerance, {});
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].mark, Mark::mal);
  EXPECT_EQ(marks[1].mark, Mark::bien);
  EXPECT_EQ(marks[2].mark, Mark::bien);
}

}  // namespace

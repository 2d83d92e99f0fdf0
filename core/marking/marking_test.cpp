// Marking: each mark and reason from a table of a figure's value, the value
// recomputed from the student's figures and the student's own; then whole
// sheets as every front end marks them, with errors carried forward through
// the graph.
#include "core/marking/marking.h"

#include <gtest/gtest.h>

#include <limits>

#include <optional>
#include <string>
#include <vector>

#include "core/marking/sheet_marking.h"
#include "formulas/registry.h"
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

// A sheet of formula 36's bias point (VBB 5, VEE 0, VCC 10, RB 100000, RE
// 1000, RC 2000, B 100: IB 21.393 uA, IC 2.1393 mA, IE 2.1607 mA, VCE
// 3.5607 V) or formula 12's (V 10, R1 1000, R2 2000, R3 2000: VAB 6.6667,
// RP 1000, VAB2 5), marked as every front end marks one; each figure given
// by name, in its first unit.
class Sheet {
 public:
  Sheet(int formula, const std::vector<float>& inputs, const std::vector<SheetValue>& answers)
      : marker_(*find_formula(formula)), values_(inputs.begin(), inputs.end()) {
    values_.resize(marker_.formula().inputs.size());
    std::vector<std::optional<float>> given(marker_.answer_figures().size());
    for (const SheetValue& answer : answers) given.at(marker_.answer_figure_named(answer.name).value()) = answer.value;
    marker_.mark({values_, 0}, given, kDefaultTolerance);
  }
  // "IB mal escala: en mA, no en A"; "" for a figure not answered.
  std::string line(std::string_view name) const {
    const AnswerMark* mark = marker_.mark_of(marker_.answer_figure_named(name).value());
    if (mark == nullptr) return "";
    return std::string(name) + " " + std::string(mark_word(mark->mark)) + " " + mark->reason;
  }
  SheetSummary summary() const { return marker_.summary(); }
  const SheetMarker& marker() const { return marker_; }

 private:
  SheetMarker marker_;
  std::vector<Quantity> values_;
};

const std::vector<float> kBias = {5, 0, 10, 100000, 1000, 2000, 100};

TEST(MarkingASheet, AllRightToThreeAndFourFigures) {
  for (const auto& answers : {std::vector<SheetValue>{{"IB", 0.0000214f}, {"IC", 0.00214f}, {"IE", 0.00216f}, {"VCE", 3.56f}},
                              std::vector<SheetValue>{{"IB", 0.00002139f}, {"IC", 0.002139f}, {"IE", 0.002161f}, {"VCE", 3.561f}}}) {
    const Sheet sheet(36, kBias, answers);
    for (const char* name : {"IB", "IC", "IE", "VCE"}) EXPECT_EQ(sheet.line(name), std::string(name) + " bien ");
    const SheetSummary summary = sheet.summary();
    EXPECT_EQ(summary.bien, 4);
    EXPECT_EQ(summary.mal + summary.arrastrado, 0);
    EXPECT_EQ(summary.first_error, "");
  }
}

// IB in milliamperes: every later figure computed from it is carried, and
// names it, the one wrong figure, however far it is upstream (VCE reads IB
// only through IE and IC).
TEST(MarkingASheet, OneEarlySlipCarriedThroughEverythingAfterIt) {
  const Sheet sheet(36, kBias, {{"IB", 0.0214f}, {"IC", 2.14f}, {"IE", 2.161f}, {"VCE", -6431.0f}});
  EXPECT_EQ(sheet.line("IB"), "IB mal escala: en mA, no en A");
  EXPECT_EQ(sheet.line("IC"), "IC arrastrado de IB");
  EXPECT_EQ(sheet.line("IE"), "IE arrastrado de IB");
  EXPECT_EQ(sheet.line("VCE"), "VCE arrastrado de IB");
  const SheetSummary summary = sheet.summary();
  EXPECT_EQ(summary.mal, 1);
  EXPECT_EQ(summary.arrastrado, 3);
  EXPECT_EQ(summary.first_error, "IB");
}

// IC with the wrong sign; IE from it; VCE from both, through two levels:
// each names IC, the wrong one, and not IB, right, that IE also reads.
TEST(MarkingASheet, ACarriedErrorNamesOnlyTheWrongFigures) {
  const Sheet sheet(36, kBias, {{"IB", 0.0000214f}, {"IC", -0.00214f}, {"IE", -0.00212f}, {"VCE", 16.4f}});
  EXPECT_EQ(sheet.line("IB"), "IB bien ");
  EXPECT_EQ(sheet.line("IC"), "IC mal signo: el opuesto");
  EXPECT_EQ(sheet.line("IE"), "IE arrastrado de IC");
  EXPECT_EQ(sheet.line("VCE"), "VCE arrastrado de IC");
  EXPECT_EQ(sheet.summary().first_error, "IC");
}

// Two wrong figures upstream: both named, in screen order.
TEST(MarkingASheet, ACarriedErrorNamesEveryWrongRoot) {
  // IB 30 uA and IC 3 mA, neither right nor from the other: IE from both.
  const Sheet sheet(36, kBias, {{"IB", 0.00003f}, {"IC", 0.0025f}, {"IE", 0.00253f}});
  EXPECT_EQ(sheet.line("IB"), "IB mal ");
  EXPECT_EQ(sheet.line("IC"), "IC mal ");
  EXPECT_EQ(sheet.line("IE"), "IE arrastrado de IB, IC");
}

// A figure left out is still recomputed from the student's earlier ones.
TEST(MarkingASheet, AFigureLeftOutCarriesTheErrorOn) {
  const Sheet sheet(36, kBias, {{"IB", 0.0000300f}, {"IE", 0.00303f}});
  EXPECT_EQ(sheet.line("IB"), "IB mal ");
  EXPECT_EQ(sheet.line("IC"), "");
  EXPECT_EQ(sheet.line("IE"), "IE arrastrado de IB");
  const AnswerMark* ie = sheet.marker().mark_of(sheet.marker().answer_figure_named("IE").value());
  EXPECT_EQ(ie->program, sample::bias_as_written({5, 0, 10, 100000, 1000, 2000, 100}).IE.stored());
}

// A slip and a right figure that does not depend on it.
TEST(MarkingASheet, ASlipAndAnUnrelatedRightFigure) {
  const Sheet sheet(12, {10, 1000, 2000, 2000}, {{"VAB", 3.33f}, {"RP", 1000}, {"VAB2", 5}});
  EXPECT_EQ(sheet.line("VAB"), "VAB mal ");
  EXPECT_EQ(sheet.line("RP"), "RP bien ");
  EXPECT_EQ(sheet.line("VAB2"), "VAB2 bien ");
  EXPECT_EQ(sheet.summary().first_error, "VAB");
}

}  // namespace

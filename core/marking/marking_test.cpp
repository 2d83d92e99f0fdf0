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

const UnitScale kAmperes[] = {{"A", 1, 0}, {"mA", 1000, 3}, {"uA", 1000000, 6}};
const UnitScale kOhms[] = {{"ohms", 1, 0}, {"K", 0.001, -3}};

// The student's figure read as `value` in the first unit, written in scale
// `unit`, against t: matched within 1 %, or the slip that takes t to it.
struct Case {
  float value;
  std::size_t unit;
  double t;
  std::span<const UnitScale> scales;
  bool matches;
  const char* slip;  // "" for none
};

TEST(Marking, EachComparisonAndItsSlip) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0214f, 0, 0.0214, kAmperes, true, ""},
      {0.02161f, 0, 0.0214, kAmperes, true, ""},  // 0.98 % off
      {0.0212f, 0, 0.0214, kAmperes, true, ""},   // rounded to 3 figures
      {0.0217f, 0, 0.0214, kAmperes, false, ""},  // 1.4 % off
      // The unit written and the one the number is right in.
      {21.4f, 0, 0.0214, kAmperes, false, "escala: en mA, no en A"},
      {21400.0f, 0, 0.0214, kAmperes, false, "escala: en uA, no en A"},
      {0.0214f, 1, 0.0000214, kAmperes, false, "escala: en uA, no en mA"},  // 21.4 mA for 21.4 uA
      {1.5f, 0, 1500, kOhms, false, "escala: en K, no en ohms"},
      {0.214f, 0, 0.0214, kAmperes, false, "coma: 10 veces"},
      {2.14f, 2, 0.0214, kAmperes, false, "coma: 100 veces"},
      {0.00214f, 0, 0.0214, kAmperes, false, "coma: 0,1 veces"},
      {0.000214f, 0, 0.0214, kAmperes, false, "coma: 0,01 veces"},
      {-0.0214f, 0, 0.0214, kAmperes, false, "signo: el opuesto"},
      {3.56f, 0, -3.56, {}, false, "signo: el opuesto"},
      {-98000.0f, 0, -98, {}, false, ""},  // no unit to name a scale by
      {0.05f, 0, 0.0214, kAmperes, false, ""},
      // A figure that is exactly 0 takes only 0.
      {0.0f, 0, 0, kAmperes, true, ""},
      {-0.0f, 0, 0, kAmperes, true, ""},
      {1e-9f, 0, 0, kAmperes, false, ""},
      // Infinities and NaN take only themselves; the opposite infinity is
      // of the opposite sign.
      {inf, 0, inf, kAmperes, true, ""},
      {-inf, 0, inf, kAmperes, false, "signo: el opuesto"},
      {1e30f, 0, inf, kAmperes, false, ""},
      {nan, 0, nan, kAmperes, true, ""},
      {1.0f, 0, nan, kAmperes, false, ""},
      {inf, 0, 0.5, kAmperes, false, ""},
  };
  for (const Case& c : cases) {
    const WrittenFigure student = written_figure(c.value, c.unit);
    EXPECT_EQ(figure_matches(student, c.t, 0, kDefaultTolerance), c.matches) << c.value << " " << c.t;
    const std::optional<Slip> slip = slip_to(student, c.t, kDefaultTolerance, c.scales);
    EXPECT_EQ(slip ? reason_of(*slip) : "", c.slip) << c.value << " " << c.t;
  }
}

// The tolerance is decided on the decimal written: 505 and 5,05 are both 1 %
// from 500 and 5 (as floats, 5.05 is 5.0500002), and the edge is inside.
TEST(Marking, TheToleranceOnTheDecimalWritten) {
  EXPECT_EQ(tolerance_from_percent(1), 0.01);
  EXPECT_EQ(tolerance_from_percent(50), 0.5);
  EXPECT_EQ(tolerance_from_percent(0.1), 0.001);
  for (double bad : {0.0, -1.0, 50.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(tolerance_from_percent(bad)) << bad;
  }
  const auto within_one = [](float value, double t) { return figure_matches(written_figure(value, 0), t, 0, 0.01); };
  EXPECT_TRUE(within_one(505, 500));
  EXPECT_TRUE(within_one(5.05f, 5));
  EXPECT_TRUE(within_one(0.0505f, 0.05));
  EXPECT_TRUE(within_one(4.95f, 5));
  EXPECT_FALSE(within_one(5.0501f, 5));
  EXPECT_FALSE(within_one(505.1f, 500));
  EXPECT_TRUE(within_one(-5.05f, -5));
  EXPECT_FALSE(figure_matches(written_figure(0.0222f, 0), 0.0214, 0, 0.01));
  EXPECT_TRUE(figure_matches(written_figure(0.0222f, 0), 0.0214, 0, 0.05));
  // The least reference widens the tolerance where a cancellation leaves
  // next to nothing: 0 for -5.35e-14, whose terms are near 1.4e-5.
  EXPECT_FALSE(figure_matches(written_figure(0, 0), -5.35e-14, 0, 0.01));
  EXPECT_TRUE(figure_matches(written_figure(0, 0), -5.35e-14, 1.4e-5, 0.01));
}

TEST(Marking, TheDecimalsOfTheScreen) {
  const ScreenDecimal small = screen_decimal("0.000021");
  EXPECT_TRUE(small.read);
  EXPECT_EQ(small.significant, 2);
  EXPECT_TRUE(same_number(small.decimal, written_decimal(0.000021f)));
  EXPECT_EQ(screen_decimal("0.000000").significant, 0);
  EXPECT_EQ(screen_decimal("0.000002").significant, 1);
  EXPECT_EQ(screen_decimal("21.393034").significant, 8);
  EXPECT_EQ(screen_decimal("-3560.696840").significant, 10);
  EXPECT_FALSE(screen_decimal("Inf").read);
  EXPECT_TRUE(same_number(screen_decimal("-0.002139").decimal, written_decimal(-0.002139f)));
  EXPECT_FALSE(same_number(screen_decimal("0.002139").decimal, written_decimal(-0.002139f)));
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
    std::vector<std::optional<StudentAnswer>> given(marker_.answer_figures().size());
    for (const SheetValue& answer : answers) {
      given.at(marker_.answer_figure_named(answer.name).value()) = StudentAnswer{answer.value, 0, {}};
    }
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

// A slip and a right figure that does not depend on it: VAB with R1 on top,
// 10 * 1000 / 3000 = 3.333.
TEST(MarkingASheet, ASlipAndAnUnrelatedRightFigure) {
  const Sheet sheet(12, {10, 1000, 2000, 2000}, {{"VAB", 3.33f}, {"RP", 1000}, {"VAB2", 5}});
  EXPECT_EQ(sheet.line("VAB"), "VAB mal fórmula: R1 en vez de R2");
  EXPECT_EQ(sheet.line("RP"), "RP bien ");
  EXPECT_EQ(sheet.line("VAB2"), "VAB2 bien ");
  EXPECT_EQ(sheet.summary().first_error, "VAB");
}

}  // namespace

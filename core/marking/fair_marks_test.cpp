// The marks a fair examiner gives, on sheets worked by hand: each case a
// formula's circuit, the figures a student typed and the marks and reasons
// expected, worked out by hand from the formula's definition; and, for
// every formula, routes that never form a circle.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/marking/sheet_marking.h"
#include "core/marking/sheet_text.h"
#include "formulas/registry.h"

namespace {

struct Typed {
  const char* name;
  const char* text;
};

// The sheet marked: "mark; reason" for each figure typed, by name, and the
// first error.
struct Marked {
  std::map<std::string, std::string> marks;
  SheetSummary summary;
};

Marked mark_sheet_of(int formula, const std::vector<float>& inputs, const std::vector<Typed>& typed, int answer = 0) {
  SheetMarker marker(*find_formula(formula));
  std::vector<Quantity> values(inputs.begin(), inputs.end());
  values.resize(marker.formula().inputs.size());
  std::vector<std::optional<StudentAnswer>> answers(marker.answer_figures().size());
  for (const Typed& figure : typed) {
    const std::size_t at = marker.answer_figure_named(figure.name).value();
    const AnswerReading reading = read_typed_answer(figure.text, marker.answer_figures()[at]);
    EXPECT_EQ(reading.state, AnswerReading::State::Read) << figure.name << " " << figure.text;
    answers[at] = StudentAnswer{reading.value, reading.unit, reading.typed};
  }
  marker.mark({values, answer}, answers, kDefaultTolerance);
  Marked marked;
  for (const Typed& figure : typed) {
    const AnswerMark* mark = marker.mark_of(marker.answer_figure_named(figure.name).value());
    std::string& text = marked.marks[figure.name];
    text.append(mark_word(mark->mark)).append("; ").append(mark->reason);
  }
  marked.summary = marker.summary();
  return marked;
}

const std::vector<float> kBias = {5, 0, 10, 100000, 1000, 2000, 100};  // IB 21.393 uA, IC 2.1393 mA

// Every intermediate rounded to three figures and carried: right work.
TEST(FairMarks, RoundingCarriedIsNotAnError) {
  // V 12, R1 1000, R2 47000: VAB 11.75 V, PR1 (12 - 11.75)^2 / 1000 =
  // 62.5 uW; from VAB = 11.8, (12 - 11.8)^2 / 1000 = 40 uW.
  const Marked f12 = mark_sheet_of(12, {12, 1000, 47000, 47000}, {{"VAB", "11,8"}, {"PR1", "0,00004"}});
  EXPECT_EQ(f12.marks.at("VAB"), "bien; ");
  EXPECT_EQ(f12.marks.at("PR1"), "bien; ");
  // The same PR1 from a VAB that is wrong is carried, and names it.
  const Marked carried = mark_sheet_of(12, {12, 1000, 47000, 47000}, {{"VAB", "11,9"}, {"PR1", "0,00001"}});
  EXPECT_EQ(carried.marks.at("VAB"), "mal; ");
  EXPECT_EQ(carried.marks.at("PR1"), "arrastrado; de VAB");
}

// The screen's own text is right when it has two significant digits.
TEST(FairMarks, TheScreensOwnFigure) {
  // IB =0.000021 A on the screen, 1.8 % from 21.393 uA.
  EXPECT_EQ(mark_sheet_of(36, kBias, {{"IB", "0,000021"}}).marks.at("IB"), "bien; ");
  // VBB 3, RB 1 M: IB = 2.3 / 1101000 = 2.089 uA, shown 0.000002 A: one
  // digit (and no slip gives 2 uA: 2.298 without (1 + B), 2.180 with VBE
  // 0,6).
  EXPECT_EQ(mark_sheet_of(36, {3, 0, 10, 1000000, 1000, 2000, 100}, {{"IB", "0,000002"}}).marks.at("IB"), "mal; ");
}

// A scale's reason names the unit written and the one the number is right
// in; a percentage written as a fraction is said as such.
TEST(FairMarks, ReasonsFitWhatWasTyped) {
  EXPECT_EQ(mark_sheet_of(36, kBias, {{"IB", "21,4 mA"}}).marks.at("IB"), "mal; escala: en uA, no en mA");
  EXPECT_EQ(mark_sheet_of(36, kBias, {{"IB", "21,4 nA"}}).marks.at("IB"), "mal; escala: en uA, no en nA");
  EXPECT_EQ(mark_sheet_of(36, kBias, {{"IB", "0,0214"}}).marks.at("IB"), "mal; escala: en mA, no en A");
  // RA = RB = 1000: the data sheet's duty cycle is 33.333 %.
  EXPECT_EQ(mark_sheet_of(9, {1000, 1000, 1e-6f}, {{"Duty Cicle segun hoja de datos", "0,333"}})
                .marks.at("Duty Cicle segun hoja de datos"),
            "mal; escala: en tanto por uno, no en porciento");
}

// Another right route, worked from the student's own figures.
TEST(FairMarks, OtherRightRoutes) {
  // V 10, R1 1000, R2 = R3 = 2000: VAB2 5 V, I2M = I3M = 2.5 mA, I1M 5 mA.
  const std::vector<float> divider = {10, 1000, 2000, 2000};
  // PR1M as I1M^2 R1 from I1M = 5.1 mA, a slip: carried from it.
  const Marked powers = mark_sheet_of(12, divider, {{"I1M", "5,1 mA"}, {"PR1M", "26,01 mW"}});
  EXPECT_EQ(powers.marks.at("I1M"), "mal; ");
  EXPECT_EQ(powers.marks.at("PR1M"), "arrastrado; de I1M");
  // I1M as I2M + I3M from a wrong I3M: carried, and the first error is I3M,
  // though I1M comes first on the screen.
  const Marked kcl = mark_sheet_of(12, divider, {{"I1M", "5,5 mA"}, {"I2M", "2,5 mA"}, {"I3M", "3 mA"}});
  EXPECT_EQ(kcl.marks.at("I1M"), "arrastrado; de I3M");
  EXPECT_EQ(kcl.marks.at("I3M"), "mal; ");
  EXPECT_EQ(kcl.summary.first_error, "I3M");
  // IE as (1 + B) IB, from IB rounded: right.
  EXPECT_EQ(mark_sheet_of(36, kBias, {{"IB", "21,4u"}, {"IE", "2,1614m"}}).marks.at("IE"), "bien; ");
}

// Common slips, named: worked from the student's own figures.
TEST(FairMarks, CommonSlipsNamed) {
  // IB without (1 + B) on RE: 4.3 / (1000 + 100000) = 42.574 uA.
  EXPECT_EQ(mark_sheet_of(36, kBias, {{"IB", "42,6u"}}).marks.at("IB"), "mal; fórmula: sin (1 + B) en RE");
  // VBE 0,6: 4.4 / 201000 = 21.891 uA.
  EXPECT_EQ(mark_sheet_of(36, kBias, {{"IB", "21,89u"}}).marks.at("IB"), "mal; fórmula: VBE 0,6 en vez de 0,7");
  // IE taken as IC: with B 20, IB 35.537 uA, IC 0.71074 mA, IE 0.74628 mA.
  const Marked ie = mark_sheet_of(36, {5, 0, 10, 100000, 1000, 2000, 20}, {{"IC", "0,711m"}, {"IE", "0,711m"}});
  EXPECT_EQ(ie.marks.at("IC"), "bien; ");
  EXPECT_EQ(ie.marks.at("IE"), "mal; fórmula: IE igual a IC");
  // The 555's monostable with 0,693: 1000 * 0.693 * 1e-6 = 0.693 ms.
  EXPECT_EQ(mark_sheet_of(9, {1000, 1000, 1e-6f}, {{"TMON", "0,693 ms"}}).marks.at("TMON"),
            "mal; fórmula: 0,693 en vez de 1,1");
}

// No value, no mark; an infinity of the wrong sign is of the wrong sign.
TEST(FairMarks, NoValueNoMark) {
  // R3 = 0: VAB2 = 0 and I3M = 0 / 0.
  const Marked shorted = mark_sheet_of(12, {10, 1000, 2000, 0}, {{"I1M", "10 mA"}, {"I3M", "10 mA"}});
  EXPECT_EQ(shorted.marks.at("I3M"), "; sin valor: 0/0");
  EXPECT_EQ(shorted.marks.at("I1M"), "bien; ");
  EXPECT_EQ(shorted.summary.sin_valor, 1);
  EXPECT_EQ(shorted.summary.first_error, "");
  // RB = -(1 + B) RE: IB = 4.3 / 0 = Inf (VBE 0,6 gives Inf too, of the
  // same sign), written −∞ with the minus sign and ∞.
  const std::vector<float> infinite = {5, 0, 10, -101000, 1000, 2000, 100};
  EXPECT_EQ(mark_sheet_of(36, infinite, {{"IB", "\xE2\x88\x92\xE2\x88\x9E"}}).marks.at("IB"), "mal; signo: el opuesto");
  EXPECT_EQ(mark_sheet_of(36, infinite, {{"IB", "\xE2\x88\x9E"}}).marks.at("IB"), "bien; ");
}

// What a cancellation leaves is judged against the size of its terms.
TEST(FairMarks, ZeroAndCancellation) {
  // VCC 7, R1 9000, R2 1000: VB1 = 0.7 as a float, and IB1 = (0.7f - 0.7) /
  // (101 * 2200 + 900), about -5.35e-14 A; its terms 1.4 / 223100.
  const std::vector<float> f49 = {5, 0.01f, 7, 12, 9000, 1000, 2200, 3300, 100, 47000, 10000, 3300, 1000, 0, 150, 10000};
  EXPECT_EQ(mark_sheet_of(49, f49, {{"IB1", "0"}}).marks.at("IB1"), "bien; ");
  // An ordinary small difference keeps the usual tolerance: IBS = IES - ICS.
  EXPECT_EQ(mark_sheet_of(36, {5, 0, 10, 100000, 1000, 2000, 100, 0.2f, 0}, {{"IBS", "0"}}, 1).marks.at("IBS"), "mal; ");
}

// The tolerance's edge, decided on the decimal typed.
TEST(FairMarks, TheToleranceBoundaryIsExact) {
  // V 10, R1 = R2 = R3 = 1000: VAB 5 V, RP 500 ohms.
  const Marked edge = mark_sheet_of(12, {10, 1000, 1000, 1000}, {{"VAB", "5,05"}, {"RP", "505"}});
  EXPECT_EQ(edge.marks.at("VAB"), "bien; ");
  EXPECT_EQ(edge.marks.at("RP"), "bien; ");
  const Marked past = mark_sheet_of(12, {10, 1000, 1000, 1000}, {{"VAB", "5,0501"}, {"RP", "505,1"}});
  EXPECT_EQ(past.marks.at("VAB"), "mal; ");
  EXPECT_EQ(past.marks.at("RP"), "mal; ");
}

// After a slip of writing, what the student meant decides the figures
// worked from it: IC written in A for 2.14 mA, IE = IC + IB from 2.14 mA.
TEST(FairMarks, AfterASlipOfWritingWhatWasMeant) {
  const Marked meant = mark_sheet_of(36, kBias, {{"IB", "21,4u"}, {"IC", "2,14"}, {"IE", "2,1614 mA"}});
  EXPECT_EQ(meant.marks.at("IC"), "mal; escala: en mA, no en A");
  EXPECT_EQ(meant.marks.at("IE"), "bien; ");
  // IE worked from IC as written is carried from it.
  const Marked written = mark_sheet_of(36, kBias, {{"IB", "21,4u"}, {"IC", "2,14"}, {"IE", "2,140021"}});
  EXPECT_EQ(written.marks.at("IE"), "arrastrado; de IC");
}

// The routes of every formula, with the definitions, never form a circle:
// no figure is worked from itself by any of them.
void expect_no_circle(int number) {
  const Formula& formula = *find_formula(number);
  std::vector<Quantity> values(formula.inputs.size(), Quantity(1.0f));
  std::vector<int> answers = {0};
  for (const InputField& field : formula.inputs) {
    if (field.asked_when != 0) answers.push_back(field.asked_when);
  }
  for (int answer : answers) {
    Recorder pass;
    SheetBook book(pass, {});
    GivenInputs inputs({values, answer});
    FigureCollector figures;
    formula.traced_pass(book, inputs, figures);
    // Each figure's figures, read through its definition and its routes.
    std::map<NodeId, std::vector<NodeId>> reads;
    const auto figures_in = [&](NodeId from, NodeId self) {
      std::vector<NodeId> found;
      std::vector<NodeId> pending = {from};
      while (!pending.empty()) {
        const NodeId id = pending.back();
        pending.pop_back();
        if (id == kNoNode) continue;
        if (pass[id].kind == NodeKind::figure && id != self) {
          found.push_back(pass.find_figure(pass[id].name));
          continue;
        }
        pending.push_back(pass[id].left);
        pending.push_back(pass[id].right);
      }
      return found;
    };
    for (std::size_t id = 0; id < pass.nodes().size(); ++id) {
      const auto node = static_cast<NodeId>(id);
      if (pass[node].kind == NodeKind::figure) reads[node] = figures_in(pass[node].left, node);
    }
    for (const Alternative& route : pass.alternatives()) {
      // A value formed for printing only is read by no figure: it closes no circle.
      if (!route.slip.empty() || route.figure == kNoNode) continue;
      for (NodeId read : figures_in(route.value, route.figure)) reads[pass.find_figure(pass[route.figure].name)].push_back(read);
    }
    // A walk from each figure that meets it again is a circle.
    for (const auto& [start, first] : reads) {
      std::vector<NodeId> pending = first;
      std::vector<bool> seen(pass.nodes().size(), false);
      while (!pending.empty()) {
        const NodeId id = pending.back();
        pending.pop_back();
        ASSERT_NE(id, start) << "formula " << number << ": " << pass[start].name << " is worked from itself";
        if (seen[id]) continue;
        seen[id] = true;
        const auto next = reads.find(id);
        if (next != reads.end()) pending.insert(pending.end(), next->second.begin(), next->second.end());
      }
    }
  }
}

TEST(Routes, NeverFormACircleInFormula9) { expect_no_circle(9); }
TEST(Routes, NeverFormACircleInFormula12) { expect_no_circle(12); }
TEST(Routes, NeverFormACircleInFormula36) { expect_no_circle(36); }
TEST(Routes, NeverFormACircleInFormula49) { expect_no_circle(49); }
TEST(Routes, NeverFormACircleInFormula71) { expect_no_circle(71); }
TEST(Routes, NeverFormACircleInFormula108) { expect_no_circle(108); }

}  // namespace

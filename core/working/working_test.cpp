// Workings written from the graph: the three lines of the worked example,
// the fewest parentheses, negative, infinite and NaN values, the steps a
// screen scales by, verdicts, and each working read back by the checker.
#include "core/working/working.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "core/numbers/books.h"
#include "platform/number_text.h"
#include "tests/lib/sample_formulas.h"
#include "tests/lib/working_check.h"

namespace {

// The screen's text of a value with six decimals and its unit.
std::string screen(Extended value, std::string_view unit) {
  std::string text;
  append_fixed(text, static_cast<double>(value), 6);
  if (!unit.empty()) text.append(" ").append(unit);
  return text;
}

std::string shortest(float v) {
  std::string text;
  append_shortest(text, v);
  return text;
}

// A pass's graph, its workings, and the values the checker reads them with.
class Pass {
 public:
  TracingBook book{recorder};

  std::string working(std::string_view subject, const Traced& shown, std::string_view unit) {
    return working(subject, shown.node(), shown.value(), unit);
  }
  std::string working(std::string_view subject, const TracedExtended& shown, std::string_view unit) {
    return working(subject, shown.node(), shown.value(), unit);
  }
  // As on a screen that shows every figure: no working of another first.
  std::string working(std::string_view subject, NodeId node, Extended value, std::string_view unit) {
    std::string out;
    WorkingWriter writer(recorder);
    show_every_figure(writer);
    writer.append_working(out, subject, node, screen(value, unit));
    return out;
  }
  void show_every_figure(WorkingWriter& writer) const {
    for (std::size_t i = 0; i < recorder.nodes().size(); ++i) {
      if (recorder.nodes()[i].kind == NodeKind::figure) writer.note_shown(static_cast<NodeId>(i));
    }
  }
  std::string definition(const TracedExtended& e) {
    std::string out;
    WorkingWriter(recorder).append_definition(out, e.node());
    return out;
  }
  std::string verdict(const TracedTest& test) {
    std::string out;
    WorkingWriter(recorder).append_verdict(out, test.node());
    return out;
  }
  // What the checker reads each name as: the pass's stored values.
  NameValues names() const {
    return [this](std::string_view name) -> std::optional<double> {
      for (const Node& n : recorder.nodes()) {
        const bool named = n.kind == NodeKind::input || n.kind == NodeKind::constant || n.kind == NodeKind::figure;
        if (named && n.name == name) return static_cast<double>(n.value);
      }
      return std::nullopt;
    };
  }

  Recorder recorder;
};

TEST(Working, TheWorkedExampleInThreeLines) {
  Pass pass;
  const float v[7] = {5, 0, 10, 100000, 1000, 2000, 100};
  const auto p = sample::bias(pass.book, sample::circuit(pass.book, v));
  const std::string working = pass.working("IB", p.IB, "A");
  EXPECT_EQ(working,
            "  IB = (VBB - VEE - VBE) / ((1 + B) * RE + RB)\n"
            "     = (5 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)\n"
            "     = 0.000021 A\n");
  EXPECT_EQ(check_working(working, pass.names()), "");
}

// Each shape once: the parentheses that the order of evaluation needs, and
// no others.
TEST(Working, TheFewestParenthesesThatKeepTheOrder) {
  Pass pass;
  const Traced a = pass.book.input("a", 2);
  const Traced b = pass.book.input("b", 3);
  const Traced c = pass.book.input("c", 5);
  const std::pair<TracedExtended, const char*> cases[] = {
      {a - (b - c), "a - (b - c)"},
      {a - b - c, "a - b - c"},
      {a + (b + c), "a + (b + c)"},
      {(a * b) / c, "a * b / c"},
      {a * (b / c), "a * (b / c)"},
      {(a / b) * c, "a / b * c"},
      {a / (b * c), "a / (b * c)"},
      {-(a * b) / c, "-(a * b) / c"},
      {-a * b / c, "-a * b / c"},
      {(a + b) * c, "(a + b) * c"},
      {a * b + c, "a * b + c"},
      {a + b * c, "a + b * c"},
      {-(-a), "-(-a)"},
      {a - (-b), "a - (-b)"},
      {-(a + b), "-(a + b)"},
      {sqrt_in_double(a + b) * c, "sqrt(a + b) * c"},
      {-sqrt_in_double(a), "-sqrt(a)"},
      {1 / (1 / a + 1 / b), "1 / (1 / a + 1 / b)"},
      {a * 1.1 * c, "a * 1.1 * c"},
      {a * 0.693f - 1000, "a * 0.693 - 1000"},
      {a / 0.000001, "a / 0.000001"},
      {a * 1e-9, "a * 1e-09"},
      {a * -2, "a * (-2)"},
  };
  for (const auto& [expression, text] : cases) EXPECT_EQ(pass.definition(expression), text);
}

// The definitions copied from the formulas, as the formulas write them,
// each pass in a graph of its own; and every working of them reads back.
TEST(Working, DefinitionsAsTheFormulasWriteThem) {
  const auto expect = [](Pass& pass, const Traced& figure, const char* text) {
    std::string out;
    WorkingWriter(pass.recorder).append_definition(out, figure.node());
    EXPECT_EQ(out, text);
    const std::string working = pass.working(pass.recorder[figure.node()].name, figure, "");
    EXPECT_EQ(check_working(working, pass.names()), "") << working;
  };
  Pass bias;
  const float bias_values[7] = {5, -10, 10, 100000, 1000, 2000, 100};
  const auto p = sample::bias(bias.book, sample::circuit(bias.book, bias_values));
  expect(bias, p.VCE, "-IE * RE - VEE + VCC - RC * IC");
  Pass divider;
  const float divider_values[4] = {10, 1000, 1000, 1000};
  const auto d = sample::divider(divider.book, divider_values);
  expect(divider, d.RP, "1 / (1 / R2 + 1 / R3)");
  expect(divider, d.VAB2, "V * RP / (R1 + RP)");
  Pass bypassed;
  const float bypassed_values[5] = {0.002f, 0, 1000, 4700, 10000};
  expect(bypassed, sample::stage2(bypassed.book, bypassed_values).AV2, "-(1 - D) * gm2 * Zc2");
  Pass stage;
  const float stage_values[5] = {0.002f, 1, 1000, 4700, 10000};
  const auto g = sample::stage2(stage.book, stage_values);
  expect(stage, g.AV2, "-(1 - D) * gm2 * Zc2 - D * RCL2 / RE2");
  expect(stage, g.gm2, "IC2 / 0.025");
  expect(stage, g.ro2, "1 / (gm2 * 0.0001)");
  Pass sink;
  const float sink_values[6] = {150, 25, 0.5f, 10, 1.5f, 0.5f};
  const auto s = sample::sink(sink.book, sink_values);
  expect(sink, s.RDA, "(TJ - TA) / P - (RJC + RCD)");
  expect(sink, s.AREA, "1 / (RDA * 0.0025)");
  expect(sink, s.LADO, "sqrt(AREA)");
}

// A negative value in parentheses, as in 10 - (-10); a negated one too.
TEST(Working, NegativeValuesInParentheses) {
  Pass pass;
  const float v[7] = {-15, -10, 10, 100000, 1000, 2000, 100};
  const auto p = sample::bias(pass.book, sample::circuit(pass.book, v));
  ASSERT_LT(p.IE.stored(), 0);
  const std::string working = pass.working("VCE", p.VCE, "V");
  EXPECT_EQ(working, "  VCE = -IE * RE - VEE + VCC - RC * IC\n"
                     "      = -(" + shortest(p.IE.stored()) + ") * 1000 - (-10) + 10 - 2000 * (" + shortest(p.IC.stored()) +
                         ")\n"
                         "      = " + screen(p.VCE.value(), "V") + "\n");
  EXPECT_EQ(check_working(working, pass.names()), "");
}

// Infinities and NaN stand in the lines as the screen writes them, and the
// checker follows them through.
TEST(Working, InfinitiesAndNaN) {
  Pass zeros;
  const float d[4] = {10, 0, 0, 1000};
  const auto r = sample::divider(zeros.book, d);
  const std::string vab = zeros.working("VAB", r.VAB, "V");
  EXPECT_EQ(vab, "  VAB = V * R2 / (R1 + R2)\n"
                 "      = 10 * 0 / (0 + 0)\n"
                 "      = NaN V\n");
  EXPECT_EQ(check_working(vab, zeros.names()), "");
  EXPECT_EQ(check_working(zeros.working("RP", r.RP, "ohms"), zeros.names()), "");
  const float huge = std::numeric_limits<float>::infinity();
  Pass infinite;
  const float g[5] = {huge, 1, 1000, 4700, 10000};
  const auto s = sample::stage2(infinite.book, g);
  const std::string ro2 = infinite.working("ro2", s.ro2, "ohms");
  EXPECT_EQ(ro2, "  ro2 = 1 / (gm2 * 0.0001)\n"
                 "      = 1 / (Inf * 0.0001)\n"
                 "      = 0.000000 ohms\n");
  EXPECT_EQ(check_working(ro2, infinite.names()), "");
  Pass negative;
  const float n_values[5] = {-huge, 0, 1000, 4700, 10000};
  const auto n = sample::stage2(negative.book, n_values);
  const std::string gm2 = negative.working("gm2", n.gm2, "A/V");
  EXPECT_EQ(gm2, "  gm2 = IC2 / 0.025\n"
                 "      = (-Inf) / 0.025\n"
                 "      = -Inf A/V\n");
  const std::string av2 = negative.working("AV2", n.AV2, "");
  EXPECT_EQ(av2, "  AV2 = -(1 - D) * gm2 * Zc2\n"
                 "      = -(1 - 0) * (-Inf) * (-0)\n"
                 "      = NaN\n");
  for (const std::string& w : {gm2, av2}) EXPECT_EQ(check_working(w, negative.names()), "") << w;
}

// Where the screen prints a stored value scaled, the working ends with that
// step; a value formed only for printing is defined under its label.
TEST(Working, TheScreensScalingIsTheLastStep) {
  Pass pass;
  const Traced RA = pass.book.input("RA", 1000);
  const Traced RB = pass.book.input("RB", 10000);
  const Traced RP = pass.book.figure("RP", 1 / (1 / RA + 1 / RB));
  const Traced DUTY = pass.book.figure("DUTY", RB / (2 * RB + RA));
  const TracedExtended kilohms = RP / 1000.0f;
  EXPECT_EQ(pass.working("RP", kilohms, "K"),
            "  RP = 1 / (1 / RA + 1 / RB)\n"
            "     = 1 / (1 / 1000 + 1 / 10000)\n"
            "     = " + shortest(RP.stored()) + " / 1000\n"
            "     = 0.909091 K\n");
  EXPECT_EQ(pass.working("RB", RB / 1000.0f, "K"),
            "  RB = 10000 / 1000\n"
            "     = 10.000000 K\n");
  const TracedExtended percent = DUTY * 100.0f;
  const std::string datasheet = pass.working("DUTY", percent, "porciento");
  EXPECT_EQ(datasheet, "  DUTY = RB / (2 * RB + RA)\n"
                       "       = 10000 / (2 * 10000 + 1000)\n"
                       "       = " + shortest(DUTY.stored()) + " * 100\n"
                       "       = 47.619048 porciento\n");
  const TracedExtended general = (1 - DUTY) * 100.0f;
  const std::string by_definition = pass.working("Duty Cicle segun definicion general", general, "porciento");
  EXPECT_EQ(by_definition, "  Duty_general = (1 - DUTY) * 100\n"
                           "               = (1 - " + shortest(DUTY.stored()) + ") * 100\n"
                           "               = 52.380952 porciento\n");
  for (const std::string& w : {pass.working("RP", kilohms, "K"), datasheet, by_definition}) {
    EXPECT_EQ(check_working(w, pass.names()), "") << w;
  }
  // Typed values and constants shown as they are have nothing to work.
  std::string out;
  EXPECT_FALSE(WorkingWriter(pass.recorder).append_working(out, "RA", RA.node(), "1000.000000 ohms"));
  EXPECT_EQ(out, "");
}

// A figure that is another value, or a constant: no line of values repeats
// the definition.
TEST(Working, AFigureThatIsAValueOrAConstant) {
  Pass pass;
  const Traced RC = pass.book.input("RC", 2000);
  const Traced Zout = pass.book.figure("Zout", RC);
  const Traced fixed = pass.book.figure("X", 5);
  EXPECT_EQ(pass.working("Zout", Zout, "ohms"), "  Zout = RC\n       = 2000\n       = 2000.000000 ohms\n");
  EXPECT_EQ(pass.working("X", fixed, ""), "  X = 5\n    = 5.000000\n");
  EXPECT_EQ(check_working(pass.working("X", fixed, ""), pass.names()), "");
}

// The line of values takes its values from the lookup: a student's own
// figures put in the same definition.
TEST(Working, ValuesFromAnotherLookup) {
  Pass pass;
  const float v[7] = {5, 0, 10, 100000, 1000, 2000, 100};
  const auto p = sample::bias(pass.book, sample::circuit(pass.book, v));
  class Students : public ValueLookup {
   public:
    Extended value(const Recorder& recorder, NodeId node) const override {
      return recorder[node].name == "IB" ? Extended(0.00003f) : recorder[node].value;
    }
  } students;
  std::string out;
  WorkingWriter writer(pass.recorder, students);
  pass.show_every_figure(writer);
  writer.append_working(out, "IC", p.IC.node(), "0.003000 A");
  EXPECT_EQ(out, "  IC = B * IB\n     = 100 * 0.00003\n     = 0.003000 A\n");
}

TEST(Working, AVerdictInOneLine) {
  Pass pass;
  const Traced VCE = pass.book.input("VCE", 5.1f);
  EXPECT_EQ(pass.verdict(VCE < 0.7), "  VCE < 0.7: 5.1 < 0.7, falso\n");
  const Traced VELA = pass.book.input("VELA", 0.5f);
  const auto VBE = pass.book.constant("VBE", 0.7f);
  EXPECT_EQ(pass.verdict(VELA < VBE), "  VELA < VBE: 0.5 < 0.7, verdadero\n");
  const Traced low = pass.book.input("IC2", -0.25f);
  EXPECT_EQ(pass.verdict(low > VELA), "  IC2 > VELA: (-0.25) > 0.5, falso\n");
  // The float 0.7 lies below the double 0.7: both texts would read "0.7",
  // so both are written at double precision.
  const Traced edge = pass.book.input("VCE1", 0.7f);
  const std::string at_edge = pass.verdict(edge < 0.7);
  EXPECT_EQ(at_edge, "  VCE1 < 0.7: 0.699999988079071 < 0.7, verdadero\n");
  for (const std::string& line : {pass.verdict(VCE < 0.7), pass.verdict(VELA < VBE), at_edge}) {
    EXPECT_EQ(check_verdict(line.substr(0, line.size() - 1), pass.names()), "") << line;
  }
}

// A figure is named as the definitions name it, whatever its label; a
// typed value scaled, by its input; a value formed for printing, by its
// label: one word as it is, several by the first and the last.
TEST(Working, EachFigureByItsShortName) {
  Pass pass;
  const Traced TJmax = pass.book.input("TJmax", 150);
  const Traced K = pass.book.input("K", 0.7f);
  const Traced TJ = pass.book.figure("TJ", TJmax * K);
  EXPECT_EQ(pass.working("TJ deseada", TJ, "C"), "  TJ = TJmax * K\n     = 150 * 0.7\n     = 105.000000 C\n");
  EXPECT_EQ(pass.working("Temperatura maxima en kilo", TJmax / 1000.0f, "K"), "  TJmax = 150 / 1000\n        = 0.150000 K\n");
  EXPECT_EQ(pass.working("VCE1", TJmax - TJ, "V"), "  VCE1 = TJmax - TJ\n       = 150 - 105\n       = 45.000000 V\n");
  const std::pair<const char*, const char*> labels[] = {
      {"VCE1", "VCE1"}, {"Duty Cicle segun definicion general", "Duty_general"}, {"PMAX(sin disipador)", "PMAX_sin_disipador_"},
      {"Temp Carcaza", "Temp_Carcaza"}};
  for (const auto& [label, name] : labels) {
    std::string out;
    WorkingWriter::append_label_name(out, label);
    EXPECT_EQ(out, name) << label;
  }
}

// A figure named in a working that no screen shows has its own working
// first, once a pass, its own intermediates before it, ending with its
// stored value; a verdict's too.
TEST(Working, EveryIntermediateHasItsOwnWorking) {
  Pass pass;
  const Traced RE = pass.book.input("RE", 100);
  const Traced RB2 = pass.book.input("RB2", 1000);
  const Traced V = pass.book.input("V", 200);
  const Traced RTH = pass.book.figure("RTH", RE * RB2 / (RE + RB2));
  const Traced VTH = pass.book.figure("VTH", 0.7f * RE / (RE + RB2));
  const Traced VE = pass.book.figure("VE", VTH + RTH);
  const Traced IB = pass.book.figure("IB", (V - VE) / RTH);
  const Traced IC = pass.book.figure("IC", 100 * IB);
  WorkingWriter writer(pass.recorder);
  writer.note_shown(IB.node());
  writer.note_shown(IC.node());
  std::string out;
  writer.append_working(out, "IB", IB.node(), screen(IB.value(), "A"));
  writer.append_working(out, "IC", IC.node(), screen(IC.value(), "A"));
  EXPECT_EQ(out, "  VTH = 0.7 * RE / (RE + RB2)\n"
                 "      = 0.7 * 100 / (100 + 1000)\n"
                 "      = " + shortest(VTH.stored()) + "\n"
                 "  RTH = RE * RB2 / (RE + RB2)\n"
                 "      = 100 * 1000 / (100 + 1000)\n"
                 "      = " + shortest(RTH.stored()) + "\n"
                 "  VE = VTH + RTH\n"
                 "     = " + shortest(VTH.stored()) + " + " + shortest(RTH.stored()) + "\n"
                 "     = " + shortest(VE.stored()) + "\n"
                 "  IB = (V - VE) / RTH\n"
                 "     = (200 - " + shortest(VE.stored()) + ") / " + shortest(RTH.stored()) + "\n"
                 "     = " + screen(IB.value(), "A") + "\n"
                 "  IC = 100 * IB\n"
                 "     = 100 * " + shortest(IB.stored()) + "\n"
                 "     = " + screen(IC.value(), "A") + "\n");
  std::string verdict;
  writer.start_pass();
  writer.append_verdict(verdict, (VE < 0.7f).node());
  EXPECT_EQ(verdict.substr(0, 6), "  VTH ") << verdict;
  EXPECT_NE(verdict.find("  VE = VTH + RTH\n"), std::string::npos) << verdict;
  EXPECT_TRUE(verdict.ends_with("  VE < 0.7: " + shortest(VE.stored()) + " < 0.7, falso\n")) << verdict;
}

// A line past 80 columns goes on under its text, broken before the
// operator of the fewest parentheses that fits; the checker reads it back.
TEST(Working, LongLinesGoOnUnderTheirText) {
  Pass pass;
  const float v[7] = {5, 0, 10, 100000, 1000, 2000, 100};
  const auto c = sample::circuit(pass.book, v);
  const Traced VCES = pass.book.input("VCES", 0.2f);
  const auto VBE = pass.book.constant("VBE", 0.7f);
  const Traced IES = pass.book.figure(
      "IES", ((c.VBB - VBE - c.VEE) * c.RC + (c.VCC - VCES - c.VEE) * c.RB) / (c.RB * c.RC + c.RC * c.RE + c.RB * c.RE));
  const std::string working = pass.working("IES", IES, "A");
  EXPECT_EQ(working, "  IES = ((VBB - VBE - VEE) * RC + (VCC - VCES - VEE) * RB)\n"
                     "        / (RB * RC + RC * RE + RB * RE)\n"
                     "      = ((5 - 0.7 - 0) * 2000 + (10 - 0.2 - 0) * 100000)\n"
                     "        / (100000 * 2000 + 2000 * 1000 + 100000 * 1000)\n"
                     "      = " + screen(IES.value(), "A") + "\n");
  EXPECT_EQ(check_working(working, pass.names()), "");
}

// A pass after another writes each working as a writer new to it would,
// whether its definitions have the shapes of the pass before or not.
TEST(Working, DefinitionsKeptFromPassToPassWriteTheSameBytes) {
  Recorder recorder;
  WorkingWriter kept(recorder);
  for (const float d : {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f}) {
    recorder.clear();
    kept.start_pass();
    TracingBook book(recorder);
    const float values[5] = {0.002f + d, d, 1000 + 100 * d, 4700, 10000};
    const auto g = sample::stage2(book, values);
    std::string again;
    std::string afresh;
    WorkingWriter fresh(recorder);
    for (WorkingWriter* writer : {&kept, &fresh}) {
      std::string& out = writer == &kept ? again : afresh;
      writer->note_shown(g.AV2.node());
      writer->append_working(out, "AV2", g.AV2.node(), screen(g.AV2.value(), ""));
      writer->append_working(out, "ro2", g.ro2.node(), screen(g.ro2.value(), "ohms"));
    }
    EXPECT_EQ(again, afresh) << "D = " << d;
    EXPECT_NE(again.find(d == 0 ? "  AV2 = -(1 - D) * gm2 * Zc2\n" : "  AV2 = -(1 - D) * gm2 * Zc2 - D * RCL2 / RE2\n"),
              std::string::npos)
        << again;
  }
}

// A definition kept from the pass before is not taken for one that differs
// from it only in a literal, in which value it names, or in a value stored
// on the way (which the text passes over).
TEST(Working, AKeptDefinitionIsCheckedNodeByNode) {
  Recorder recorder;
  WorkingWriter kept(recorder);
  const auto pass = [&](int variant) {
    recorder.clear();
    kept.start_pass();
    TracingBook book(recorder);
    const Traced a = book.input("a", 2);
    const Traced b = book.input("b", 3);
    const Traced stored = a * 1.5;  // a stored value: a node that the text passes over
    const Traced c = book.figure("c", variant == 0   ? a * 2 + b
                                      : variant == 1 ? a * 3 + b
                                      : variant == 2 ? b * 2 + b
                                                     : stored * 2 + b);
    std::string again;
    std::string afresh;
    kept.append_working(again, "c", c.node(), "x");
    WorkingWriter(recorder).append_working(afresh, "c", c.node(), "x");
    EXPECT_EQ(again, afresh) << variant;
    return again.substr(0, again.find('\n'));
  };
  EXPECT_EQ(pass(0), "  c = a * 2 + b");
  EXPECT_EQ(pass(1), "  c = a * 3 + b");
  EXPECT_EQ(pass(2), "  c = b * 2 + b");
  EXPECT_EQ(pass(0), "  c = a * 2 + b");
  EXPECT_EQ(pass(3), "  c = a * 1.5 * 2 + b");
  EXPECT_EQ(pass(0), "  c = a * 2 + b");
}

// On a sheet, the scaling step of a figure shows what its definition gave
// from the student's figures, which the last line shows scaled: not the
// student's own figure that replaced it.
TEST(Working, ASheetsScalingStepScalesWhatTheDefinitionGave) {
  Recorder recorder;
  const SheetValue sheet[] = {{"RB1", 32000}};
  SheetBook book(recorder, sheet);
  const Traced R1 = book.input("R1", 22000);
  const Traced R2 = book.input("R2", 10000);
  const Traced RB1 = book.figure("RB1", 1 / (1 / R1 + 1 / R2));
  ASSERT_EQ(RB1.stored(), 32000);
  const TracedExtended kilohms = RB1 / 1000;
  WorkingWriter writer(recorder);
  writer.note_shown(kilohms.node());
  std::string out;
  writer.append_working(out, "RB1", kilohms.node(), "6.875000 K");
  EXPECT_EQ(out, "  RB1 = 1 / (1 / R1 + 1 / R2)\n"
                 "      = 1 / (1 / 22000 + 1 / 10000)\n"
                 "      = 6875 / 1000\n"
                 "      = 6.875000 K\n");
}

}  // namespace

// The figures a present step reports, as the collector keeps them: named by
// quantity and unit, with the screen's digits, verdicts in the screen's words.
#include "core/runtime/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formulas/registry.h"

namespace {

// "name (unit)=text" for each figure shown, "name=text" for a verdict.
std::vector<std::string> shown(const FigureCollector& collector) {
  std::vector<std::string> all;
  for (const Figure& f : collector.figures()) {
    if (f.shown) all.push_back(FigureCollector::column_name(f) + "=" + f.text);
  }
  return all;
}

std::vector<std::string> columns(const FigureCollector& collector) {
  std::vector<std::string> all;
  // cppcheck-suppress useStlAlgorithm
  for (const Figure& f : collector.figures()) all.push_back(FigureCollector::column_name(f));
  return all;
}

constexpr Verdict kWarning{"ZONA", "\n NO ESTA EN LA ZONA!!!", nullptr};
constexpr Verdict kCut{"CORTE", "\nVX =%f V **CORTADO**", "\n**NO CORTADO**"};

void present(Screen& screen, Quantity x, Quantity y, bool warn, bool cut) {
  show_three_scales(screen, "\nIB =%f A =%f mA =%f uA", {"IB", "A"}, x, 1000, 1000000);
  show_verdict(screen, kWarning, warn);
  show_line(screen, "\nRB =%f K RT =%.2f C", Fig{{"RB", "K"}, y / 1000}, Fig{{"RT", "C"}, y});
  show_verdict(screen, kCut, cut, Fig{{"VX", "V"}, x});
  show_two_scales(screen, "\nIB =%f A =%f mA", {"IB", "A"}, x);  // the same figure again
}

TEST(FigureCollector, FirstScaleOfEachLineUnderItsNameAndUnit) {
  FigureCollector collector;
  present(collector, 0.0010000000474974513, 22000, true, true);
  EXPECT_EQ(shown(collector), (std::vector<std::string>{"IB (A)=0.001000", "ZONA=NO ESTA EN LA ZONA!!!",
                                                        "RB (K)=22.000000", "RT (C)=22000.00",
                                                        "CORTE=**CORTADO**", "VX (V)=0.001000"}));
  EXPECT_EQ(collector.figures()[0].value, 0.0010000000474974513);
  EXPECT_EQ(collector.figures()[1].value, 1);
}

TEST(FigureCollector, EveryPassKeepsTheColumnsOfTheFirst) {
  FigureCollector collector;
  present(collector, -1.0f / 0.0f, 1, false, false);
  const std::vector<std::string> first = columns(collector);
  EXPECT_EQ(first, (std::vector<std::string>{"IB (A)", "ZONA", "RB (K)", "RT (C)", "CORTE", "VX (V)"}));
  // A warning not in force is stated by its absence; the figure of a
  // verdict's other line is not shown.
  EXPECT_EQ(shown(collector), (std::vector<std::string>{"IB (A)=-Inf", "ZONA=", "RB (K)=0.001000", "RT (C)=1.00",
                                                        "CORTE=**NO CORTADO**"}));
  collector.start_pass();
  present(collector, 0, 0, false, true);
  EXPECT_EQ(columns(collector), first);
  EXPECT_EQ(shown(collector).back(), "VX (V)=0.000000");
}

// Every scale of a line: the copies of a figure under its name, each in the
// unit its factor or its line gives, with the digits the screen prints.
TEST(FigureCollector, EveryScaleUnderItsOwnUnit) {
  FigureCollector collector(Scales::Every);
  present(collector, 0.0010000000474974513, 22000, false, false);
  EXPECT_EQ(shown(collector), (std::vector<std::string>{"IB (A)=0.001000", "IB (mA)=1.000000", "IB (uA)=1000.000047",
                                                        "ZONA=", "RB (K)=22.000000", "RT (C)=22000.00",
                                                        "CORTE=**NO CORTADO**"}));
  EXPECT_EQ(columns(collector), (std::vector<std::string>{"IB (A)", "IB (mA)", "IB (uA)", "ZONA", "RB (K)", "RT (C)",
                                                          "CORTE", "VX (V)"}));
  // Formula 9's frequency in KHz and MHz; formula 12's copies rescaled a
  // step at a time, in the units its lines write after them.
  FigureCollector timer(Scales::Every);
  const Quantity astable[] = {1000, 1000, 1e-6f};
  run_pass(*find_formula(9), {astable, 0}, timer);
  const std::vector<std::string> figures = shown(timer);
  EXPECT_EQ(std::vector<std::string>(figures.begin(), figures.begin() + 3),
            (std::vector<std::string>{"TMON (s)=0.001100", "TMON (ms)=1.100000", "TMON (us)=1099.999994"}));
  EXPECT_EQ(std::vector<std::string>(figures.begin() + 12, figures.begin() + 15),
            (std::vector<std::string>{"F (Hz)=480.000000", "F (KHz)=0.480000", "F (MHz)=0.000480"}));
  FigureCollector resistors(Scales::Every);
  const Quantity equal[] = {10, 1000, 1000, 1000};
  run_pass(*find_formula(12), {equal, 0}, resistors);
  const std::vector<std::string> divider = shown(resistors);
  ASSERT_EQ(divider.size(), 32u);
  EXPECT_EQ(std::vector<std::string>(divider.begin() + 11, divider.begin() + 17),
            (std::vector<std::string>{"VAB2 (V)=3.333333", "VAB2 (mV)=3333.333252", "VAB2 (uV)=3333333.250000",
                                      "I1M (A)=0.006667", "I1M (mA)=6.666667", "I1M (uA)=6666.666992"}));
  // A pass after the first finds the same columns in the same order.
  const std::vector<std::string> first = columns(resistors);
  resistors.start_pass();
  run_pass(*find_formula(12), {equal, 0}, resistors);
  EXPECT_EQ(columns(resistors), first);
  EXPECT_EQ(shown(resistors), divider);
}

// Every copy any formula's lines print is collected, under a unit of its
// own, with the digits it is printed with.
class EveryCopyChecked : public Screen {
 public:
  void clear() override {}
  void text(std::string_view) override {}
  void line(const ScreenLine& line) override {
    collector.line(line);
    std::string_view parent;
    for (std::size_t i = 0; i < line.labels.size(); ++i) {
      if (!line.labels[i].name.empty()) {
        parent = line.labels[i].name;
        continue;
      }
      std::string digits;
      append_fixed(digits, line.args[i].real, line.decimals[i]);
      const auto found = std::find_if(collector.figures().begin(), collector.figures().end(), [&](const Figure& f) {
        return f.name == (parent.empty() ? last_parent : parent) && f.shown && f.text == digits && !f.unit.empty();
      });
      EXPECT_NE(found, collector.figures().end()) << line.format << " value " << i;
      ++copies;
    }
    if (!parent.empty()) last_parent = parent;
  }
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override {
    collector.verdict(verdict, holds, when_holds);
  }
  FigureCollector collector{Scales::Every};
  std::string_view last_parent;
  std::size_t copies = 0;
};

TEST(FigureCollector, EveryCopyOfEveryFormulaCollected) {
  std::size_t copies = 0;
  for (const Formula* formula : formulas()) {
    for (int answer : {0, 1, 2}) {
      EveryCopyChecked screen;
      const std::vector<Quantity> values(formula->inputs.size(), Quantity(3.0f));
      run_pass(*formula, {values, answer}, screen);
      copies += screen.copies;
    }
  }
  EXPECT_GE(copies, 100u);
}

// The worked example of formula 71, transistor 2 saturated and cut off
// without battery, then neither.
TEST(FigureCollector, BatteryChargerVerdicts) {
  FigureCollector collector;
  const Quantity cut[] = {100, 1000, 12, 10000, 5000, 100, 200, 2, 470};
  run_pass(*find_formula(71), {cut, 0}, collector);
  EXPECT_EQ(shown(collector),
            (std::vector<std::string>{
                "IB1 (A)=0.000465", "IC1 (A)=0.046466", "VCE1 (V)=7.669925", "IE1 (A)=0.046931", "VE1 (V)=4.330075",
                "IB2 (A)=0.003630", "IC2 (A)=0.726015", "IC2MAX (A)=0.021064",
                "TRANSISTOR 2 SATURADO=**TRANSISTOR 2 ESTA SATURADO**", "PRB1 (W)=0.002159", "PRAJ (W)=0.001080",
                "PRE (W)=0.187496", "PRB2 (W)=0.013177", "PRC2 (W)=0.208532", "PTBJ1 (W)=0.356392",
                "TRANSISTOR 2 CORTADO SIN PILA=**TRANSISTOR 2 CORTADO SIN PILA**", "VELA (V)=0.131325"}));
  collector.start_pass();
  const Quantity neither[] = {1000, 200000, 12, 1000, 1000, 100, 100, 2, 1000};
  run_pass(*find_formula(71), {neither, 0}, collector);
  const std::vector<std::string> second = shown(collector);
  EXPECT_EQ(second[2], "VCE1 (V)=0.920425");
  EXPECT_EQ(second[6], "IC2 (A)=0.005190");
  EXPECT_EQ(second[7], "IC2MAX (A)=0.009900");
  EXPECT_EQ(second[8], "TRANSISTOR 2 SATURADO=**ATENCION ** TRANSISTOR 2 NO ESTA SATURADO");
  EXPECT_EQ(second.back(), "TRANSISTOR 2 CORTADO SIN PILA=**ATENCION** TBJ2 NO ESTA CORTADO SIN PILA");
  EXPECT_EQ(collector.figures().back().name, "VELA");
  EXPECT_FALSE(collector.figures().back().shown);
}

}  // namespace

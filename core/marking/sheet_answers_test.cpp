// A student's figure read as written on paper: a table of texts for figures
// of formula 36 and 9 (IB in A, mA and uA; ro in K; a duty cycle in
// percent; a gain without unit), each read in the figure's first unit, in
// the unit its column names, and refused with its reason.
#include "core/marking/sheet_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "formulas/registry.h"

namespace {

std::vector<AnswerFigure> figures_of(int number) {
  const Formula& formula = *find_formula(number);
  FigureCollector collector(Scales::Every, FigureTexts::Left);
  std::vector<bool> worked;
  declare_figures(formula, collector, &worked);
  return answer_figures(collector, formula.inputs, worked);
}

const AnswerFigure& named(const std::vector<AnswerFigure>& figures, std::string_view name) {
  const auto found =
      std::find_if(figures.begin(), figures.end(), [name](const AnswerFigure& figure) { return figure.name == name; });
  if (found != figures.end()) return *found;
  ADD_FAILURE() << "no figure " << name;
  return figures.front();
}

TEST(SheetAnswers, TheFiguresAStudentWorksOut) {
  const std::vector<AnswerFigure> f36 = figures_of(36);
  std::vector<std::string> names(f36.size());
  std::transform(f36.begin(), f36.end(), names.begin(), [](const AnswerFigure& figure) { return std::string(figure.name); });
  // No constant (VBE), no input shown back (VBB, RB in K, HFE), no verdict.
  EXPECT_EQ(names, (std::vector<std::string>{"IB", "IC", "IE", "VCE", "PRC", "PRE", "PRB", "PT", "IBS", "ICS", "IES",
                                             "PRCS", "gm", "rpi", "ro", "rd", "ru", "AV EMISOR COMUN SIN RE",
                                             "Zin EMISOR COMUN SIN RE", "Zout EMISOR COMUN SIN RE",
                                             "AV EMISOR COMUN CON RE", "Zin EMISOR COMUN CON RE",
                                             "Zout EMISOR COMUN CON RE", "AV BASE COMUN", "Zin BASE COMUN",
                                             "Zout BASE COMUN"}));
  // The screen's units first, then the other prefixed units of the unit.
  const AnswerFigure& ib = named(f36, "IB");
  ASSERT_GE(ib.scales.size(), 3u);
  EXPECT_EQ(ib.scales[0].unit, "A");
  EXPECT_EQ(ib.scales[1].unit, "mA");
  EXPECT_EQ(ib.scales[1].factor, 1000);
  EXPECT_EQ(ib.scales[2].unit, "uA");
  const AnswerFigure& ro = named(f36, "ro");
  EXPECT_EQ(ro.scales[0].unit, "K");
  EXPECT_EQ(scale_named(ro, "ohms"), static_cast<int>(std::find_if(ro.scales.begin(), ro.scales.end(), [](const UnitScale& s) {
                                                                 return s.unit == "ohms";
                                                               }) - ro.scales.begin()));
  EXPECT_EQ(scale_named(ib, "\xC2\xB5" "a"), 2);  // µA, folded
  EXPECT_EQ(scale_named(ib, "\xCE\xBC" "a"), 2);  // μA
  EXPECT_EQ(scale_named(ib, "ma"), 1);
  EXPECT_EQ(scale_named(ib, "v"), -1);
}

struct Case {
  int formula;
  const char* figure;
  const char* text;
  std::size_t scale;  // of the column, for a bare number
  DecimalMark mark;
  AnswerReading::State state;
  float value;
  const char* reason;
};

TEST(SheetAnswers, AFigureAsWrittenOnPaper) {
  using State = AnswerReading::State;
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {36, "IB", "0,0214", 0, DecimalMark::Comma, State::Read, 0.0214f, ""},
      {36, "IB", "0.0214", 0, DecimalMark::Point, State::Read, 0.0214f, ""},
      {36, "IB", "21,4 mA", 0, DecimalMark::Comma, State::Read, 0.0214f, ""},
      {36, "IB", "21,4mA", 0, DecimalMark::Comma, State::Read, 0.0214f, ""},
      {36, "IB", "21.4m", 0, DecimalMark::Point, State::Read, 0.0214f, ""},
      {36, "IB", "21.4 \xC2\xB5\x41", 0, DecimalMark::Point, State::Read, 21.4e-6f, ""},
      {36, "IB", "21.4 \xCE\xBC\x41", 0, DecimalMark::Point, State::Read, 21.4e-6f, ""},
      {36, "IB", " 2e-5 A ", 0, DecimalMark::Point, State::Read, 2e-5f, ""},
      // A bare number in its column's unit, read once as typed.
      {36, "IB", "21,4", 1, DecimalMark::Comma, State::Read, 0.0214f, ""},
      {36, "IB", "21,4", 2, DecimalMark::Comma, State::Read, 21.4e-6f, ""},
      // A unit or a prefix in the cell is the cell's, whatever the column's.
      {36, "IB", "0,0214 A", 2, DecimalMark::Comma, State::Read, 0.0214f, ""},
      {36, "IB", "21,4m", 2, DecimalMark::Comma, State::Read, 0.0214f, ""},
      // Kilohms: a bare number is in K; a value in ohms says so.
      {36, "ro", "116,86", 0, DecimalMark::Comma, State::Read, 116.86f, ""},
      {36, "ro", "116860 ohms", 0, DecimalMark::Comma, State::Read, 116.86f, ""},
      {36, "ro", "116,86 k\xCE\xA9", 0, DecimalMark::Comma, State::Read, 116.86f, ""},
      {36, "ro", "116,86K", 0, DecimalMark::Comma, State::Read, 116.86f, ""},
      {9, "Duty Cicle segun hoja de datos", "33,3 %", 0, DecimalMark::Comma, State::Read, 33.3f, ""},
      {9, "Duty Cicle segun hoja de datos", "33,3 porciento", 0, DecimalMark::Comma, State::Read, 33.3f, ""},
      {9, "F", "0,48 KHz", 0, DecimalMark::Comma, State::Read, 480, ""},
      {36, "AV EMISOR COMUN SIN RE", "-140,6", 0, DecimalMark::Comma, State::Read, -140.6f, ""},
      {36, "IB", "Inf", 0, DecimalMark::Comma, State::Read, inf, ""},
      {36, "IB", "-inf", 0, DecimalMark::Comma, State::Read, -inf, ""},
      // No answer, and answers that are no value: never another value.
      {36, "IB", "", 0, DecimalMark::Comma, State::Empty, 0, ""},
      {36, "IB", "   ", 0, DecimalMark::Comma, State::Empty, 0, ""},
      {36, "IB", "21,4 mV", 0, DecimalMark::Comma, State::Unread, 0, "no es una unidad de IB (A)"},
      {36, "IB", "21,4 mmA", 0, DecimalMark::Comma, State::Unread, 0, "no es una unidad de IB (A)"},
      {36, "AV EMISOR COMUN SIN RE", "-140,6 V", 0, DecimalMark::Comma, State::Unread, 0,
       "AV EMISOR COMUN SIN RE no lleva unidad"},
      {36, "IB", "dos", 0, DecimalMark::Comma, State::Unread, 0, ""},
      {36, "IB", "A", 0, DecimalMark::Comma, State::Unread, 0, "falta el número"},
      {36, "IB", "0.0214", 0, DecimalMark::Comma, State::Unread, 0, "aquí la coma es el decimal: 0,0214"},
  };
  for (const Case& c : cases) {
    const std::vector<AnswerFigure> figures = figures_of(c.formula);
    const AnswerReading got = read_answer(c.text, named(figures, c.figure), c.scale, c.mark);
    EXPECT_EQ(static_cast<int>(got.state), static_cast<int>(c.state)) << c.figure << " [" << c.text << "] " << got.reason;
    if (c.state == State::Read) {
      EXPECT_EQ(got.value, c.value) << c.figure << " [" << c.text << "]";
    }
    EXPECT_EQ(got.reason, c.reason) << c.figure << " [" << c.text << "]";
  }
}

}  // namespace

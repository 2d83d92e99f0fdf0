// Every formula's exercises over many students and seeds: the values are
// those a teacher would set (resistors of the series, capacitors of E6,
// supplies and gains as sold), the circuit's pass shows no figure that is
// not a number, its transistors are where the exercises have them, and the
// draw depends on the seed, the name, the id and the draw number alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/exercise.h"
#include "core/runtime/figures.h"
#include "formulas/registry.h"
#include "platform/number_text.h"

namespace {

const std::set<int> kE6{10, 15, 22, 33, 47, 68};
const std::set<int> kE12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
const std::set<int> kE24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                         33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
const std::set<float> kSold{3, 5, 6, 9, 10, 12, 15, 18, 20, 24};
const std::set<float> kGains{50, 80, 100, 120, 150, 200, 250, 300};

// The two significant digits of a positive value, or -1 when it has more.
int two_digits(float value) {
  const DecimalDigits digits = shortest_digits(value);
  if (digits.count > 2) return -1;
  return (digits.digits[0] - '0') * 10 + (digits.count == 2 ? digits.digits[1] - '0' : 0);
}

std::string student(int i) { return "Alumno " + std::to_string(i); }

// The verdicts of a pass by the screen's words: whether each holds.
struct Verdicts {
  std::vector<std::pair<std::string, bool>> all;
  bool holds(std::string_view name) const {
    for (const auto& [verdict, held] : all) {
      if (verdict == name) return held;
    }
    ADD_FAILURE() << "no verdict " << name;
    return false;
  }
};

// Runs the pass of a drawn exercise; every figure it shows must be finite.
Verdicts checked_pass(const Formula& formula, const DrawnExercise& drawn, const std::string& who) {
  FigureCollector figures(Scales::Every, FigureTexts::Left);
  run_pass(formula, {drawn.values, drawn.answer}, figures);
  Verdicts verdicts;
  for (const Figure& figure : figures.figures()) {
    if (figure.is_verdict) {
      verdicts.all.emplace_back(FigureCollector::column_name(figure), figure.shown && figure.value != 0);
    } else if (figure.shown) {
      EXPECT_TRUE(std::isfinite(figure.value)) << formula.number() << " " << who << " " << figure.name;
    }
  }
  return verdicts;
}

// Each value by what it is: a resistor, a capacitor, a supply, a gain.
void check_values(const Formula& formula, const DrawnExercise& drawn, const std::set<int>& series,
                  const std::string& who) {
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    const InputField& field = formula.inputs[i];
    if (field.answer || (field.asked_when != 0 && field.asked_when != drawn.answer)) continue;
    const float value = drawn.values[i].stored();
    const std::string name = field.name;
    std::string where = std::to_string(formula.number());
    where += ' ';
    where += who;
    where += ' ';
    where += name;
    if (std::string_view(field.unit) == "ohms") {
      EXPECT_TRUE(series.count(two_digits(value))) << where << " = " << value;
    } else if (std::string_view(field.unit) == "F") {
      EXPECT_TRUE(kE6.count(two_digits(value))) << where << " = " << value;
    } else if (name == "V" || name == "VCC" || name == "VBB" || (name == "VEE" && formula.number() == 49)) {
      EXPECT_TRUE(kSold.count(value)) << where << " = " << value;
    } else if (name == "VEE") {
      EXPECT_TRUE(value == 0 || kSold.count(-value)) << where << " = " << value;
    } else if (name == "B" || name == "B1" || name == "B2") {
      EXPECT_TRUE(kGains.count(value)) << where << " = " << value;
    } else {
      EXPECT_TRUE(value >= 0 && std::isfinite(value)) << where << " = " << value;
    }
  }
}

// Where each formula's exercises put its transistors.
void check_regime(const Formula& formula, const DrawnExercise& drawn, const Verdicts& verdicts,
                  const std::string& who) {
  switch (formula.number()) {
    case 36:
      EXPECT_FALSE(verdicts.holds("ZONA ACTIVA")) << who;
      EXPECT_TRUE(drawn.answer == 1 || drawn.answer == 2) << who;
      break;
    case 49:
      EXPECT_FALSE(verdicts.holds("TBJ1 ZONA ACTIVA")) << who;
      EXPECT_FALSE(verdicts.holds("TBJ 2 ZONA ACTIVA")) << who;
      break;
    case 71:
      // As in one of the worked examples: saturated with the battery and
      // cut off without it, or neither.
      EXPECT_EQ(verdicts.holds("TRANSISTOR 2 SATURADO"), verdicts.holds("TRANSISTOR 2 CORTADO SIN PILA")) << who;
      break;
    default:
      break;
  }
}

TEST(Exercises, EveryFormulaHasThem) {
  for (const Formula* formula : formulas()) EXPECT_NE(formula->exercise, nullptr) << formula->number();
}

TEST(Exercises, ValuesOfTheSeriesAndCircuitsThatFitOverManySeeds) {
  for (const Formula* formula : formulas()) {
    for (const ResistorSeries series : {ResistorSeries::E12, ResistorSeries::E24}) {
      for (const char* seed : {"1", "2", "3", "7", "2027", "2028-A", "2028-B", "curso B", "comisión 3", "ñandú"}) {
        int saturation = 0;
        for (int i = 0; i < 150; ++i) {
          DrawnExercise drawn;
          const std::string who = student(i) + " " + seed;
          ASSERT_TRUE(draw_exercise(*formula, {formula->number(), seed, student(i), std::nullopt, 1}, series, drawn));
          check_values(*formula, drawn, series == ResistorSeries::E24 ? kE24 : kE12, who);
          check_regime(*formula, drawn, checked_pass(*formula, drawn, who), who);
          saturation += drawn.answer == 1;
        }
        // Formula 36 hands out both analyses.
        if (formula->number() == 36) {
          EXPECT_TRUE(saturation > 40 && saturation < 110) << saturation;
        }
      }
    }
  }
}

std::vector<float> circuit(const Formula& formula, const ExerciseFor& who,
                           ResistorSeries series = ResistorSeries::E12) {
  DrawnExercise drawn;
  EXPECT_TRUE(draw_exercise(formula, who, series, drawn));
  std::vector<float> values;
  std::transform(drawn.values.begin(), drawn.values.end(), std::back_inserter(values),
                 [](const Quantity& value) { return value.stored(); });
  values.push_back(static_cast<float>(drawn.answer));
  return values;
}

// The same circuit for the same student; another seed, name, id or draw
// number gives another, almost always.
TEST(Exercises, TheCircuitDependsOnSeedNameIdAndDrawNumberAlone) {
  for (const Formula* formula : formulas()) {
    const int number = formula->number();
    int same_seed = 0;
    int other_seed = 0;
    int other_name = 0;
    int with_id = 0;
    int redrawn = 0;
    for (int i = 0; i < 100; ++i) {
      const std::string name = student(i);
      const std::vector<float> first = circuit(*formula, {number, "1", name, std::nullopt, 1});
      same_seed += first == circuit(*formula, {number, "1", name, std::nullopt, 1});
      other_seed += first != circuit(*formula, {number, "2", name, std::nullopt, 1});
      other_name += first != circuit(*formula, {number, "1", name + " ", std::nullopt, 1});
      with_id += first != circuit(*formula, {number, "1", name, "", 1});
      redrawn += first != circuit(*formula, {number, "1", name, std::nullopt, 2});
    }
    EXPECT_EQ(same_seed, 100) << number;
    for (const int differ : {other_seed, other_name, with_id, redrawn}) EXPECT_GE(differ, 95) << number;
  }
}

// E24 draws values that E12 lacks; the same student's other values differ
// only where the series does.
TEST(Exercises, TheSeriesE24) {
  std::set<int> digits;
  for (int i = 0; i < 200; ++i) {
    const std::vector<float> values = circuit(*find_formula(12), {12, "1", student(i), std::nullopt, 1},
                                              ResistorSeries::E24);
    for (std::size_t r = 1; r < 4; ++r) digits.insert(two_digits(values[r]));
  }
  EXPECT_EQ(digits, kE24);
}

TEST(Exercises, AKeyOfEachField) {
  const ExerciseFor ana{36, "1", "Ana", std::nullopt, 1};
  std::set<std::uint64_t> keys{exercise_key(ana)};
  for (const ExerciseFor& other : {ExerciseFor{9, "1", "Ana", std::nullopt, 1}, ExerciseFor{36, "2", "Ana", std::nullopt, 1},
                                   ExerciseFor{36, "1", "ana", std::nullopt, 1}, ExerciseFor{36, "1", "Ana", "", 1},
                                   ExerciseFor{36, "1", "Ana", "7", 1}, ExerciseFor{36, "1", "Ana", std::nullopt, 2},
                                   ExerciseFor{36, "1A", "na", std::nullopt, 1}}) {
    EXPECT_TRUE(keys.insert(exercise_key(other)).second) << other.formula << other.seed << other.name;
  }
}
}  // namespace

// The values of the series, and a draw among those within a range.
#include "core/runtime/exercise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/runtime/figures.h"
#include "core/runtime/formula.h"
#include "platform/number_reading.h"

namespace {

// Each series as the two significant digits of its values.
constexpr std::uint8_t kE6[] = {10, 15, 22, 33, 47, 68};
constexpr std::uint8_t kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::uint8_t kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

// The decades a series is drawn over: 10^-13 to 10^10 covers a picofarad to
// tens of megohms.
constexpr int kLowestExponent = -13;
constexpr int kHighestExponent = 10;

// mantissa x 10^exponent, rounded once as the program reads that decimal.
float series_value(std::uint8_t mantissa, int exponent) {
  const std::array<char, 2> digits{static_cast<char>('0' + mantissa / 10), static_cast<char>('0' + mantissa % 10)};
  return decimal_to_float(false, std::string_view(digits.data(), digits.size()), "", exponent);
}

// Every value of a series over its decades, in increasing order; made once.
std::vector<float> values_of(std::span<const std::uint8_t> mantissas) {
  std::vector<float> values;
  for (int exponent = kLowestExponent; exponent <= kHighestExponent; ++exponent) {
    std::transform(mantissas.begin(), mantissas.end(), std::back_inserter(values),
                   [exponent](std::uint8_t mantissa) { return series_value(mantissa, exponent); });
  }
  return values;
}

// A range a formula's file gives wrong (empty, or beyond the series) is a
// fault of the program, never a circuit drawn out of range.
[[noreturn]] void empty_range() { throw std::logic_error("an exercise's range holds none of its values"); }

// Every figure the pass on `drawn` shows is a number: no division by zero,
// no overflow, in whichever analysis it runs.
bool every_figure_finite(const Formula& formula, const DrawnExercise& drawn, FigureCollector& figures) {
  figures.start_pass();
  run_pass(formula, {drawn.values, drawn.answer}, figures);
  return std::all_of(figures.figures().begin(), figures.figures().end(), [](const Figure& figure) {
    return figure.is_verdict || !figure.shown || std::isfinite(figure.value);
  });
}

}  // namespace

std::uint64_t exercise_key(const ExerciseFor& student) {
  RandomKey key;
  key.add(static_cast<std::uint64_t>(student.formula)).add(student.seed).add(student.name);
  if (student.id) key.add(*student.id);
  key.add(static_cast<std::uint64_t>(student.draw_number));
  return key.value();
}

// The values from `lowest` to `highest` of an ordered list, each as likely.
Quantity ExerciseDraw::within(std::span<const float> ordered, float lowest, float highest) {
  const auto first = std::lower_bound(ordered.begin(), ordered.end(), lowest);
  const auto last = std::upper_bound(first, ordered.end(), highest);
  if (first == last) empty_range();
  return first[below(static_cast<int>(last - first))];
}

Quantity ExerciseDraw::resistor(float lowest, float highest) {
  static const std::vector<float> e12 = values_of(kE12);
  static const std::vector<float> e24 = values_of(kE24);
  return within(series_ == ResistorSeries::E24 ? e24 : e12, lowest, highest);
}

Quantity ExerciseDraw::capacitor(float lowest, float highest) {
  static const std::vector<float> e6 = values_of(kE6);
  return within(e6, lowest, highest);
}

Quantity ExerciseDraw::supply(float lowest, float highest) { return within(kSupplies, lowest, highest); }

Quantity ExerciseDraw::current_gain(float lowest, float highest) { return within(kCurrentGains, lowest, highest); }

Quantity ExerciseDraw::one_of(std::span<const float> values) {
  return values[static_cast<std::size_t>(below(static_cast<int>(values.size())))];
}

int ExerciseDraw::below(int count) { return static_cast<int>(random_.below(static_cast<std::uint32_t>(count))); }

bool draw_exercise(const Formula& formula, const ExerciseFor& student, ResistorSeries series, DrawnExercise& drawn) {
  if (formula.exercise == nullptr) return false;
  ExerciseDraw draw(exercise_key(student), series);
  FigureCollector figures;
  for (int candidate = 0; candidate < kMostCandidates; ++candidate) {
    if (formula.exercise(draw, drawn) && every_figure_finite(formula, drawn, figures)) return true;
  }
  return false;
}

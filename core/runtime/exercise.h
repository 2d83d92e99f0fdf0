// An exercise for each student: the values a teacher would set, drawn for
// one student by the program's own generator, so that a student's circuit
// is the same on every machine and build. A formula's file draws its
// circuit with an ExerciseDraw (resistors of the E12 or E24 series,
// capacitors of E6, supplies and current gains as sold), in its own ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/numbers/quantity.h"
#include "platform/counter_random.h"

struct Formula;

// The series the resistors of a class's exercises come from.
enum class ResistorSeries { E12, E24 };

// Supplies as sold and as the course's exercises use them, in volts.
inline constexpr float kSupplies[] = {3, 5, 6, 9, 10, 12, 15, 18, 20, 24};
// Current gains of small-signal transistors as the exercises give them.
inline constexpr float kCurrentGains[] = {50, 80, 100, 120, 150, 200, 250, 300};

// Who an exercise is for: the key of its draw is made of the formula, the
// class's seed, the student's name as UTF-8, the id that tells two students
// of one name apart when the list has an id column, and the draw number
// (1, or more when an earlier student drew the same circuit).
struct ExerciseFor {
  int formula;
  std::string_view seed;
  std::string_view name;
  std::optional<std::string_view> id;
  int draw_number = 1;
};
std::uint64_t exercise_key(const ExerciseFor& student);

// One student's draw. Each value is a decimal a teacher would write, stored
// as the program reads that decimal (4.7 nF is the float nearest to
// 0.0000000047), so that the sheet's text and the value are the same.
class ExerciseDraw {
 public:
  ExerciseDraw(std::uint64_t key, ResistorSeries series) : random_(key), series_(series) {}

  // A resistor of the class's series, from `lowest` to `highest` ohms.
  Quantity resistor(float lowest, float highest);
  // A capacitor of the E6 series, from `lowest` to `highest` farads.
  Quantity capacitor(float lowest, float highest);
  // A supply of kSupplies from `lowest` to `highest` volts.
  Quantity supply(float lowest, float highest);
  // A current gain of kCurrentGains from `lowest` to `highest`.
  Quantity current_gain(float lowest, float highest);
  // One of `values`, each as likely.
  Quantity one_of(std::span<const float> values);
  // A number from 0 to count - 1.
  int below(int count);

 private:
  Quantity within(std::span<const float> ordered, float lowest, float highest);

  CounterRandom random_;
  ResistorSeries series_;
};

// One student's exercise: a value for each of the formula's inputs, in their
// order (0 where its answer asks for none, and in an answer's place), and
// the answer, 0 for a formula without one. A formula's exercise step draws
// what a pass takes later here: `later.answer = 1; later.values[kVCES] = ...`.
struct DrawnExercise {
  std::vector<Quantity> values;
  int answer = 0;
};

// The most circuits one draw tries before one fits; a formula's ranges hold
// far more that fit than that takes.
inline constexpr int kMostCandidates = 1000;

// The exercise of `student`: circuits drawn one after the other, with the
// generator over the student's key, until one fits the formula's own
// conditions and every figure of its pass, in every analysis, is finite.
// False when the formula has no exercises, or when none of kMostCandidates
// fits.
bool draw_exercise(const Formula& formula, const ExerciseFor& student, ResistorSeries series, DrawnExercise& drawn);

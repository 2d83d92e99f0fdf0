// The draws of a class, one student after the other, none alike.
#include "app/class_exercises.h"

#include <algorithm>

#include "platform/number_text.h"

namespace {

// No list has students enough to need more draws than this for one of them;
// reaching it would mean that a formula's ranges hold too few circuits.
constexpr int kMostDraws = 1000;

std::string joined(const std::vector<std::string>& cells) {
  std::string all;
  for (const std::string& cell : cells) {
    all += cell;
    all += '\x1F';
  }
  return all;
}

}  // namespace

std::vector<std::string> exercise_cells(const Formula& formula, const DrawnExercise& drawn) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    const InputField& field = formula.inputs[i];
    std::string& cell = cells.emplace_back();
    if (field.answer) {
      append_int(cell, drawn.answer);
    } else if (field.asked_when == 0 || field.asked_when == drawn.answer) {
      append_plain_shortest(cell, drawn.values[i].stored());
    }
  }
  return cells;
}

std::vector<ClassExercise> draw_class(const Formula& formula, const ClassList& list, std::string_view seed,
                                      ResistorSeries series) {
  std::vector<ClassExercise> exercises;
  exercises.reserve(list.students.size());
  // The circuits drawn so far, in order, each as its cells joined.
  std::vector<std::string> drawn_before;
  for (std::size_t i = 0; i < list.students.size(); ++i) {
    const ClassStudent& student = list.students[i];
    ClassExercise& exercise = exercises.emplace_back();
    exercise.student = i;
    ExerciseFor who{formula.number(), seed, student.name, student.id, 1};
    for (; who.draw_number <= kMostDraws; ++who.draw_number) {
      if (!draw_exercise(formula, who, series, exercise.drawn)) break;
      exercise.cells = exercise_cells(formula, exercise.drawn);
      std::string circuit = joined(exercise.cells);
      const auto at = std::lower_bound(drawn_before.begin(), drawn_before.end(), circuit);
      if (at == drawn_before.end() || *at != circuit) {
        drawn_before.insert(at, std::move(circuit));
        break;
      }
      exercise.cells.clear();
    }
    exercise.draw_number = who.draw_number;
  }
  return exercises;
}

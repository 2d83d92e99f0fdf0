// A class's exercises: each student of a teacher's list with a circuit no
// earlier student of the list has, as the class sheet and the page's
// handouts give them out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/class_list.h"
#include "core/runtime/exercise.h"
#include "core/runtime/formula.h"

// The input cells of a drawn exercise, one per input of the formula: each
// value as the tables and the dialogue read it (a plain decimal with a
// point, 0.0000001), the answer as an integer, and an empty cell for a value
// its answer does not ask for.
std::vector<std::string> exercise_cells(const Formula& formula, const DrawnExercise& drawn);

struct ClassExercise {
  std::size_t student;  // in the list's students
  int draw_number = 1;  // 1, or more when an earlier student drew the same
  DrawnExercise drawn;
  std::vector<std::string> cells;  // exercise_cells; empty when none was drawn
};

// Every student's exercise, in the list's order: drawn with the class's seed
// and series, again with the next draw number while the circuit is one an
// earlier student has.
std::vector<ClassExercise> draw_class(const Formula& formula, const ClassList& list, std::string_view seed,
                                      ResistorSeries series);

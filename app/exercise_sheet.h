// The class sheet of --ejercicios: one exercise of a formula for each student
// of a list, each row ready for the student's figures and for --tabla N
// --corregir.
#pragma once

#include <string_view>

#include "app/answer_table_report.h"
#include "app/class_list.h"
#include "core/runtime/exercise.h"
#include "core/runtime/formula.h"
#include "platform/byte_stream.h"

struct ExerciseSheetOptions {
  std::string_view seed = "1";
  ResistorSeries series = ResistorSeries::E12;
  char separator = ';';
};

// Writes the sheet to `out`: after a UTF-8 byte-order mark, the header that
// --cabecera N --corregir writes with "intento" and the list's columns after
// "alumno"; then a row per student in the list's order, the circuit in the
// input columns as plain decimals (decimal commas unless the separator is a
// comma), the figure columns empty. A student whose circuit an earlier one
// drew draws again, the draw number in "intento". Problems are told on
// `report`. Returns the exit status: 0; 2, with nothing written, when a
// column of the list is named as one of the sheet's. Throws OutputFailed.
int write_exercise_sheet(const Formula& formula, const ClassList& list, const ExerciseSheetOptions& options,
                         ByteSink& out, AnswerTableReport& report);

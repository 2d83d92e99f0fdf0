// The class sheet drawn from a list: its header, then each student's row,
// with a circuit no earlier student of the list has.
#include "app/exercise_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/answer_table_header.h"
#include "app/class_exercises.h"
#include "platform/csv.h"

namespace {

// Checks the list's column names against the sheet's before the writer exists, then writes the
// header and a record for each exercise that draw_class gives. Header and rows put out their cells
// in one order: student, draw number, the list's own columns, the formula's inputs, then its
// figures. A change to one of them needs the same change to the other, or values end up under the
// wrong heading. A failed draw doesn't stop the sheet; it only changes the returned status.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDrawColumn = "intento";

// A column of the list named as one the sheet writes, or that a table would
// take for an input or a figure.
bool named_as_sheet_column(std::string_view column, const std::vector<std::string>& sheet_columns,
                           const Formula& formula) {
  const std::string folded = folded_name(column);
  if (folded == kDrawColumn || folded == "alumno") return true;
  // Cutting at " (" drops the unit, so a list column "V" clashes with a sheet column "V (V)".
  // Without " (" the find gives npos and the whole name is kept.
  const std::string name = folded.substr(0, folded.find(" ("));
  const auto same = [&](const std::string& other) {
    return other == folded || other.substr(0, other.find(" (")) == name;
  };
  return std::any_of(sheet_columns.begin(), sheet_columns.end(),
                     [&](const std::string& column) { return same(folded_name(column)); }) ||
         std::any_of(formula.inputs.begin(), formula.inputs.end(),
                     [&](const InputField& field) { return same(folded_name(field.name)); });
}

}  // namespace

int write_exercise_sheet(const Formula& formula, const ClassList& list, const ExerciseSheetOptions& options,
                         ByteSink& out, AnswerTableReport& report) {
  const std::vector<std::string> columns = template_columns(formula, true);
  bool clash = false;
  for (const std::string& column : list.columns) {
    if (!named_as_sheet_column(column, columns, formula)) continue;
    report.about_input("la columna '" + shown_text(column) + "' de la lista es una de la planilla de la fórmula " +
                       std::to_string(formula.number()));
    clash = true;
  }
  // The loop goes on past the first clash, so one run tells them all. Returning here, before the
  // mark and the header, leaves `out` untouched.
  if (clash) return 2;

  // A decimal comma would collide with a comma separator: 4.7 goes out as "4,7" between semicolons
  // but stays "4.7" between commas.
  const char decimal = options.separator == ',' ? '.' : ',';
  CsvWriter writer(out, options.separator, "\n");
  writer.raw(kByteOrderMark);
  writer.cell("alumno");
  writer.cell(kDrawColumn);
  for (const std::string& column : list.columns) writer.cell(column);
  for (const std::string& column : columns) writer.cell(column);
  writer.end_record();

  // Counts on template_columns giving a column for each input; the difference is unsigned and
  // would wrap with fewer.
  const std::size_t figure_columns = columns.size() - formula.inputs.size();
  int status = 0;
  for (ClassExercise& exercise : draw_class(formula, list, options.seed, options.series)) {
    const ClassStudent& student = list.students[exercise.student];
    if (exercise.cells.empty()) {
      report.about_line(student.line, "no se pudo sortear un circuito para '" + shown_text(student.name) + "'");
      status = 1;
      // Blank inputs keep the row as wide as the header, so the student still has a line and the
      // rest of the class is written.
      exercise.cells.resize(formula.inputs.size());
    }
    writer.cell(student.name);
    writer.number(std::to_string(exercise.draw_number), decimal);
    for (const std::string& cell : student.cells) writer.cell(cell);
    for (const std::string& cell : exercise.cells) writer.number(cell, decimal);
    for (std::size_t i = 0; i < figure_columns; ++i) writer.cell({});
    writer.end_record();
  }
  writer.flush();
  return status;
}

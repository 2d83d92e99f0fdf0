// A table's header matched to a formula: which cell holds each input, which
// are carried to the answer as they stand, and which are the figure columns
// of an answer table being answered again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/marking/sheet_answers.h"
#include "core/runtime/figures.h"
#include "core/runtime/formula.h"
#include "platform/csv.h"

// A header cell's name as it is compared: no blanks around it, lower case,
// no accents ("Análisis " and "analisis" are the same).
std::string folded_name(std::string_view cell);

// Where each input and each column to keep stands in the records.
struct AnswerTableColumns {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> input;  // per input of the formula: its cell
  // The cells written again, in their order: carried columns and inputs.
  std::vector<std::size_t> kept;
  // Cells from here on are past the header (its empty cells at the end
  // included): surplus cells, when a record has any that are not blank.
  std::size_t width = 0;
};

// Matches the header to the formula's inputs. An input's cell is named as
// the input, or as the input and one of the ways of writing its unit in
// parentheses ("V (volts)", "C (F)"). When the header holds every figure
// column of the formula, it is an answer table and those columns are left
// out, to be written anew, unless `figures_are_answers` (a sheet of
// students' figures named as the figure columns). Each problem (an input
// without a cell, or with two) is one line in `problems`; the columns are
// usable when there is none.
AnswerTableColumns match_answer_table_header(const Formula& formula, const CsvRecord& header, const FigureCollector& figures,
                          std::vector<std::string>& problems, bool figures_are_answers = false);

// The header a teacher starts a sheet from, after its cell "alumno": the
// inputs of `formula` in the dialogue's order, each with its unit ("R1
// (ohms)"), then with `figures` the figures a student works out, each in its
// first unit ("IB (A)"), as --cabecera N [--corregir] writes them.
std::vector<std::string> template_columns(const Formula& formula, bool figures);

// Whether a header is that of a table corrected before: it has a student's
// column written with " hoja", or the column "primer error".
bool is_corrected_header(const CsvRecord& header);

// A column of the students' own figures: its cell, its figure among the
// answer figures, and the scale its bare numbers are in.
struct StudentColumn {
  std::size_t cell;
  std::size_t figure;
  std::size_t scale;
};

// The kept cells that are not an input's and are named as a figure, with or
// without one of its units ("IB", "IB (uA)", "IB (µA)"), compared as
// headers are, or as its book names it (`book_names`, by the figure's place
// in the collector: "DUTY"); " hoja" after the name, as a corrected table
// writes it, is read past. In screen order, a figure's columns (IB (A), IB
// (mA)) together in the header's order. A figure's name with a unit it is
// not shown in is a warning, and the column is carried as it stands.
std::vector<StudentColumn> match_student_columns(const CsvRecord& header, const AnswerTableColumns& columns,
                                                 std::span<const AnswerFigure> figures,
                                                 std::span<const std::string_view> book_names,
                                                 std::vector<std::string>& warnings);

// A kept cell that is neither an input's, nor a student's figure column,
// nor named as any figure of the collector (in any of its units) or as one
// of the marks' columns (`marks`, folded), nor the student's own columns
// "alumno" and "intento" (the draw of a class sheet's exercise): the table
// copies it without correcting it. `nearest` is the answer
// figure whose name, or book name, is close to the cell's (a slip of a
// letter or two: "Duty Cycle segun hoja de datos" for "Duty Cicle ..."),
// else empty.
struct PassedOverColumn {
  std::size_t cell;
  std::string_view nearest;
};
std::vector<PassedOverColumn> passed_over_columns(const CsvRecord& header, const AnswerTableColumns& columns,
                                                  std::span<const StudentColumn> students, const FigureCollector& figures,
                                                  std::span<const AnswerFigure> answers,
                                                  std::span<const std::string_view> book_names,
                                                  std::span<const std::string> marks);

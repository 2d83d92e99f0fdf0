// A teacher's list of students, as the class's exercises are drawn from it:
// a CSV whose first line has a cell "alumno" (its other columns kept, an id
// column telling two students of one name apart), or else one name a line,
// commas and all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/answer_table_report.h"
#include "platform/byte_stream.h"

struct ClassStudent {
  std::string name;  // without the blanks around it
  // The id column's cell, trimmed, when the list has one.
  std::optional<std::string> id;
  std::vector<std::string> cells;  // the list's other columns, as they stand
  std::size_t line = 0;            // where the student's line begins, from 1
};

struct ClassList {
  // The header's cells other than "alumno", as they stand, in their order;
  // none for a list of names.
  std::vector<std::string> columns;
  std::vector<ClassStudent> students;
};

// The header names of the column that tells students apart, folded as a
// table's headers are ("DNI", "Legajo").
bool is_id_column(std::string_view header_cell);

// Reads the list from `source` (UTF-8, or UTF-16 with its byte-order mark).
// Blank lines are passed over. Each problem is told on `report`: an empty
// list, a name given twice (with its lines; in a list with an id column,
// only with the same id), a student's line with no name, cells past the
// header, a quote left open. Returns false after any: a class's sheet is
// not drawn from a list that says two things.
bool read_class_list(ByteSource& source, AnswerTableReport& report, ClassList& list);
// The same for a list's text already read as UTF-8 (the page's).
bool read_class_list_text(std::string_view text, AnswerTableReport& report, ClassList& list);

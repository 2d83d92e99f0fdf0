// The exercise's JSON and the student's row, written from the drawn cells.
#include "app/exercise_json.h"

#include "app/answer_table_header.h"
#include "app/pass_json.h"
#include "app/picture_listener.h"
#include "core/marking/pass_sheet.h"
#include "platform/blank_text.h"
#include "platform/csv.h"
#include "platform/number_text.h"

namespace {

// What an answer chooses, in its prompt's words: "Analisis en alterna" for 2
// in "\n 1)Analizar saturacion 2) Analisis en alterna 3)Salir".
std::string_view choice_of(std::string_view prompt, std::string_view answer) {
  const std::string option = std::string(answer) + ")";
  std::size_t at = prompt.find(option);
  // A digit just before the match means the tail of a longer number, such as the "2)" of "12)", so
  // the search goes on. Testing at > 0 first keeps the index in range when the match opens the
  // prompt.
  while (at != std::string_view::npos && at > 0 && prompt[at - 1] >= '0' && prompt[at - 1] <= '9') {
    at = prompt.find(option, at + 1);
  }
  // An answer the prompt does not list gives empty text, not an error.
  if (at == std::string_view::npos) return {};
  std::string_view text = prompt.substr(at + option.size());
  // The choice ends where the next option's digit and parenthesis begin: " Analisis en alterna
  // 3)Salir" is cut before "3)". Writing i + 1 < size() keeps the look ahead in range, also for
  // empty text.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9' && text[i + 1] == ')') {
      text = text.substr(0, i);
      break;
    }
  }
  return trimmed(text);
}

// The inputs given, each with its unit and its cell's text, and an
// answer's choice in words.
void append_inputs(std::string& out, const Formula& formula, std::span<const std::string> cells) {
  out += "\"inputs\":[";
  bool first = true;
  // Cells pair with inputs by position and the shorter list ends the loop, so no cells at all give
  // an empty array.
  for (std::size_t i = 0; i < formula.inputs.size() && i < cells.size(); ++i) {
    if (cells[i].empty()) continue;
    // The flag decides the comma, not the index, because the leading inputs may have been skipped.
    if (!first) out += ',';
    first = false;
    out += "{\"name\":";
    append_json_string(out, formula.inputs[i].name);
    out += ",\"unit\":";
    append_json_string(out, formula.inputs[i].unit);
    out += ",\"text\":";
    append_json_string(out, cells[i]);
    if (formula.inputs[i].answer) {
      out += ",\"choice\":";
      append_json_string(out, choice_of(formula.inputs[i].prompt, cells[i]));
    }
    out += '}';
  }
  out += ']';
}

// Leaves the object open: the caller adds its own fields and the closing brace.
void append_head(std::string& out, const Formula& formula) {
  out += "{\"formula\":";
  append_int(out, formula.number());
  out += ",\"title\":";
  append_json_string(out, formula_title(formula));
}


// A field's text in the sheet's style: a lone decimal point becomes the
// comma a ';' sheet reads.
std::string in_sheet_style(std::string_view typed) {
  std::string text(typed);
  // "4.7" becomes "4,7", while "1.234.5" and "1,234.5" stay as typed. Text without a point passes
  // this test too, both searches giving npos, hence the check below.
  if (text.find(',') == std::string::npos && text.find('.') == text.rfind('.')) {
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text[point] = ',';
  }
  return text;
}

}  // namespace

// The title is what follows the first "->", or the whole line when there is no arrow. It is a
// view, valid only as long as the formula's text.
std::string_view formula_title(const Formula& formula) {
  const std::string_view line = formula.text.directory_line;
  const std::size_t arrow = line.find("->");
  return arrow == std::string_view::npos ? line : line.substr(arrow + 2);
}

void append_exercise_json(std::string& out, const Formula& formula, std::string_view name, int draw_number,
                          std::span<const std::string> cells) {
  append_head(out, formula);
  out += ",\"name\":";
  append_json_string(out, name);
  out += ",\"intento\":";
  append_int(out, draw_number);
  out += ",\"lines\":[";
  // The formula's number always opens the array, so each cell after it can put its comma first.
  append_json_string(out, std::to_string(formula.number()));
  for (const std::string& cell : cells) {
    if (cell.empty()) continue;
    out += ',';
    append_json_string(out, cell);
  }
  out += "],";
  append_inputs(out, formula, cells);
  out += '}';
}

std::string exercise_row(const Formula& formula, std::string_view name, int draw_number,
                         std::span<const std::string> cells,
                         std::span<const std::pair<std::string_view, std::string_view>> typed) {
  TextSink row;
  CsvWriter writer(row, ';', "\n");
  writer.cell(name);
  writer.number(std::to_string(draw_number), ',');
  // Empty cells are written too, unlike in the JSON, so that the later columns keep their places.
  for (const std::string& cell : cells) writer.number(cell, ',');
  const std::vector<std::string> columns = template_columns(formula, true);
  // The template's columns past the inputs are matched by label, not by position.
  for (std::size_t i = formula.inputs.size(); i < columns.size(); ++i) {
    std::string text;
    for (const auto& [label, written] : typed) {
      // With no break, the last of several equal labels wins. A column nobody filled in still gets
      // an empty cell.
      if (label == columns[i]) text = in_sheet_style(written);
    }
    writer.cell(text);
  }
  writer.end_record();
  // Must come before the text is taken from the sink, or what the writer still holds would be
  // missing.
  writer.flush();
  // row.text is a member and not a local variable, so without std::move it would be copied.
  return std::move(row.text);
}

void append_handouts_json(std::string& out, const Formula& formula, const ClassList& list,
                          std::span<const ClassExercise> exercises, std::span<const std::string> problems) {
  append_head(out, formula);
  out += ",\"problems\":[";
  for (std::size_t i = 0; i < problems.size(); ++i) {
    if (i > 0) out += ',';
    append_json_string(out, problems[i]);
  }
  out += "],\"students\":[";
  PassSheet sheet;
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    const ClassExercise& exercise = exercises[i];
    // `student` is an index into this list, so the exercises must have been drawn from the same
    // list.
    const ClassStudent& student = list.students[exercise.student];
    if (i > 0) out += ',';
    out += "{\"name\":";
    append_json_string(out, student.name);
    out += ",\"id\":";
    if (student.id) {
      append_json_string(out, *student.id);
    } else {
      out += "null";
    }
    out += ",\"intento\":";
    append_int(out, exercise.draw_number);
    out += ',';
    append_inputs(out, formula, exercise.cells);
    out += ",\"pass\":";
    // A student without cells still gets an entry, with empty inputs and a null pass.
    if (exercise.cells.empty()) {
      out += "null";
    } else {
      out += pass_json_of(formula, {exercise.drawn.values, exercise.drawn.answer}, &sheet);
    }
    out += '}';
  }
  out += "]}";
}

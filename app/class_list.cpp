// The teacher's list read whole: its first line decides whether it is a CSV
// with a column "alumno" or a list of names, then every name is checked
// against the others.
#include "app/class_list.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "app/answer_table_header.h"
#include "platform/blank_text.h"
#include "platform/csv.h"
#include "platform/text_source.h"

namespace {

// Turns a teacher's text into students and tells what makes the list unusable. The bytes are
// gathered into one UTF-8 string because the text is gone over twice: its first line that is not
// blank picks the format, then a reader starts again from the top. Either `read_names` or a
// `CsvList` appends to the same `ClassList`, and repeated names are looked for only once it is
// complete. Reading goes on after a bad row, so that one run tells the problems of the later rows
// too; a flag carries the failure to the end.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kIdColumns[] = {"id", "dni", "legajo", "matricula", "documento"};

std::string whole_text(ByteSource& source) {
  Utf8Source text(source);
  std::string all;
  char buffer[16384];
  for (std::size_t count; (count = text.read_some(buffer)) > 0;) all.append(buffer, count);
  // Left in place, the mark would become part of the first name or of the first header cell.
  if (std::string_view(all).starts_with(kByteOrderMark)) all.erase(0, kByteOrderMark.size());
  return all;
}

// The first line that is not blank, where a CSV list has its header.
std::string_view first_line(std::string_view text) {
  // Line ends are taken one character at a time, so "\r\n" leaves an empty line between its two,
  // passed over as blank. The last line is returned even when blank: an empty text gives an empty
  // view.
  for (;;) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    if (end == text.size() || !trimmed(text.substr(0, end)).empty()) return text.substr(0, end);
    text.remove_prefix(end + 1);
  }
}

// The cell of the first line's record named "alumno", if any.
std::optional<std::size_t> name_column(const CsvRecord& header) {
  for (std::size_t cell = 0; cell < header.size; ++cell) {
    if (folded_name(header[cell]) == "alumno") return cell;
  }
  return std::nullopt;
}

void read_names(std::string_view text, ClassList& list) {
  std::size_t line = 1;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view name = trimmed(text.substr(0, end));
    if (!name.empty()) list.students.push_back({std::string(name), std::nullopt, {}, line});
    std::size_t next = end;
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    text.remove_prefix(next);
    ++line;
  }
}

class CsvList {
 public:
  CsvList(std::string_view text, AnswerTableReport& report, ClassList& list)
      : bytes_(text), reader_(bytes_), report_(report), list_(list) {}

  bool read();

 private:
  bool read_header();
  void read_student(const CsvRecord& record);
  void quote_told(const CsvRecord& record);

  // Has to stay above `reader_`: members are initialised in the order of declaration, and the
  // reader is built on this source.
  TextSource bytes_;
  CsvReader reader_;
  AnswerTableReport& report_;
  ClassList& list_;
  std::size_t name_cell_ = 0;
  std::optional<std::size_t> id_cell_;
  // The header's cells up to its last one that is not blank; rows are measured against it.
  std::size_t width_ = 0;
  bool fine_ = true;
};

void CsvList::quote_told(const CsvRecord& record) {
  if (!record.unclosed_quote) return;
  report_.about_line(record.quote_line, "comillas sin cerrar; se cierran al final de esa línea");
  fine_ = false;
}

bool CsvList::read_header() {
  CsvRecord header;
  if (reader_.next(header) == CsvReader::Result::End) return false;
  quote_told(header);
  // Needs a header with the column: `read_class_list_text` builds a `CsvList` only after finding
  // "alumno" in the first line. That cell is not blank, so the trimming below cannot go past it.
  name_cell_ = *name_column(header);
  width_ = header.size;
  while (width_ > 0 && trimmed(header[width_ - 1]).empty()) --width_;
  for (std::size_t cell = 0; cell < width_; ++cell) {
    if (cell == name_cell_) continue;
    // The first id column wins, and it stays among the columns as well: " grupo ;Alumno;DNI" gives
    // name cell 1, id cell 2 and the columns " grupo " and "DNI".
    if (!id_cell_ && is_id_column(header[cell])) id_cell_ = cell;
    list_.columns.emplace_back(header[cell]);
  }
  return true;
}

void CsvList::read_student(const CsvRecord& record) {
  quote_told(record);
  std::size_t end = record.size;
  while (end > width_ && trimmed(record[end - 1]).empty()) --end;
  // Blank cells past the header no longer count here: under three header cells, "B; Beto ; 7 ;;"
  // goes from five to three. A row still too long fails the list, but its student is kept, cut to
  // the header's width.
  if (end > width_) {
    report_.about_line(record.line, std::to_string(end) + " celdas, la cabecera tiene " + std::to_string(width_));
    fine_ = false;
  }
  const auto cell_at = [&record](std::size_t cell) {
    return cell < record.size ? record[cell] : std::string_view();
  };
  ClassStudent student;
  student.name = trimmed(cell_at(name_cell_));
  student.line = record.line;
  if (student.name.empty()) {
    report_.about_line(record.line, "la fila no tiene nombre en la columna alumno");
    fine_ = false;
    return;
  }
  // A row that ends before the id column gets an empty id, not nullopt, so either all students of
  // a list have an id or none has.
  if (id_cell_) student.id = std::string(trimmed(cell_at(*id_cell_)));
  for (std::size_t cell = 0; cell < width_; ++cell) {
    if (cell != name_cell_) student.cells.emplace_back(cell_at(cell));
  }
  list_.students.push_back(std::move(student));
}

bool CsvList::read() {
  if (!read_header()) return true;
  CsvRecord record;
  while (reader_.next(record) == CsvReader::Result::Record) read_student(record);
  return fine_;
}

// Worded for two lines or more: {1, 3, 5} gives "las líneas 1, 3 y 5".
std::string lines_text(const std::vector<std::size_t>& lines) {
  std::string text = "las líneas ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() ? " y " : ", ";
    text += std::to_string(lines[i]);
  }
  return text;
}

// Each name given more than once, told once with all its lines, in the
// order of its first line. A list is read once and is short: each student
// is compared with those after it.
bool no_name_twice(const ClassList& list, AnswerTableReport& report) {
  // The list must have a student, which the caller checks first. The first one answers for all,
  // since ids come from a column of the whole list.
  const bool who_has_id = list.students.front().id.has_value();
  const auto same = [](const ClassStudent& a, const ClassStudent& b) { return a.name == b.name && a.id == b.id; };
  std::vector<bool> told(list.students.size());
  bool fine = true;
  for (std::size_t i = 0; i < list.students.size(); ++i) {
    const ClassStudent& student = list.students[i];
    std::vector<std::size_t> at{student.line};
    for (std::size_t j = i + 1; j < list.students.size(); ++j) {
      if (told[j] || !same(student, list.students[j])) continue;
      told[j] = true;
      at.push_back(list.students[j].line);
    }
    if (told[i] || at.size() < 2) continue;
    fine = false;
    std::string text(1, '\'');
    text += shown_text(student.name);
    text += '\'';
    if (who_has_id) {
      text += " con id '";
      text += shown_text(*student.id);
      text += '\'';
    }
    text += " está en ";
    text += lines_text(at);
    if (!who_has_id) text += " (una columna id distingue a dos alumnos del mismo nombre)";
    report.about_input(text);
  }
  return fine;
}

}  // namespace

// The whole folded cell has to match: "matrícula" does, "ids" does not.
bool is_id_column(std::string_view header_cell) {
  const std::string folded = folded_name(header_cell);
  return std::find(std::begin(kIdColumns), std::end(kIdColumns), folded) != std::end(kIdColumns);
}

bool read_class_list(ByteSource& source, AnswerTableReport& report, ClassList& list) {
  return read_class_list_text(whole_text(source), report, list);
}

// Students are added to `list`, so it should come in empty.
bool read_class_list_text(std::string_view text, AnswerTableReport& report, ClassList& list) {
  // Only this line decides: "Pérez, Ana" in first place has no cell "alumno", so the text is a
  // list of names and the comma stays.
  TextSource first(first_line(text));
  CsvReader first_reader(first);
  CsvRecord header;
  bool fine = true;
  if (first_reader.next(header) == CsvReader::Result::Record && name_column(header)) {
    fine = CsvList(text, report, list).read();
  } else {
    read_names(text, list);
  }
  if (list.students.empty()) {
    // If no row had a name, each was already told, and calling the list empty would only add
    // noise.
    if (fine) report.about_input("la lista no tiene alumnos");
    return false;
  }
  // The check for repeats stands before `fine` so that it runs, and tells them, even when a row
  // has already failed.
  return no_name_twice(list, report) && fine;
}

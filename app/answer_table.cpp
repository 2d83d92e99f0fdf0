// Answer tables: the input read as UTF-8, its header matched to the
// formula's inputs, its decimal mark found once, each record's cells read
// as its spreadsheet wrote them, the pass run through a FigureCollector, and
// its figures written in the screen's order, every scale of each.
#include "app/answer_table.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/answer_table_header.h"
#include "app/answer_table_report.h"
#include "app/answer_table_sheets.h"
#include "core/runtime/figures.h"
#include "platform/blank_text.h"
#include "platform/csv.h"
#include "platform/error_text.h"
#include "platform/number_reading.h"
#include "platform/spreadsheet_numbers.h"
#include "platform/text_source.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Records read ahead, at most, for a cell whose marks tell the decimal mark
// of a comma-separated file.
constexpr std::size_t kLookahead = 1000;

// Exit statuses: every row answered, some problem told, nothing written.
constexpr int kAnswered = 0;
constexpr int kProblems = 1;
constexpr int kNotStarted = 2;

std::string_view cell_at(const CsvRecord& record, std::size_t cell) {
  return cell < record.size ? record[cell] : std::string_view();
}

// The first bytes of a spreadsheet's own files, which are no CSV: a zip
// (.ods, .xlsx), the compound file of .xls, the XML of a flat .fods.
bool is_spreadsheet_file(std::string_view first_bytes) {
  return first_bytes.starts_with("PK\x03\x04") || first_bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
         first_bytes.starts_with("<?xml");
}

class TableRun {
 public:
  TableRun(const Formula& formula, ByteSource& csv, Host& host, const AnswerTableOptions& options)
      : formula_(formula), text_(csv), reader_(text_), host_(host), options_(options), report_(host, options.source),
        values_(formula.inputs.size()) {}

  int run();

 private:
  bool start();
  void find_decimal_mark();
  void write_header();
  bool next_record(CsvRecord& record);
  void answer(const CsvRecord& record);
  bool read_values(const CsvRecord& record, int& answer);
  bool read_answer(const CsvRecord& record, int& answer);
  void write_row(const CsvRecord& record, bool answered, std::size_t surplus_end);
  std::size_t surplus_end(const CsvRecord& record);
  std::string_view column_name(std::size_t input) const;
  std::size_t header_below();
  int read_failed(int error);
  void write_class_summary();
  void tell_bad_byte(std::size_t before_line);
  void tell_encoding_of_answer();

  const Formula& formula_;
  Utf8Source text_;
  CsvReader reader_;
  Host& host_;
  // The answer, and the summary, in the input's encoding.
  SourceEncodedSink output_{host_.output(), text_};
  std::optional<SourceEncodedSink> summary_;
  bool told_bad_byte_ = false;
  const AnswerTableOptions& options_;
  AnswerTableReport report_;
  // The figures of each pass in every scale, each written straight from its
  // value.
  FigureCollector figures_{Scales::Every, FigureTexts::Left};
  std::size_t figure_count_ = 0;
  CsvRecord header_;
  AnswerTableColumns columns_;
  DecimalMark mark_ = DecimalMark::Comma;
  char decimal_ = ',';
  std::vector<CsvRecord> ahead_;  // records read while finding the decimal mark
  std::size_t next_ahead_ = 0;
  bool started_ = false;  // the header is read and matched
  bool ended_ = false;    // the reader has given its last record
  std::optional<CsvWriter> writer_;
  std::vector<Quantity> values_;
  int status_ = kAnswered;
  std::size_t rows_ = 0;
  // --corregir: the students' own figures, marked.
  std::optional<TableSheets> sheets_;
};

// The header and its columns; false, with the reason told, when the
// table cannot be answered.
bool TableRun::start() {
  if (reader_.next(header_) == CsvReader::Result::End) {
    report_.about_input("la planilla está vacía");
    return false;
  }
  if (is_spreadsheet_file(text_.first_bytes())) {
    report_.about_input("no es un CSV sino un libro de hoja de cálculo (.ods, .xlsx, .xls); guárdelo como CSV");
    return false;
  }
  if (header_.unclosed_quote) {
    report_.about_line(header_.quote_line, "comillas sin cerrar; se cierran al final de esa línea");
    status_ = kProblems;
  }
  std::vector<bool> worked;
  std::vector<std::string_view> book_names;
  declare_figures(formula_, figures_, options_.correct ? &worked : nullptr, options_.correct ? &book_names : nullptr);
  figure_count_ = figures_.figures().size();
  std::vector<std::string> problems;
  // A sheet of students' figures may name every figure column; a table
  // corrected before has its figure columns written anew.
  const bool figures_are_answers = options_.correct && !is_corrected_header(header_);
  columns_ = match_answer_table_header(formula_, header_, figures_, problems, figures_are_answers);
  if (options_.correct && problems.empty()) {
    sheets_.emplace(formula_, figures_, worked, std::move(book_names), options_.tolerance);
    std::vector<std::string> warnings;
    std::vector<std::string> notes;  // said, but no problem: a teacher's own columns (grupo, DNI)
    sheets_->match(header_, columns_, warnings, notes);
    for (const std::string& warning : warnings) report_.about_input(warning);
    for (const std::string& note : notes) report_.about_input(note);
    if (!warnings.empty()) status_ = kProblems;
  }
  if (const std::size_t below = problems.empty() ? 0 : header_below()) {
    report_.about_input("la cabecera debe ser la primera línea, y está en la línea " + std::to_string(below) +
                        ": quite lo que hay encima");
    return false;
  }
  for (const std::string& problem : problems) report_.about_input(problem);
  started_ = problems.empty();
  return started_;
}

// A title above the header: the line of the first of the next records
// that, split at any separator, names every input; 0 for none. (The
// separator was found on the title's line, so each is tried.)
std::size_t TableRun::header_below() {
  constexpr int kLooked = 10;
  CsvRecord record;
  for (int i = 0; i < kLooked && reader_.next(record) == CsvReader::Result::Record; ++i) {
    std::string line(record[0]);
    for (std::size_t cell = 1; cell < record.size; ++cell) line.append(1, reader_.separator()).append(record[cell]);
    for (const char separator : {';', ',', '\t'}) {
      CsvRecord split;
      for (std::size_t from = 0, end = 0; end < line.size(); from = end + 1) {
        end = std::min(line.find(separator, from), line.size());
        split.cells.emplace_back(line, from, end - from);
      }
      split.size = split.cells.size();
      std::vector<std::string> problems;
      match_answer_table_header(formula_, split, figures_, problems);
      if (problems.empty()) return record.line;
    }
  }
  return 0;
}

// A sheet separated by ';' or tabs writes decimal commas. A comma-separated
// one says which it writes in its first cells whose marks can mean one
// thing only; until then its records are kept.
void TableRun::find_decimal_mark() {
  const char separator = reader_.separator();
  if (separator == ';' || separator == '\t') {
    mark_ = DecimalMark::Comma;
  } else {
    mark_ = DecimalMark::Unknown;
    while (mark_ == DecimalMark::Unknown && ahead_.size() < kLookahead) {
      CsvRecord& record = ahead_.emplace_back();
      if (reader_.next(record) == CsvReader::Result::End) {
        ahead_.pop_back();
        ended_ = true;
        break;
      }
      for (std::size_t input = 0; input < formula_.inputs.size() && mark_ == DecimalMark::Unknown; ++input) {
        if (!formula_.inputs[input].answer) mark_ = decimal_mark_of(cell_at(record, columns_.input[input]));
      }
      // The students' figures are written in the same style.
      for (std::size_t i = 0; sheets_ && i < sheets_->columns().size() && mark_ == DecimalMark::Unknown; ++i) {
        mark_ = decimal_mark_of(cell_at(record, sheets_->columns()[i].cell));
      }
    }
  }
  decimal_ = mark_ == DecimalMark::Comma ? ',' : '.';
}

// What the input had before its header, the header's kept cells as they
// stand, then a column for each figure.
void TableRun::write_header() {
  writer_.emplace(output_, reader_.separator(), reader_.line_end());
  if (reader_.had_byte_order_mark()) writer_->raw(kByteOrderMark);
  if (reader_.had_separator_line()) {
    writer_->raw(std::string("sep=") + reader_.separator());
    writer_->raw(reader_.line_end());
  }
  for (std::size_t cell : columns_.kept) {
    writer_->cell(sheets_ ? sheets_->kept_header(cell, header_[cell]) : std::string(header_[cell]));
  }
  if (sheets_) sheets_->write_mark_headers(*writer_);
  for (std::size_t i = 0; i < figure_count_; ++i) writer_->cell(FigureCollector::column_name(figures_.figures()[i]));
  writer_->end_record();
}

// The records read ahead first, then the rest.
bool TableRun::next_record(CsvRecord& record) {
  if (next_ahead_ < ahead_.size()) {
    std::swap(record, ahead_[next_ahead_++]);
    if (next_ahead_ == ahead_.size()) {
      ahead_.clear();
      next_ahead_ = 0;
    }
    return true;
  }
  return !ended_ && reader_.next(record) == CsvReader::Result::Record;
}

std::string_view TableRun::column_name(std::size_t input) const { return trimmed(header_[columns_.input[input]]); }

// The sub-menu answer, which decides what else the pass asks for. An empty
// cell answers no analysis.
bool TableRun::read_answer(const CsvRecord& record, int& answer) {
  answer = 0;
  for (std::size_t i = 0; i < formula_.inputs.size(); ++i) {
    if (!formula_.inputs[i].answer) continue;
    const std::string_view cell = cell_at(record, columns_.input[i]);
    const std::string_view text = trimmed(cell);
    if (text.empty()) continue;
    const ScannedInt scanned = scan_int(text);
    if (scanned.length != 0 && scanned.length == text.size()) {
      answer = scanned.value;
    } else {
      report_.not_a_number(record.line, shown_text(column_name(i)), cell, {});
      return false;
    }
  }
  return true;
}

// The pass's values from the record's cells; every cell that is not a
// number is told, in the order of the inputs. False when the circuit
// cannot be read; an analysis whose value cannot be read is left out.
bool TableRun::read_values(const CsvRecord& record, int& answer) {
  const bool any_value = std::any_of(columns_.input.begin(), columns_.input.end(),
                                     [&](std::size_t cell) { return !trimmed(cell_at(record, cell)).empty(); });
  if (!any_value) {
    report_.about_line(record.line, "la fila no tiene ningún valor del circuito; se copia sin resolver");
    status_ = kProblems;
    return false;
  }
  bool all_read = read_answer(record, answer);
  bool circuit_read = true;
  bool analysis_read = true;
  for (std::size_t i = 0; i < formula_.inputs.size(); ++i) {
    const InputField& field = formula_.inputs[i];
    values_[i] = 0.0f;  // a table has no value of a previous pass to keep
    if (field.answer || (field.asked_when != 0 && field.asked_when != answer)) continue;
    const std::string_view cell = cell_at(record, columns_.input[i]);
    const CellNumber number = read_cell_number(cell, mark_, options_.prefixes, field.unit);
    if (number.read) {
      values_[i] = number.value;
      continue;
    }
    report_.not_a_number(record.line, shown_text(column_name(i)), cell, number.reason);
    all_read = false;
    (field.asked_when == 0 ? circuit_read : analysis_read) = false;
  }
  if (!analysis_read) answer = 0;
  if (!all_read) status_ = kProblems;
  return circuit_read;
}

// Where the cells to carry past the header end: after its last cell that
// is not blank.
std::size_t TableRun::surplus_end(const CsvRecord& record) {
  std::size_t end = record.size;
  while (end > columns_.width && trimmed(record[end - 1]).empty()) --end;
  return end;
}

// A byte that is not UTF-8 after the first 64 KiB, which said UTF-8: told
// once, with its line, before the rows from that line on.
void TableRun::tell_bad_byte(std::size_t before_line) {
  const std::size_t line = text_.bad_byte_line();
  if (told_bad_byte_ || line == 0 || line > before_line) return;
  told_bad_byte_ = true;
  constexpr char kHex[] = "0123456789ABCDEF";
  const std::string byte = {'0', 'x', kHex[text_.bad_byte() >> 4], kHex[text_.bad_byte() & 0xF]};
  report_.about_line(line, "un byte que no es UTF-8 (" + byte + "), cuando los primeros 64 KiB lo eran; se copia tal cual");
  status_ = kProblems;
}

// Once the answer is written: a character that Windows-1252 lacks, written
// in ASCII.
void TableRun::tell_encoding_of_answer() {
  std::string_view lacking = output_.first_lacking();
  std::string_view stand_in = output_.stand_in();
  if (lacking.empty() && summary_) {
    lacking = summary_->first_lacking();
    stand_in = summary_->stand_in();
  }
  if (lacking.empty()) return;
  report_.about_input("la respuesta va en Windows-1252, como la planilla; lo que no cabe en él va en ASCII ('" +
                      std::string(lacking) + "' como '" + std::string(stand_in) + "')");
}

void TableRun::answer(const CsvRecord& record) {
  ++rows_;
  tell_bad_byte(record.line);
  if (record.unclosed_quote) {
    report_.about_line(record.quote_line, "comillas sin cerrar; se cierran al final de esa línea");
    status_ = kProblems;
  }
  const std::size_t end = surplus_end(record);
  if (end > columns_.width) {
    report_.about_line(record.line, std::to_string(end) + " celdas, la cabecera tiene " + std::to_string(columns_.width) +
                                        "; las de más se copian al final de la fila");
    status_ = kProblems;
  }
  int answer = 0;
  const bool answered = read_values(record, answer);
  if (answered && sheets_) {
    if (!sheets_->read(record, header_, mark_, report_)) status_ = kProblems;
    sheets_->mark({values_, answer});
  } else if (answered) {
    figures_.start_pass();
    run_pass(formula_, {values_, answer}, figures_);
  }
  write_row(record, answered, end);
}

// The input could not be read on: what was read of it is answered, and the
// reason told.
int TableRun::read_failed(int error) {
  if (!started_) {
    report_.about_input("no se puede leer: " + error_text(error));
    return kProblems;
  }
  ended_ = true;
  if (!writer_) {
    // It failed while finding the decimal mark, in the record read last.
    if (!ahead_.empty()) ahead_.pop_back();
    decimal_ = mark_ == DecimalMark::Comma ? ',' : '.';
    write_header();
  }
  CsvRecord record;
  while (next_record(record)) answer(record);
  writer_->flush();
  write_class_summary();
  tell_bad_byte(static_cast<std::size_t>(-1));
  tell_encoding_of_answer();
  report_.about_input("no se puede leer: " + error_text(error));
  return kProblems;
}

int TableRun::run() {
  try {
    if (!start()) return kNotStarted;
    find_decimal_mark();
    write_header();
    CsvRecord record;
    while (next_record(record)) answer(record);
  } catch (const InputFailed& failure) {
    return read_failed(failure.error);
  }
  writer_->flush();
  write_class_summary();
  tell_bad_byte(static_cast<std::size_t>(-1));
  tell_encoding_of_answer();
  if (rows_ == 0) {
    report_.about_input("la planilla no tiene filas después de la cabecera");
    status_ = kProblems;
  }
  return status_;
}

// --resumen: the class's marks per figure, in the input's separator and
// line end.
void TableRun::write_class_summary() {
  if (options_.summary == nullptr || !sheets_) return;
  CsvWriter writer(summary_.emplace(*options_.summary, text_), reader_.separator(), reader_.line_end());
  if (reader_.had_byte_order_mark()) writer.raw(kByteOrderMark);
  sheets_->write_summary(writer);
  writer.flush();
}

void TableRun::write_row(const CsvRecord& record, bool answered, std::size_t surplus_end) {
  CsvWriter& writer = *writer_;
  for (std::size_t cell : columns_.kept) writer.cell(cell_at(record, cell));
  if (sheets_) sheets_->write_marks(writer, answered);
  for (std::size_t i = 0; i < figure_count_; ++i) {
    const Figure& figure = figures_.figures()[i];
    if (!answered || !figure.shown) {
      writer.cell({});
    } else if (figure.is_verdict) {
      writer.cell(figure.text);
    } else {
      writer.fixed(figure.value, figure.decimals, decimal_);
    }
  }
  for (std::size_t cell = columns_.width; cell < surplus_end; ++cell) writer.cell(record[cell]);
  writer.end_record();
}

}  // namespace

void write_header_template(const Formula& formula, ByteSink& out, char separator, bool figures) {
  CsvWriter writer(out, separator, "\n");
  writer.raw(kByteOrderMark);
  writer.cell("alumno");
  for (const std::string& column : template_columns(formula, figures)) writer.cell(column);
  writer.end_record();
  writer.flush();
}

int run_answer_table(const Formula& formula, ByteSource& csv, Host& host, const AnswerTableOptions& options) {
  TableRun run(formula, csv, host, options);
  return run.run();
}

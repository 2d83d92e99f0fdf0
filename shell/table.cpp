// Answer tables: the header's columns matched to a formula's inputs, each
// record's cells read as the dialogue reads numbers, the pass run through a
// FigureCollector, and its figures written in the screen's order.
#include "shell/table.h"

#include <string>
#include <vector>

#include "platform/csv.h"
#include "shell/figures.h"

namespace {

constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Where each input and each carried column stands in the records.
struct Columns {
  std::vector<std::size_t> input;    // per input of the formula: its cell
  std::vector<std::size_t> carried;  // every other cell, in order
  std::size_t width = 0;
};

// Matches the header's cells to the formula's inputs; false, with every
// problem reported, when an input has no column or more than one.
bool match_header(const TableFormula& formula, const CsvRecord& header, Columns& columns, Host& host) {
  columns.input.assign(formula.inputs.size(), kNoColumn);
  columns.width = header.size;
  bool matched = true;
  for (std::size_t cell = 0; cell < header.size; ++cell) {
    std::size_t input = 0;
    while (input < formula.inputs.size() && !same_name(trimmed(header[cell]), formula.inputs[input].name)) ++input;
    if (input == formula.inputs.size()) {
      columns.carried.push_back(cell);
    } else if (columns.input[input] == kNoColumn) {
      columns.input[input] = cell;
    } else {
      host.report_error(std::string("autocorreccion: la columna ") + formula.inputs[input].name + " está repetida");
      matched = false;
    }
  }
  for (std::size_t input = 0; input < formula.inputs.size(); ++input) {
    if (columns.input[input] == kNoColumn) {
      host.report_error(std::string("autocorreccion: falta la columna ") + formula.inputs[input].name);
      matched = false;
    }
  }
  return matched;
}

// Every figure and verdict any pass of the formula can show, in screen
// order: one pass for each analysis an answer can choose.
void declare_figures(const TableFormula& formula, FigureCollector& figures) {
  const std::vector<Quantity> zeros(formula.inputs.size());
  bool any_answer = false;
  for (const InputField& field : formula.inputs) {
    if (field.asked_when == 0) continue;
    formula.pass({zeros.data(), field.asked_when}, figures);
    any_answer = true;
  }
  if (!any_answer) formula.pass({zeros.data(), 0}, figures);
}

void write_header(const TableFormula& formula, const CsvRecord& header, const Columns& columns,
                  const FigureCollector& figures, CsvWriter& writer) {
  for (std::size_t cell : columns.carried) writer.cell(header[cell]);
  for (const InputField& field : formula.inputs) writer.cell(field.name);
  for (const Figure& figure : figures.figures()) writer.cell(FigureCollector::column_name(figure));
  writer.end_record();
}

// A cell holds a number when the reader takes all of it but the blanks
// around it.
template <class Scanned>
bool read_cell(std::string_view cell, Scanned (*scan)(std::string_view), decltype(Scanned::value)& value) {
  const std::string_view text = trimmed(cell);
  if (text.empty()) return false;
  const Scanned scanned = scan(text);
  if (scanned.length != text.size()) return false;
  value = scanned.value;
  return true;
}

std::string line_prefix(std::size_t line) { return "linea " + std::to_string(line); }

// The pass's values from the record's cells: the answer first, since it
// decides which further inputs the pass asks for. Every cell that is not a
// number is reported, in the order of the inputs.
bool read_values(const TableFormula& formula, const CsvRecord& record, const Columns& columns,
                 const TableOptions& options, std::vector<Quantity>& values, int& answer, Host& host) {
  answer = 0;
  bool answered = true;
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    if (formula.inputs[i].answer) answered = read_cell(record[columns.input[i]], scan_int, answer);
  }
  bool all_read = true;
  for (std::size_t i = 0; i < formula.inputs.size(); ++i) {
    const InputField& field = formula.inputs[i];
    const std::string_view cell = record[columns.input[i]];
    bool read = true;
    float value = 0;  // a table has no value of a previous pass to keep
    if (field.answer) {
      read = answered;
    } else if (field.asked_when == 0 || (answered && answer == field.asked_when)) {
      read = read_cell(cell, options.scan, value);
    }
    values[i] = value;
    if (!read) {
      host.report_error(line_prefix(record.line) + ", columna " + field.name + ": '" + std::string(cell) +
                        "' no es un numero");
      all_read = false;
    }
  }
  return all_read;
}

void write_row(const CsvRecord& record, const Columns& columns, const FigureCollector& figures, std::size_t count,
               bool answered, char decimal, CsvWriter& writer) {
  for (std::size_t cell : columns.carried) writer.cell(record[cell]);
  for (std::size_t cell : columns.input) writer.cell(record[cell]);
  for (std::size_t i = 0; i < count; ++i) {
    const Figure& figure = figures.figures()[i];
    if (!answered || !figure.shown) {
      writer.cell({});
    } else if (figure.is_verdict) {
      writer.cell(figure.text);
    } else {
      writer.number(figure.text, decimal);
    }
  }
  writer.end_record();
}

}  // namespace

void write_header_template(const TableFormula& formula, ByteSink& out) {
  CsvWriter writer(out, ',', false);
  writer.cell("alumno");
  for (const InputField& field : formula.inputs) writer.cell(field.name);
  writer.end_record();
  writer.flush();
}

int run_table(const TableFormula& formula, ByteSource& csv, Host& host, const TableOptions& options) {
  CsvReader reader(csv);
  CsvRecord header;
  if (reader.next(header) == CsvReader::Result::UnclosedQuote) {
    host.report_error(line_prefix(header.line) + ": comillas sin cerrar");
    return 2;
  }
  Columns columns;
  if (!match_header(formula, header, columns, host)) return 2;

  FigureCollector figures;
  declare_figures(formula, figures);
  const std::size_t count = figures.figures().size();

  CsvWriter writer(host.output(), reader.separator(), reader.crlf());
  if (reader.had_byte_order_mark()) writer.raw("\xEF\xBB\xBF");
  write_header(formula, header, columns, figures, writer);
  // Spreadsheets that separate with ';' or a tab write decimal commas.
  const char decimal = reader.separator() == ',' ? '.' : ',';

  int status = 0;
  CsvRecord record;
  std::vector<Quantity> values(formula.inputs.size());
  for (;;) {
    const CsvReader::Result result = reader.next(record);
    if (result == CsvReader::Result::End) break;
    if (result == CsvReader::Result::UnclosedQuote) {
      host.report_error(line_prefix(record.line) + ": comillas sin cerrar");
      status = 1;
      break;
    }
    if (record.size != columns.width) {
      host.report_error(line_prefix(record.line) + ": " + std::to_string(record.size) + " celdas, la cabecera tiene " +
                        std::to_string(columns.width));
      status = 1;
      break;
    }
    int answer = 0;
    const bool answered = read_values(formula, record, columns, options, values, answer, host);
    if (answered) {
      figures.start_pass();
      formula.pass({values.data(), answer}, figures);
    } else {
      status = 1;
    }
    write_row(record, columns, figures, count, answered, decimal, writer);
  }
  writer.flush();
  return status;
}

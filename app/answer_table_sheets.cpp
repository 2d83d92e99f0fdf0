// The students' figures of each row read, marked against the row's pass,
// and written as marks and counts; the class's counts per figure.
#include "app/answer_table_sheets.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/blank_text.h"

namespace {

std::string_view cell_at(const CsvRecord& record, std::size_t cell) {
  return cell < record.size ? record[cell] : std::string_view();
}

// One more of a reason in a figure's count of them, in the order first met.
template <class Count>
void count_reason(Count& count, const std::string& reason) {
  for (auto& [text, times] : count.reasons) {
    if (text == reason) {
      ++times;
      return;
    }
  }
  count.reasons.emplace_back(reason, 1);
}

constexpr const char* kCounts[] = {"bien", "arrastrado", "mal", "primer error"};

// The reason a mal figure without a likely slip counts under in the
// class's summary.
constexpr std::string_view kWithoutReason = "mal sin motivo";

}  // namespace

TableSheets::TableSheets(const Formula& formula, FigureCollector& figures, const std::vector<bool>& worked,
                         std::vector<std::string_view> book_names, double tolerance)
    : figures_(figures), book_names_(std::move(book_names)), tolerance_(tolerance), marker_(formula, figures, worked) {
  const std::size_t count = marker_.answer_figures().size();
  answers_.assign(count, std::nullopt);
  unread_.assign(count, false);
  counts_.assign(count, {});
}

void TableSheets::match(const CsvRecord& header, AnswerTableColumns& columns, std::vector<std::string>& warnings,
                        std::vector<std::string>& notes) {
  columns_ = match_student_columns(header, columns, marker_.answer_figures(), book_names_, warnings);
  drop_marks_written_anew(header, columns);
  note_passed_over(header, columns, notes);
}

// The marks' columns a correction writes, for every figure, folded.
std::vector<std::string> TableSheets::marks_written() const {
  std::vector<std::string> written(std::begin(kCounts), std::end(kCounts));
  for (const AnswerFigure& figure : marker_.answer_figures()) {
    written.push_back(folded_name(std::string(figure.name) + " nota"));
    written.push_back(folded_name(std::string(figure.name) + " motivo"));
  }
  return written;
}

void TableSheets::note_passed_over(const CsvRecord& header, const AnswerTableColumns& columns,
                                   std::vector<std::string>& notes) const {
  const std::vector<std::string> marks = marks_written();
  const std::string formula = std::to_string(marker_.formula().number());
  for (const PassedOverColumn& column :
       passed_over_columns(header, columns, columns_, figures_, marker_.answer_figures(), book_names_, marks)) {
    std::string note = "columna '" + std::string(trimmed(header[column.cell])) + "' no es una cifra de la fórmula " + formula;
    note += column.nearest.empty() ? "; se copia sin corregir" : "; ¿" + std::string(column.nearest) + "? Se copia sin corregir";
    notes.push_back(std::move(note));
  }
}

template <class Each>
void TableSheets::each_figure(Each each) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i == 0 || columns_[i].figure != columns_[i - 1].figure) each(columns_[i].figure);
  }
}

bool TableSheets::is_student_cell(std::size_t cell) const {
  return std::any_of(columns_.begin(), columns_.end(), [cell](const StudentColumn& column) { return column.cell == cell; });
}

// A table corrected before has the marks this correction writes: they are
// written anew, as an answer table's figures are.
void TableSheets::drop_marks_written_anew(const CsvRecord& header, AnswerTableColumns& columns) const {
  std::vector<std::string> written(std::begin(kCounts), std::end(kCounts));
  each_figure([&](std::size_t figure) {
    const std::string name(marker_.answer_figures()[figure].name);
    written.push_back(folded_name(name + " nota"));
    written.push_back(folded_name(name + " motivo"));
  });
  std::erase_if(columns.kept, [&](std::size_t cell) {
    return !is_student_cell(cell) && std::find(written.begin(), written.end(), folded_name(header[cell])) != written.end() &&
           std::find(columns.input.begin(), columns.input.end(), cell) == columns.input.end();
  });
}

std::string TableSheets::kept_header(std::size_t cell, std::string_view header) const {
  if (!is_student_cell(cell)) return std::string(header);
  const std::string folded = folded_name(header);
  const bool clashes = std::any_of(figures_.figures().begin(), figures_.figures().end(), [&](const Figure& figure) {
    return folded_name(FigureCollector::column_name(figure)) == folded;
  });
  return clashes ? std::string(trimmed(header)) + " hoja" : std::string(header);
}

void TableSheets::write_mark_headers(CsvWriter& writer) const {
  each_figure([&](std::size_t figure) {
    const std::string name(marker_.answer_figures()[figure].name);
    writer.cell(name + " nota");
    writer.cell(name + " motivo");
  });
  for (const char* count : kCounts) writer.cell(count);
}

// The student's figures of the row, in the figure's first unit: of a
// figure's cells, the first that is not empty. A cell that cannot be read
// is told, and its figure left unmarked.
bool TableSheets::read(const CsvRecord& record, const CsvRecord& header, DecimalMark mark, AnswerTableReport& report) {
  bool all_read = true;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const StudentColumn& column = columns_[i];
    const bool first_of_figure = i == 0 || columns_[i - 1].figure != column.figure;
    if (first_of_figure) {
      answers_[column.figure] = std::nullopt;
      unread_[column.figure] = false;
    }
    if (answers_[column.figure] || unread_[column.figure]) continue;  // an earlier cell of it was given
    const std::string_view cell = cell_at(record, column.cell);
    const AnswerReading reading = read_answer(cell, marker_.answer_figures()[column.figure], column.scale, mark);
    if (reading.state == AnswerReading::State::Empty) continue;
    if (reading.state == AnswerReading::State::Read) {
      answers_[column.figure] = StudentAnswer{reading.value, reading.unit, reading.typed};
      continue;
    }
    unread_[column.figure] = true;
    report.not_a_number(record.line, shown_text(trimmed(header[column.cell])), cell, reading.reason);
    all_read = false;
  }
  return all_read;
}

void TableSheets::mark(const GivenValues& given) { marker_.mark(given, answers_, tolerance_); }

// Each answered figure's mark and reason, then the row's counts and its
// first mal figure in screen order.
void TableSheets::write_marks(CsvWriter& writer, bool answered) {
  const SheetSummary summary = answered ? marker_.summary() : SheetSummary{};
  each_figure([&](std::size_t figure) {
    const AnswerMark* mark = answered ? marker_.mark_of(figure) : nullptr;
    FigureCount& count = counts_[figure];
    if (mark == nullptr || !mark->shown) {
      writer.cell({});
      writer.cell(!answered          ? ""
                  : unread_[figure]  ? "no es un número"
                  : mark != nullptr  ? "no se calcula en esta fila"
                                     : "");
      if (answered && unread_[figure]) ++count.unread;
      if (answered && !unread_[figure] && mark == nullptr) ++count.blank;
      return;
    }
    writer.cell(mark_word(mark->mark));
    writer.cell(mark->reason);
    if (mark->mark == Mark::Bien) ++count.bien;
    if (mark->mark == Mark::Arrastrado) ++count.arrastrado;
    if (mark->mark == Mark::SinValor) ++count.sin_valor;
    if (mark->mark == Mark::Mal) ++count.mal;
    if (marker_.answer_figures()[figure].name == summary.first_error) ++count.first_error;
    if (mark->mark == Mark::Arrastrado || mark->mark == Mark::Mal) {
      count_reason(count, mark->reason.empty() ? std::string(kWithoutReason) : mark->reason);
    }
  });
  if (!answered) {
    for (std::size_t i = 0; i < std::size(kCounts); ++i) writer.cell({});
    return;
  }
  writer.cell(std::to_string(summary.bien));
  writer.cell(std::to_string(summary.arrastrado));
  writer.cell(std::to_string(summary.mal));
  writer.cell(summary.first_error);
}

// Per figure the students answered, how many rows were bien, arrastrado
// and mal, and the reason given most often (the first of those given as
// often; a mal without a likely slip counts as "mal sin motivo"); then the
// cells left blank, those not read, those without value, and how often it
// was a row's first error.
void TableSheets::write_summary(CsvWriter& writer) const {
  for (const char* name : {"figura", "bien", "arrastrado", "mal", "motivo más común", "en blanco", "no es un número",
                           "sin valor", "primer error"}) {
    writer.cell(name);
  }
  writer.end_record();
  each_figure([&](std::size_t figure) {
    const FigureCount& count = counts_[figure];
    const auto commonest = std::max_element(count.reasons.begin(), count.reasons.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    writer.cell(marker_.answer_figures()[figure].name);
    writer.cell(std::to_string(count.bien));
    writer.cell(std::to_string(count.arrastrado));
    writer.cell(std::to_string(count.mal));
    writer.cell(commonest == count.reasons.end() ? std::string() : commonest->first);
    writer.cell(std::to_string(count.blank));
    writer.cell(std::to_string(count.unread));
    writer.cell(std::to_string(count.sin_valor));
    writer.cell(std::to_string(count.first_error));
    writer.end_record();
  });
}

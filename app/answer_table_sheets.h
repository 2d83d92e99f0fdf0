// The students' own figures in an answer table (--corregir): the columns
// that hold them, each row's figures read and marked, the marks' columns,
// and the class's counts per figure for --resumen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/answer_table_header.h"
#include "app/answer_table_report.h"
#include "core/marking/sheet_answers.h"
#include "core/marking/sheet_marking.h"
#include "core/runtime/formula.h"
#include "platform/csv.h"
#include "platform/spreadsheet_numbers.h"

class TableSheets {
 public:
  // `figures` is the table's collector, declared with `worked` and
  // `book_names`; each row's program pass is run into it.
  TableSheets(const Formula& formula, FigureCollector& figures, const std::vector<bool>& worked,
              std::vector<std::string_view> book_names, double tolerance);
  // Its marker refers to the table's collector.
  TableSheets(const TableSheets&) = delete;
  TableSheets& operator=(const TableSheets&) = delete;

  // The students' columns among the header's kept cells; a correction's
  // marks that the header already has are dropped from them, to be written
  // anew. A figure with several columns (IB (A), IB (mA)) takes, in each
  // row, the first of its cells that is not empty. Each column that is
  // copied without being corrected, and is no figure, is a line of `notes`
  // ("columna 'T alto (s)' no es una cifra de la fórmula 9; se copia sin
  // corregir"), with the nearest figure's name when one is close.
  void match(const CsvRecord& header, AnswerTableColumns& columns, std::vector<std::string>& warnings,
             std::vector<std::string>& notes);
  const std::vector<StudentColumn>& columns() const { return columns_; }

  // A kept header cell as the corrected table writes it: a student's column
  // named as one of the figure columns gets " hoja".
  std::string kept_header(std::size_t cell, std::string_view header) const;
  // After the kept cells: "IB nota", "IB motivo", ..., the counts.
  void write_mark_headers(CsvWriter& writer) const;

  // The row's figures, each told through `report` when it cannot be read;
  // false when one could not. Then the pass on `given`, marked.
  bool read(const CsvRecord& record, const CsvRecord& header, DecimalMark mark, AnswerTableReport& report);
  void mark(const GivenValues& given);
  // The row's marks and counts; all empty for a row with no pass.
  void write_marks(CsvWriter& writer, bool answered);
  // --resumen: a row per figure the students answered.
  void write_summary(CsvWriter& writer) const;

 private:
  bool is_student_cell(std::size_t cell) const;
  // The figures with a column, in screen order.
  template <class Each>
  void each_figure(Each each) const;
  std::vector<std::string> marks_written() const;
  void drop_marks_written_anew(const CsvRecord& header, AnswerTableColumns& columns) const;
  void note_passed_over(const CsvRecord& header, const AnswerTableColumns& columns, std::vector<std::string>& notes) const;

  const FigureCollector& figures_;
  std::vector<std::string_view> book_names_;
  double tolerance_;
  SheetMarker marker_;
  std::vector<StudentColumn> columns_;
  // Per answer figure: the row's answer, as read, and whether its cell
  // could not be read.
  std::vector<std::optional<StudentAnswer>> answers_;
  std::vector<bool> unread_;
  // Per answer figure: the class's marks and reasons, in the order first
  // given; its cells left blank, not read, without value; how often it
  // was a row's first error.
  struct FigureCount {
    int bien = 0, arrastrado = 0, mal = 0;
    int blank = 0, unread = 0, sin_valor = 0, first_error = 0;
    std::vector<std::pair<std::string, int>> reasons;
  };
  std::vector<FigureCount> counts_;
};

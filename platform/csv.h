// CSV as spreadsheets write it: read one record at a time from a byte
// source, written a record at a time to a byte sink.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

// One record: its cells, unquoted. The strings are reused from one record
// to the next, so reading allocates nothing once the longest record is held.
struct CsvRecord {
  std::vector<std::string> cells;  // the first `size` are this record's
  std::size_t size = 0;
  std::size_t line = 0;  // the line of the input it begins on, from 1
  // A quote opened on line `quote_line` was not closed: the record was read
  // as if it closed at the end of that line, and reading goes on after it.
  bool unclosed_quote = false;
  std::size_t quote_line = 0;

  std::string_view operator[](std::size_t i) const { return cells[i]; }
};

// Reads RFC 4180 CSV as spreadsheets write it: cells separated by the
// header's separator (',', ';' or a tab, whichever the first record holds
// most of outside quotes; ',' when it holds none), or by the one a first
// line "sep=X" names; records ended by LF, CR LF or CR alone; quoted cells
// that may hold separators, line ends and doubled quotes. A UTF-8
// byte-order mark at the start is skipped, and so is every record whose
// cells are all empty or blank (an empty line, a line of separators or of
// spaces). Text after a closing quote, and a quote inside an unquoted
// cell, are kept as they stand; an apostrophe before a text that
// needs_text_mark, as CsvWriter writes it, is dropped. A quote that the input does not close, or
// that holds more than any spreadsheet's cell can, closes at the end of
// the line it opened on.
class CsvReader {
 public:
  enum class Result { Record, End };

  explicit CsvReader(ByteSource& source) : source_(source) {}
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next record into `record`, or the end of the input.
  Result next(CsvRecord& record);

  // Known once the first record has been read.
  char separator() const { return separator_; }
  bool had_byte_order_mark() const { return byte_order_mark_; }
  // Whether the separator came from a first line "sep=X".
  bool had_separator_line() const { return separator_line_; }
  // How the first record's line ended: "\n", "\r\n" or "\r".
  std::string_view line_end() const { return line_end_; }

 private:
  Result read_record(CsvRecord& record);
  bool fill();
  bool have_byte();
  void start_input();
  bool read_separator_line();
  void find_separator();
  std::string& new_cell(CsvRecord& record);
  void end_line_after_cr();
  void count_quoted_line_end(char c, const std::string& cell);
  Result close_at_mark(CsvRecord& record, std::string& cell);

  ByteSource& source_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
  bool started_ = false;
  bool byte_order_mark_ = false;
  bool separator_line_ = false;
  std::string_view line_end_ = "\n";
  std::string_view last_line_end_ = "\n";  // how the record just read ended
  bool first_record_ = true;
  char separator_ = ',';
  std::size_t line_ = 1;
  // Inside a quoted cell that has passed a line end: where the first such
  // line end is in the buffer (kept until the cell closes), the line it
  // ends, and the cell's length there.
  bool marked_ = false;
  std::size_t mark_ = 0;
  std::size_t mark_line_ = 0;
  std::size_t mark_cell_size_ = 0;
  bool after_quoted_cr_ = false;
  bool text_mark_ = false;  // a cell of the record begins with an apostrophe
};

// Whether a cell's text must be written after an apostrophe, so that a
// spreadsheet shows it as text and never runs it as a formula: it begins
// with '=', '+', '-', '@', a tab or a CR and is not a number (blanks
// around, a sign, digits with points or commas, an exponent), or it is
// such a text after apostrophes of its own, which the mark then keeps.
bool needs_text_mark(std::string_view text);

// Writes records with a separator and line end, quoting a cell only when it
// holds the separator, a quote, CR or LF (or is the first, and begins with
// the bytes of a byte-order mark). A text cell that needs_text_mark gets
// its apostrophe, which CsvReader drops again: what is written reads back
// as it was. Output is written to the sink in large pieces; flush() writes
// the rest. The sink may throw OutputFailed.
class CsvWriter {
 public:
  CsvWriter(ByteSink& sink, char separator, std::string_view line_end);
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  // Before the first record: a byte-order mark, a line "sep=X".
  void raw(std::string_view bytes);
  // A cell of text: a name, a typed cell as it stands, a message.
  void cell(std::string_view text);
  // A number's text with its decimal point written as `decimal`, quoted
  // when that is the separator.
  void number(std::string_view text, char decimal);
  // The same for `value` written with `decimals` decimals, as printf's "%f"
  // and "%.Nf" write it (platform/number_text.h).
  void fixed(double value, int decimals, char decimal);
  void end_record();
  void flush();

 private:
  void separate();
  void written();

  ByteSink& sink_;
  char separator_;
  std::string_view line_end_;
  std::string out_;
  bool first_in_record_ = true;
  bool at_start_ = true;  // nothing written yet
};

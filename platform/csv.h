// CSV as spreadsheets write it: read one record at a time from a byte
// source, written a record at a time to a byte sink.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

// One record: its cells, unquoted. The strings are reused from one record
// to the next, so reading allocates nothing once the longest record is held.
struct CsvRecord {
  std::vector<std::string> cells;  // the first `size` are this record's
  std::size_t size = 0;
  std::size_t line = 0;  // the line of the input it begins on, from 1

  std::string_view operator[](std::size_t i) const { return cells[i]; }
};

// Reads RFC 4180 CSV: cells separated by the header's separator (',', ';'
// or a tab, whichever the first record holds most of outside quotes; ','
// when it holds none), records ended by LF or CR LF, quoted cells that may
// hold separators, line ends and doubled quotes. A UTF-8 byte-order mark at
// the start is skipped, and so is every record whose cells are all empty
// (an empty line, or a line of separators alone). Text after a closing
// quote, and a quote inside an unquoted cell, are kept as they stand.
class CsvReader {
 public:
  enum class Result { Record, End, UnclosedQuote };

  explicit CsvReader(ByteSource& source) : source_(source) {}
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next record into `record`. UnclosedQuote: the input ended inside a
  // quoted cell of the record that begins on `record.line`; nothing follows.
  Result next(CsvRecord& record);

  // Known once the first record has been read.
  char separator() const { return separator_; }
  bool had_byte_order_mark() const { return byte_order_mark_; }
  // Whether the first record ended with CR LF.
  bool crlf() const { return crlf_; }

 private:
  Result read_record(CsvRecord& record);
  bool fill();
  void start_input();
  void find_separator();
  std::string& new_cell(CsvRecord& record);

  ByteSource& source_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
  bool started_ = false;
  bool byte_order_mark_ = false;
  bool crlf_ = false;
  bool last_crlf_ = false;  // whether the record just read ended with CR LF
  bool first_record_ = true;
  char separator_ = ',';
  std::size_t line_ = 1;
};

// Writes records with a separator and line end, quoting a cell only when it
// holds the separator, a quote, CR or LF (or is the first, and begins with
// the bytes of a byte-order mark). Output is written to the sink in
// large pieces; flush() writes the rest. The sink may throw OutputFailed.
class CsvWriter {
 public:
  CsvWriter(ByteSink& sink, char separator, bool crlf);
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  void raw(std::string_view bytes);  // before the first record: a byte-order mark
  void cell(std::string_view text);
  // A number's text with its decimal point written as `decimal`.
  void number(std::string_view text, char decimal);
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

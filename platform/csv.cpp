// CSV records read a byte at a time through a buffer of fixed size (only a
// longer first line grows it), and written through one of its own.
#include "platform/csv.h"

#include <algorithm>

namespace {

// Input is read in pieces of this size; output is written once this much
// is pending.
constexpr std::size_t kChunk = 1 << 16;

constexpr char kSeparators[] = {',', ';', '\t'};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_separator(char c) { return c == ',' || c == ';' || c == '\t'; }

bool needs_quotes(std::string_view text, char separator) {
  return std::any_of(text.begin(), text.end(),
                     [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
}

bool all_empty(const CsvRecord& record) {
  for (std::size_t i = 0; i < record.size; ++i) {
    if (!record.cells[i].empty()) return false;
  }
  return true;
}

}  // namespace

// Keeps the bytes from pos_ on, and appends what the source gives.
bool CsvReader::fill() {
  if (at_end_) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + kChunk);
  const std::size_t got = source_.read_some(buffer_.data() + old_size, kChunk);
  buffer_.resize(old_size + got);
  if (got == 0) at_end_ = true;
  return got != 0;
}

void CsvReader::start_input() {
  started_ = true;
  while (buffer_.size() - pos_ < kByteOrderMark.size() && fill()) {
  }
  if (std::string_view(buffer_).substr(pos_).starts_with(kByteOrderMark)) {
    byte_order_mark_ = true;
    pos_ += kByteOrderMark.size();
  }
  find_separator();
}

// Looks ahead, without consuming, for the first line that holds anything
// but separators and line ends, and counts the separators outside quotes on
// it (a quoted line end does not end it).
void CsvReader::find_separator() {
  std::size_t ahead = 0;
  for (;;) {
    std::size_t counts[std::size(kSeparators)] = {};
    bool content = false;
    bool quoted = false;
    bool line_ended = false;
    while (!line_ended) {
      if (pos_ + ahead == buffer_.size() && !fill()) break;
      const char c = buffer_[pos_ + ahead++];
      if (quoted) {
        quoted = c != '"';
      } else if (c == '"') {
        quoted = true;
        content = true;
      } else if (c == '\n') {
        line_ended = true;
      } else if (is_separator(c)) {
        ++counts[std::find(std::begin(kSeparators), std::end(kSeparators), c) - std::begin(kSeparators)];
      } else if (c != '\r') {
        content = true;
      }
    }
    if (content || !line_ended) {
      const std::size_t most = std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts);
      if (counts[most] > 0) separator_ = kSeparators[most];
      return;
    }
  }
}

std::string& CsvReader::new_cell(CsvRecord& record) {
  if (record.size == record.cells.size()) record.cells.emplace_back();
  std::string& cell = record.cells[record.size++];
  cell.clear();
  return cell;
}

CsvReader::Result CsvReader::next(CsvRecord& record) {
  if (!started_) start_input();
  for (;;) {
    const Result result = read_record(record);
    if (result != Result::Record || !all_empty(record)) {
      if (result == Result::Record && first_record_) {
        first_record_ = false;
        crlf_ = last_crlf_;
      }
      return result;
    }
  }
}

// One record, cell by cell. Runs of ordinary bytes are appended at once.
CsvReader::Result CsvReader::read_record(CsvRecord& record) {
  enum class State { RecordStart, CellStart, Unquoted, Quoted, QuoteInQuoted };
  record.size = 0;
  record.line = line_;
  last_crlf_ = false;
  State state = State::RecordStart;
  bool pending_cr = false;  // a CR outside quotes: a line end if LF follows
  std::string* cell = nullptr;
  for (;;) {
    if (pos_ == buffer_.size() && !fill()) {
      if (state == State::RecordStart) return Result::End;
      if (state == State::Quoted) return Result::UnclosedQuote;
      return Result::Record;  // a CR just before the end ends the line
    }
    const char c = buffer_[pos_++];
    if (pending_cr) {
      pending_cr = false;
      if (c == '\n') {
        ++line_;
        last_crlf_ = true;
        return Result::Record;
      }
      cell->push_back('\r');
    }
    switch (state) {
      case State::RecordStart:
      case State::CellStart:
        if (state == State::RecordStart) cell = &new_cell(record);
        if (c == '"') {
          state = State::Quoted;
          continue;
        }
        state = State::Unquoted;
        [[fallthrough]];
      case State::Unquoted:
        if (c == separator_) {
          cell = &new_cell(record);
          state = State::CellStart;
        } else if (c == '\n') {
          ++line_;
          return Result::Record;
        } else if (c == '\r') {
          pending_cr = true;
        } else {
          const std::size_t start = pos_ - 1;
          while (pos_ < buffer_.size() && buffer_[pos_] != separator_ && buffer_[pos_] != '\n' &&
                 buffer_[pos_] != '\r') {
            ++pos_;
          }
          cell->append(buffer_, start, pos_ - start);
        }
        break;
      case State::Quoted:
        if (c == '"') {
          state = State::QuoteInQuoted;
        } else {
          if (c == '\n') ++line_;
          const std::size_t start = pos_ - 1;
          while (pos_ < buffer_.size() && buffer_[pos_] != '"' && buffer_[pos_] != '\n') ++pos_;
          cell->append(buffer_, start, pos_ - start);
        }
        break;
      case State::QuoteInQuoted:
        if (c == '"') {
          cell->push_back('"');
          state = State::Quoted;
        } else {
          --pos_;  // the quote closed the cell; this byte is read as unquoted
          state = State::Unquoted;
        }
        break;
    }
  }
}

CsvWriter::CsvWriter(ByteSink& sink, char separator, bool crlf)
    : sink_(sink), separator_(separator), line_end_(crlf ? "\r\n" : "\n") {
  out_.reserve(kChunk + 4096);
}

void CsvWriter::raw(std::string_view bytes) {
  out_.append(bytes);
  at_start_ = false;
}

void CsvWriter::separate() {
  if (!first_in_record_) out_.push_back(separator_);
  first_in_record_ = false;
}

void CsvWriter::cell(std::string_view text) {
  separate();
  // At the very start a cell that begins like a byte-order mark is quoted,
  // or it would be read back as one.
  const bool like_mark = at_start_ && text.starts_with(kByteOrderMark);
  at_start_ = false;
  if (!like_mark && !needs_quotes(text, separator_)) {
    out_.append(text);
    written();
    return;
  }
  out_.push_back('"');
  for (char c : text) {
    if (c == '"') out_.push_back('"');
    out_.push_back(c);
  }
  out_.push_back('"');
  written();
}

void CsvWriter::number(std::string_view text, char decimal) {
  separate();
  at_start_ = false;
  const std::size_t start = out_.size();
  out_.append(text);
  if (decimal != '.') std::replace(out_.begin() + static_cast<std::ptrdiff_t>(start), out_.end(), '.', decimal);
  written();
}

void CsvWriter::end_record() {
  out_.append(line_end_);
  first_in_record_ = true;
  written();
}

// A very long cell is written out as soon as it is complete.
void CsvWriter::written() {
  if (out_.size() >= kChunk) flush();
}

void CsvWriter::flush() {
  if (out_.empty()) return;
  sink_.write_all(out_);
  out_.clear();
}

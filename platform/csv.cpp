// CSV records read a byte at a time through a buffer of fixed size (only a
// longer first line grows it), and written through one of its own.
#include "platform/csv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/blank_text.h"
#include "platform/number_text.h"

namespace {

// Input is read in pieces of this size; output is written once this much
// is pending.
constexpr std::size_t kChunk = 1 << 16;

constexpr char kSeparators[] = {',', ';', '\t'};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_separator(char c) { return c == ',' || c == ';' || c == '\t'; }

// A quoted cell no spreadsheet writes: longer than the 32,767 characters a
// cell holds, at four bytes each with every quote doubled.
constexpr std::size_t kLongestQuotedCell = std::size_t{256} * 1024;

// The bytes a cell is quoted for are the separator, '"', CR and LF: none
// is above '"' but a separator other than ',' and ';', so most bytes are
// passed over by one comparison.
bool needs_quotes(std::string_view text, char separator) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= '"' || c == separator || c == ';' || c == ',') {
      if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    }
  }
  return false;
}

bool is_blank_cell(const std::string& cell) {
  return std::all_of(cell.begin(), cell.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool all_blank(const CsvRecord& record) {
  for (std::size_t i = 0; i < record.size; ++i) {
    if (!is_blank_cell(record.cells[i])) return false;
  }
  return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A first line "sep=X" alone names the separator. A first cell that starts
// so may make one with what follows it ("sep=" and an empty cell, written
// with ';'), so the writer quotes any such cell.
bool starts_like_separator_line(std::string_view text) {
  return text.size() >= 4 && lower(text[0]) == 's' && lower(text[1]) == 'e' && lower(text[2]) == 'p' && text[3] == '=';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The bytes a spreadsheet takes as the start of a formula (a tab or a CR
// before one, which some strip).
bool starts_formula(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

// Whether a cell that begins with `c` may need a text mark: it begins a
// formula, or is an apostrophe (which may stand before one). One test of a
// bit for every byte, as most cells begin with none of them.
bool may_need_text_mark(char c) {
  constexpr auto bit = [](char b) { return std::uint64_t{1} << (b - '\t'); };
  constexpr std::uint64_t kStarts = bit('=') | bit('+') | bit('-') | bit('@') | bit('\t') | bit('\r') | bit('\'');
  const auto offset = static_cast<unsigned>(static_cast<unsigned char>(c)) - '\t';
  return offset < 64 && ((kStarts >> offset) & 1) != 0;
}

// A number in either style a spreadsheet writes: "-4,7", "1.500,25",
// "-1e-6", with blanks around.
bool is_number_text(std::string_view text) {
  text = trimmed(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  for (; i < text.size() && (is_digit(text[i]) || text[i] == '.' || text[i] == ','); ++i) digits = digits || is_digit(text[i]);
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == exponent) return false;
  }
  return i == text.size();
}

// The apostrophe CsvWriter puts before a text that a spreadsheet could take
// for a formula.
void drop_text_mark(std::string& cell) {
  if (cell.size() > 1 && cell[0] == '\'' && needs_text_mark(std::string_view(cell).substr(1))) cell.erase(0, 1);
}

}  // namespace

bool needs_text_mark(std::string_view text) {
  while (text.starts_with('\'')) text.remove_prefix(1);
  return !text.empty() && starts_formula(text[0]) && !is_number_text(text);
}

// Keeps the bytes from pos_ on (from the mark, inside a quoted cell that
// may have to be read again), and appends what the source gives.
bool CsvReader::fill() {
  if (at_end_) return false;
  const std::size_t kept = marked_ ? std::min(pos_, mark_) : pos_;
  buffer_.erase(0, kept);
  pos_ -= kept;
  if (marked_) mark_ -= kept;
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + kChunk);
  const std::size_t got = source_.read_some(std::span(buffer_).subspan(old_size, kChunk));
  buffer_.resize(old_size + got);
  if (got == 0) at_end_ = true;
  return got != 0;
}

bool CsvReader::have_byte() { return pos_ < buffer_.size() || fill(); }

void CsvReader::start_input() {
  started_ = true;
  while (buffer_.size() - pos_ < kByteOrderMark.size() && fill()) {
  }
  if (std::string_view(buffer_).substr(pos_).starts_with(kByteOrderMark)) {
    byte_order_mark_ = true;
    pos_ += kByteOrderMark.size();
  }
  if (!read_separator_line()) find_separator();
}

// A first line "sep=X", as one spreadsheet writes to name its separator.
bool CsvReader::read_separator_line() {
  constexpr std::size_t kLength = 5;  // "sep=X"
  while (buffer_.size() - pos_ < kLength + 1 && fill()) {
  }
  const std::string_view ahead = std::string_view(buffer_).substr(pos_);
  if (ahead.size() < kLength || lower(ahead[0]) != 's' || lower(ahead[1]) != 'e' || lower(ahead[2]) != 'p' ||
      ahead[3] != '=') {
    return false;
  }
  const char named = ahead[4];
  if (named == '"' || named == '\r' || named == '\n') return false;
  if (ahead.size() > kLength && ahead[kLength] != '\r' && ahead[kLength] != '\n') return false;
  separator_ = named;
  separator_line_ = true;
  pos_ += kLength;
  if (have_byte()) {
    if (buffer_[pos_++] == '\r') {
      end_line_after_cr();
    } else {
      ++line_;
    }
  }
  return true;
}

// Looks ahead, without consuming, for the first line that holds anything
// but separators, blanks and line ends, and counts the separators outside
// quotes on it (a quoted line end does not end it). An input without such a
// line takes the separator of its first line that has any.
void CsvReader::find_separator() {
  std::size_t ahead = 0;
  char fallback = 0;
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
      } else if (c == '\n' || c == '\r') {
        line_ended = true;
      } else if (is_separator(c)) {
        ++counts[std::find(std::begin(kSeparators), std::end(kSeparators), c) - std::begin(kSeparators)];
      } else if (c != ' ') {
        content = true;
      }
    }
    const std::size_t most = std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts);
    if (content) {
      if (counts[most] > 0) separator_ = kSeparators[most];
      return;
    }
    if (fallback == 0 && counts[most] > 0) fallback = kSeparators[most];
    if (!line_ended) {
      if (fallback != 0) separator_ = fallback;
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
    if (result != Result::Record || record.unclosed_quote || !all_blank(record)) {
      if (result == Result::Record && first_record_) {
        first_record_ = false;
        line_end_ = last_line_end_;
      }
      if (text_mark_) {
        for (std::size_t i = 0; i < record.size; ++i) drop_text_mark(record.cells[i]);
      }
      return result;
    }
  }
}

// A CR outside quotes has ended a line; an LF right after it is the same
// line end.
void CsvReader::end_line_after_cr() {
  ++line_;
  if (have_byte() && buffer_[pos_] == '\n') {
    ++pos_;
    last_line_end_ = "\r\n";
  } else {
    last_line_end_ = "\r";
  }
}

// A line end inside a quoted cell: the lines go on counting (CR LF once),
// and the first one is where the cell closes if its quote does not.
void CsvReader::count_quoted_line_end(char c, const std::string& cell) {
  if (!marked_) {
    marked_ = true;
    mark_ = pos_ - 1;
    mark_line_ = line_;
    mark_cell_size_ = cell.size();
  }
  if (c == '\r' || !after_quoted_cr_) ++line_;
  after_quoted_cr_ = c == '\r';
}

// The cell's quote closes at the end of the line it opened on; reading goes
// on from the next line.
CsvReader::Result CsvReader::close_at_mark(CsvRecord& record, std::string& cell) {
  cell.resize(mark_cell_size_);
  pos_ = mark_;
  marked_ = false;
  line_ = mark_line_;
  record.unclosed_quote = true;
  record.quote_line = mark_line_;
  if (buffer_[pos_++] == '\r') {
    end_line_after_cr();
  } else {
    ++line_;
    last_line_end_ = "\n";
  }
  return Result::Record;
}

// One record, cell by cell. Runs of ordinary bytes are appended at once.
CsvReader::Result CsvReader::read_record(CsvRecord& record) {
  enum class State { RecordStart, CellStart, Unquoted, Quoted, QuoteInQuoted };
  record.size = 0;
  record.line = line_;
  record.unclosed_quote = false;
  record.quote_line = 0;
  text_mark_ = false;
  last_line_end_ = "\n";
  marked_ = false;
  State state = State::RecordStart;
  std::string* cell = nullptr;
  std::size_t quote_opened = 0;
  for (;;) {
    if (state == State::Quoted && marked_ && pos_ - mark_ >= kLongestQuotedCell) return close_at_mark(record, *cell);
    if (!have_byte()) {
      if (state == State::RecordStart) return Result::End;
      if (state == State::Quoted) {
        if (marked_) return close_at_mark(record, *cell);
        record.unclosed_quote = true;  // on the last line: it closes at the end
        record.quote_line = quote_opened;
      }
      return Result::Record;
    }
    const char c = buffer_[pos_++];
    switch (state) {
      case State::RecordStart:
      case State::CellStart:
        if (state == State::RecordStart) cell = &new_cell(record);
        if (c == '"') {
          state = State::Quoted;
          quote_opened = line_;
          after_quoted_cr_ = false;
          continue;
        }
        if (c == '\'') text_mark_ = true;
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
          end_line_after_cr();
          return Result::Record;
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
        } else if (c == '\n' || c == '\r') {
          count_quoted_line_end(c, *cell);
          cell->push_back(c);
        } else {
          if (c == '\'' && cell->empty()) text_mark_ = true;
          after_quoted_cr_ = false;
          const std::size_t start = pos_ - 1;
          const std::size_t limit = marked_ ? std::min(buffer_.size(), mark_ + kLongestQuotedCell) : buffer_.size();
          while (pos_ < limit && buffer_[pos_] != '"' && buffer_[pos_] != '\n' && buffer_[pos_] != '\r') ++pos_;
          cell->append(buffer_, start, pos_ - start);
        }
        break;
      case State::QuoteInQuoted:
        if (c == '"') {
          cell->push_back('"');
          after_quoted_cr_ = false;
          state = State::Quoted;
        } else {
          --pos_;  // the quote closed the cell; this byte is read as unquoted
          marked_ = false;
          state = State::Unquoted;
        }
        break;
    }
  }
}

CsvWriter::CsvWriter(ByteSink& sink, char separator, std::string_view line_end)
    : sink_(sink), separator_(separator), line_end_(line_end) {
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
  // At the very start a cell that begins like a byte-order mark or a
  // separator line is quoted, or it could be read back as one.
  const bool like_mark = at_start_ && (text.starts_with(kByteOrderMark) || starts_like_separator_line(text));
  at_start_ = false;
  const bool text_mark = !text.empty() && may_need_text_mark(text[0]) && needs_text_mark(text);
  if (!like_mark && !needs_quotes(text, separator_)) {
    if (text_mark) out_.push_back('\'');
    out_.append(text);
    written();
    return;
  }
  out_.push_back('"');
  if (text_mark) out_.push_back('\'');
  for (char c : text) {
    if (c == '"') out_.push_back('"');
    out_.push_back(c);
  }
  out_.push_back('"');
  written();
}

// A number's text has one point at most.
void CsvWriter::number(std::string_view text, char decimal) {
  separate();
  at_start_ = false;
  const std::size_t point = decimal == '.' ? std::string_view::npos : text.find('.');
  const bool quoted = point != std::string_view::npos && decimal == separator_;
  if (quoted) out_.push_back('"');
  const std::size_t start = out_.size();
  out_.append(text);
  if (point != std::string_view::npos) out_[start + point] = decimal;
  if (quoted) out_.push_back('"');
  written();
}

void CsvWriter::fixed(double value, int decimals, char decimal) {
  separate();
  at_start_ = false;
  const bool has_point = decimals > 0 && std::isfinite(value);
  const bool quoted = has_point && decimal == separator_;
  if (quoted) out_.push_back('"');
  append_fixed(out_, value, decimals);
  if (has_point && decimal != '.') out_[out_.size() - static_cast<std::size_t>(decimals) - 1] = decimal;
  if (quoted) out_.push_back('"');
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

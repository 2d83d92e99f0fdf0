// The table's messages, each written as one line.
#include "app/answer_table_report.h"

namespace {

// Builds the table's error lines and hands each to the host's `report_error`. Messages about a
// line share the prefix from `at_line`, and `not_a_number` words its problem and passes it on to
// `bad_cell`. Only the cell goes through `shown_text` here; source, column and problem are joined
// as given, so a caller quoting a header must escape it first.
constexpr std::size_t kLongestShown = 60;

// The length of the UTF-8 character at the start of `text`, or 0 when its
// bytes are not one.
std::size_t utf8_length(std::string_view text) {
  // `text` must not be empty; `shown_text` calls this only while bytes remain.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  // Continuation bytes and leads such as 0xC0 or 0xFF match no range, so length stays 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

void append_escaped(std::string& out, unsigned char c) {
  constexpr char kHex[] = "0123456789abcdef";
  if (c == '\t') {
    out += "\\t";
  } else if (c == '\r') {
    out += "\\r";
  } else if (c == '\n') {
    out += "\\n";
  } else {
    out += "\\x";
    // High half first: byte 0x01 becomes \x01.
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
}

}  // namespace

std::string shown_text(std::string_view cell) {
  std::string shown;
  std::size_t i = 0;
  // The limit counts bytes of the cell, not of the output. A four-byte character starting at byte
  // 59 is still copied whole, ending at 63.
  while (i < cell.size() && i < kLongestShown) {
    const auto c = static_cast<unsigned char>(cell[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += cell[i++];
      continue;
    }
    const std::size_t length = c >= 0x80 ? utf8_length(cell.substr(i)) : 0;
    if (length > 0) {
      shown.append(cell.substr(i, length));
      i += length;
    } else {
      // Only this byte is escaped; the scan resumes at the next one, which may start a valid
      // character.
      append_escaped(shown, c);
      ++i;
    }
  }
  if (i < cell.size()) shown += "...";
  return shown;
}

void AnswerTableReport::about_input(std::string_view problem) {
  host_.report_error("autocorreccion: " + source_ + ": " + std::string(problem));
}

std::string AnswerTableReport::at_line(std::size_t line) const {
  return "autocorreccion: " + source_ + ", línea " + std::to_string(line);
}

void AnswerTableReport::about_line(std::size_t line, std::string_view problem) {
  host_.report_error(at_line(line) + ": " + std::string(problem));
}

void AnswerTableReport::bad_cell(std::size_t line, std::string_view column, std::string_view cell,
                                 std::string_view problem) {
  host_.report_error(at_line(line) + ", columna " + std::string(column) + ": '" + shown_text(cell) + "' " +
                     std::string(problem));
}

void AnswerTableReport::not_a_number(std::size_t line, std::string_view column, std::string_view cell,
                                     std::string_view reason) {
  std::string problem = "no es un número";
  if (!reason.empty()) problem += " (" + std::string(reason) + ")";
  bad_cell(line, column, cell, problem);
}

// Windows-1252 to Unicode by its one table of 32 bytes (0x80 to 0x9F; the
// rest are Latin-1), and back by searching that table.
#include "platform/windows_1252.h"

#include <algorithm>
#include <iterator>

#include "platform/utf8.h"

namespace {

// 0x80 to 0x9F; the undefined ones as the C1 control of their number.
constexpr unsigned kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 when the code page lacks it.
int byte_of(unsigned code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  const unsigned* found = std::find(std::begin(kHighControls), std::end(kHighControls), code);
  return found == std::end(kHighControls) ? -1 : static_cast<int>(0x80 + (found - std::begin(kHighControls)));
}

}  // namespace

unsigned windows_1252_character(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::string_view stand_in_for(unsigned code) {
  if (code == 0x03A9 || code == 0x03C9 || code == 0x2126) return "ohm";  // Ω, ω, the ohm sign
  if (code == 0x03BC) return "u";                                       // μ
  return "?";
}

// ASCII runs are copied as they stand.
void Windows1252Sink::write_all(std::string_view bytes) {
  converted_.clear();
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t run_start = i;
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    converted_.append(bytes, run_start, i - run_start);
    if (i == bytes.size()) break;
    const std::size_t start = i;
    const long code = next_character(bytes, i);
    const int byte = code < 0 ? static_cast<unsigned char>(bytes[start]) : byte_of(static_cast<unsigned>(code));
    if (byte >= 0) {
      converted_.push_back(static_cast<char>(byte));
    } else {
      const std::string_view stand_in = stand_in_for(static_cast<unsigned>(code));
      converted_.append(stand_in);
      if (first_lacking_.empty()) {
        first_lacking_.assign(bytes.substr(start, i - start));
        first_stand_in_ = stand_in;
      }
    }
  }
  out_.write_all(converted_);
}

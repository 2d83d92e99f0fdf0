// UTF-16 with its byte-order mark read as UTF-8, across every piece size;
// anything else unchanged.
#include "platform/text_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lib/string_streams.h"

namespace {

std::string read_all(const std::string& input, std::size_t chunk, std::size_t capacity) {
  StringSource source(input, chunk);
  Utf8Source text(source);
  std::string out;
  char buffer[64];
  for (std::size_t got; (got = text.read_some(std::span(buffer, capacity))) != 0;) out.append(buffer, got);
  return out;
}

// UTF-16 of `units`, little- or big-endian, after its byte-order mark.
std::string utf16(std::initializer_list<unsigned> units, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (unsigned unit : units) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(Utf8Source, Utf16ReadAsUtf8) {
  // "Pérez;1,5\r\n", then U+1F600 as a surrogate pair.
  const std::string expected = "\xEF\xBB\xBF" "P\xC3\xA9rez;1,5\r\n\xF0\x9F\x98\x80";
  for (bool little : {true, false}) {
    const std::string input =
        utf16({'P', 0xE9, 'r', 'e', 'z', ';', '1', ',', '5', '\r', '\n', 0xD83D, 0xDE00}, little);
    for (std::size_t chunk : {1, 2, 3, 5, 4096}) {
      for (std::size_t capacity : {1, 3, 64}) EXPECT_EQ(read_all(input, chunk, capacity), expected) << chunk;
    }
  }
}

TEST(Utf8Source, UnitsThatAreNoCharacter) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A lone low surrogate, a high one followed by a letter, one at the end,
  // and an odd last byte.
  EXPECT_EQ(read_all(utf16({0xDC00, 'a', 0xD800, 'b', 0xD800}, true) + "x", 1, 64),
            "\xEF\xBB\xBF" + replacement + "a" + replacement + "b" + replacement + replacement);
  EXPECT_EQ(read_all("\xFF\xFE", 1, 64), "\xEF\xBB\xBF");
}

TEST(Utf8Source, AnythingElseUnchanged) {
  const std::string marked = std::string("\xEF\xBB\xBF") + "a,b\n";
  const std::string inputs[] = {"", "a", "alumno;V\n", marked, "\xFF", "\xFE\xFE", std::string("\0\0", 2)};
  for (const std::string& input : inputs) {
    for (std::size_t chunk : {1, 4096}) EXPECT_EQ(read_all(input, chunk, 7), input);
  }
}

}  // namespace

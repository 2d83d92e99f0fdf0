// UTF-16 with its byte-order mark, and Windows-1252, read as UTF-8, across
// every piece size; UTF-8 unchanged, a byte past the first 64 KiB that is
// not UTF-8 told with its line.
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

TEST(Utf8Source, Utf8Unchanged) {
  const std::string marked = std::string("\xEF\xBB\xBF") + "a,b\n";
  // Every length of character, the highest there is, and a mark followed
  // by what is not UTF-8, which the mark outweighs.
  const std::string inputs[] = {"",  "a", "alumno;V\n", marked, std::string("\0\0", 2), "P\xC3\xA9rez;21,4 \xC2\xB5\x41",
                                "\xE2\x84\xA6\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", "\xEF\xBB\xBFG\xF3mez"};
  for (const std::string& input : inputs) {
    for (std::size_t chunk : {1, 4096}) {
      StringSource source(input, chunk);
      Utf8Source text(source);
      EXPECT_EQ(text.encoding(), TextEncoding::Utf8) << input;
      EXPECT_EQ(read_all(input, chunk, 7), input);
    }
  }
}

// Bytes that no UTF-8 has: the text is Windows-1252, each byte one
// character, the five the code page leaves undefined as the C1 controls of
// their numbers.
TEST(Utf8Source, Windows1252ReadAsUtf8) {
  const struct {
    std::string input, expected;
  } cases[] = {
      {"N\xFA\xF1\x65z;21,4 \xB5\x41\r\n", "N\xC3\xBA\xC3\xB1\x65z;21,4 \xC2\xB5\x41\r\n"},
      {"\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF", "\xE2\x82\xAC\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC5\xB8\xC2\xA0\xC3\xBF"},
      {"\xFF", "\xC3\xBF"},
      {"\xFE\xFE", "\xC3\xBE\xC3\xBE"},
      // What UTF-8 forbids: an overlong form, a surrogate, past U+10FFFF, a
      // lone continuation byte, a character cut by the end of the text.
      {"a\xC0\x80", "a\xC3\x80\xE2\x82\xAC"},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"\x80", "\xE2\x82\xAC"},
      {"ok\xC3", "ok\xC3\x83"},
  };
  for (const auto& c : cases) {
    for (std::size_t chunk : {1, 2, 3, 5, 4096}) {
      for (std::size_t capacity : {1, 3, 64}) EXPECT_EQ(read_all(c.input, chunk, capacity), c.expected) << chunk;
    }
    StringSource source(c.input);
    Utf8Source text(source);
    EXPECT_EQ(text.encoding(), TextEncoding::Windows1252);
  }
}

// What decides is the first 64 KiB: past them, a byte that is not UTF-8 is
// only told, with its line (LF, CR LF and CR each end one), and passes as
// it stands.
TEST(Utf8Source, TheFirst64KiBDecide) {
  const std::string lines(std::string(1023, 'x') + "\n");
  std::string ascii;
  for (int i = 0; i < 64; ++i) ascii += lines;
  ASSERT_EQ(ascii.size(), Utf8Source::kDecidingLength);
  const struct {
    std::string input;
    TextEncoding encoding;
    std::size_t bad_line;
    unsigned char bad_byte;
  } cases[] = {
      {ascii + "ok\r\nok\r\xC3(\n", TextEncoding::Utf8, 67, 0xC3},
      {ascii + "\xE2\x82", TextEncoding::Utf8, 65, 0xE2},
      {ascii + "\xE9\xC3\xA9", TextEncoding::Utf8, 65, 0xE9},
      {ascii.substr(1) + "\xC3\xA9\xE9", TextEncoding::Utf8, 65, 0xE9},  // é across the edge
      {ascii.substr(2) + "\xE9x", TextEncoding::Windows1252, 0, 0},
      {"\xC3\xA9" + ascii.substr(2) + "\xE9", TextEncoding::Utf8, 65, 0xE9},
  };
  for (const auto& c : cases) {
    for (std::size_t chunk : {1000, 4096, 65536}) {
      StringSource source(c.input, chunk);
      Utf8Source text(source);
      std::string out;
      char buffer[5000];
      for (std::size_t got; (got = text.read_some(buffer)) != 0;) out.append(buffer, got);
      EXPECT_EQ(text.encoding(), c.encoding) << c.bad_line;
      EXPECT_EQ(text.bad_byte_line(), c.bad_line) << c.bad_line << ", chunk " << chunk;
      EXPECT_EQ(text.bad_byte(), c.bad_byte) << c.bad_line;
      if (c.encoding == TextEncoding::Utf8) {
        EXPECT_EQ(out, c.input);
      }
    }
  }
}

// ASCII goes out before the encoding is known, so that a table typed at a
// terminal is read as it is typed.
TEST(Utf8Source, AsciiBeforeTheEncodingIsKnown) {
  StringSource source("alumno;V\n", 3);
  Utf8Source text(source);
  char buffer[64];
  EXPECT_EQ(text.read_some(buffer), 3u);
}

// The answer in the encoding of its input; what Windows-1252 lacks in
// ASCII, the first of it kept to be told.
TEST(SourceEncodedSink, WritesBackAsTheSourceCame) {
  const struct {
    std::string input, written, expected, lacking;
  } cases[] = {
      {"a;b\n", "P\xC3\xA9rez \xCE\xA9", "P\xC3\xA9rez \xCE\xA9", ""},
      {"\xEF\xBB\xBF\x61", "\xC3\xBA", "\xC3\xBA", ""},
      {"G\xF3mez\n", "G\xC3\xB3mez;21,4 \xC2\xB5\x41;n\xC3\xBAmero", "G\xF3mez;21,4 \xB5\x41;n\xFAmero", ""},
      {"\xE9", "R = 4,7 k\xCE\xA9 (\xE2\x82\xAC)", "R = 4,7 kohm (\x80)", "\xCE\xA9"},
      {"\xE9", "\xCE\xBC\x41 \xE2\x86\x92 \xE2\x84\xA6 \xCF\x89", "uA ? ohm ohm", "\xCE\xBC"},
      {"\xE9", "\xFF", "\xFF", ""},
  };
  for (const auto& c : cases) {
    StringSource source(c.input);
    Utf8Source text(source);
    StringSink out;
    SourceEncodedSink sink(out, text);
    sink.write_all(c.written);
    EXPECT_EQ(out.text, c.expected) << c.written;
    EXPECT_EQ(sink.first_lacking(), c.lacking);
  }
}

// Every byte of Windows-1252 read and written back is the byte it was: a
// sheet reopens as it was exported.
TEST(SourceEncodedSink, EveryByteComesBack) {
  std::string input = "\xE9";
  for (int byte = 0; byte < 256; ++byte) input.push_back(static_cast<char>(byte));
  const std::string utf8 = read_all(input, 4096, 64);
  StringSource source(input);
  Utf8Source text(source);
  StringSink out;
  SourceEncodedSink sink(out, text);
  sink.write_all(utf8);
  EXPECT_EQ(out.text, input);
  EXPECT_EQ(sink.first_lacking(), "");
}

}  // namespace

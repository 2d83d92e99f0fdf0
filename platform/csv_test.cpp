// CSV as spreadsheets write it: quotes, line ends, byte-order mark, empty
// lines, the header's separator; read across every buffer edge.
#include "platform/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fd_streams.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Read {
  Records records;
  std::vector<std::size_t> lines;
  CsvReader::Result last;
  char separator;
  bool crlf;
  bool bom;
};

Read read_all(const std::string& input, std::size_t chunk) {
  StringSource source(input, chunk);
  CsvReader reader(source);
  CsvRecord record;
  Read read{};
  for (;;) {
    read.last = reader.next(record);
    if (read.last != CsvReader::Result::Record) break;
    read.records.emplace_back(record.cells.begin(), record.cells.begin() + static_cast<std::ptrdiff_t>(record.size));
    read.lines.push_back(record.line);
  }
  if (read.last == CsvReader::Result::UnclosedQuote) read.lines.push_back(record.line);
  read.separator = reader.separator();
  read.crlf = reader.crlf();
  read.bom = reader.had_byte_order_mark();
  return read;
}

struct Case {
  const char* what;
  std::string input;
  Records records;
  std::vector<std::size_t> lines;  // of each record; then of an unclosed quote
  char separator;
};

const Case kCases[] = {
    {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}, ','},
    {"CR LF", "a;b\r\n1;2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}, ';'},
    {"tabs, no final newline", "a\tb\n1\t2", {{"a", "b"}, {"1", "2"}}, {1, 2}, '\t'},
    {"quotes", "\"x,y\",\"he said \"\"hi\"\"\"\n", {{"x,y", "he said \"hi\""}}, {1}, ','},
    {"quoted line ends", "\"one\ntwo\",\"3\r\n4\"\nc,d\n", {{"one\ntwo", "3\r\n4"}, {"c", "d"}}, {1, 4}, ','},
    {"byte-order mark", "\xEF\xBB\xBF" "a;b\n", {{"a", "b"}}, {1}, ';'},
    {"empty lines", "\n\r\na,b\n\n1,2\n\n\n", {{"a", "b"}, {"1", "2"}}, {3, 5}, ','},
    {"lines of separators", ";;\na;b\n;\n1;2\n", {{"a", "b"}, {"1", "2"}}, {2, 4}, ';'},
    {"separator most frequent", "Perez, Ana;V;R1\nx;1;2\n", {{"Perez, Ana", "V", "R1"}, {"x", "1", "2"}}, {1, 2}, ';'},
    {"quoted separators do not count", "\"a;b;c\",d\n", {{"a;b;c", "d"}}, {1}, ','},
    {"one column", "alumno\nana\n", {{"alumno"}, {"ana"}}, {1, 2}, ','},
    {"empty cells", "a,,b,\n,x\n", {{"a", "", "b", ""}, {"", "x"}}, {1, 2}, ','},
    {"quoted empty cell", "\"\",x\n", {{"", "x"}}, {1}, ','},
    {"lone CR is data", "a\rb,c\n", {{"a\rb", "c"}}, {1}, ','},
    {"CR at the end", "a,b\r", {{"a", "b"}}, {1}, ','},
    {"text after a closing quote", "\"a\"b,\"c\" \n", {{"ab", "c "}}, {1}, ','},
    {"quote inside a cell", "a\"b,c\"\n", {{"a\"b", "c\""}}, {1}, ','},
    {"spaces kept", " a , b \n", {{" a ", " b "}}, {1}, ','},
    {"unclosed quote", "a,b\n1,2\n\"open,3\n4,5\n", {{"a", "b"}, {"1", "2"}}, {1, 2, 3}, ','},
    {"empty input", "", {}, {}, ','},
    {"mark alone", "\xEF\xBB\xBF", {}, {}, ','},
    {"mark not at the start", "a,\xEF\xBB\xBF\n", {{"a", "\xEF\xBB\xBF"}}, {1}, ','},
};

TEST(CsvReader, Cases) {
  for (const Case& c : kCases) {
    for (std::size_t chunk : {1, 2, 3, 4096}) {
      const Read read = read_all(c.input, chunk);
      EXPECT_EQ(read.records, c.records) << c.what << ", chunk " << chunk;
      EXPECT_EQ(read.lines, c.lines) << c.what << ", chunk " << chunk;
      EXPECT_EQ(read.separator, c.separator) << c.what;
      const bool unclosed = c.lines.size() > c.records.size();
      EXPECT_EQ(read.last, unclosed ? CsvReader::Result::UnclosedQuote : CsvReader::Result::End) << c.what;
    }
  }
}

TEST(CsvReader, LineEndAndMarkOfTheHeader) {
  EXPECT_TRUE(read_all("a;b\r\n1;2\n", 1).crlf);
  EXPECT_FALSE(read_all("\r\na;b\n1;2\r\n", 1).crlf);
  EXPECT_TRUE(read_all("\xEF\xBB\xBF" "a\n", 1).bom);
  EXPECT_FALSE(read_all("a\n", 1).bom);
}

TEST(CsvReader, AnyLineLength) {
  const std::string big(3 << 20, 'x');
  const Read read = read_all("h1;h2\n" + big + ";\"" + big + "\"\n1;2\n", 4096);
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[1][0], big);
  EXPECT_EQ(read.records[1][1], big);
  EXPECT_EQ(read.records[2], (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(read_all(big + "\n", 4096).records[0][0], big);  // a header line longer than the buffer
}

std::string write(const Records& records, char separator, bool crlf) {
  StringSink sink;
  CsvWriter writer(sink, separator, crlf);
  for (const auto& record : records) {
    for (const std::string& cell : record) writer.cell(cell);
    writer.end_record();
  }
  writer.flush();
  return sink.text;
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(write({{"a", "b c", "x;y"}, {"say \"hi\"", "", "1,5"}}, ',', false),
            "a,b c,x;y\n\"say \"\"hi\"\"\",,\"1,5\"\n");
  EXPECT_EQ(write({{"x;y", "1,5", "two\nlines", "cr\r"}}, ';', true), "\"x;y\";1,5;\"two\nlines\";\"cr\r\"\r\n");
  EXPECT_EQ(write({{"a\tb", "c"}}, '\t', false), "\"a\tb\"\tc\n");
}

TEST(CsvWriter, NumbersWithTheirDecimalMark) {
  StringSink sink;
  CsvWriter writer(sink, ';', false);
  writer.raw("\xEF\xBB\xBF");
  writer.number("-0.001000", ',');
  writer.number("Inf", ',');
  writer.number("12.5", '.');
  writer.end_record();
  writer.flush();
  EXPECT_EQ(sink.text, "\xEF\xBB\xBF-0,001000;Inf;12.5\n");
}

TEST(CsvWriter, WhatIsWrittenReadsBack) {
  const Records records = {{"\xEF\xBB\xBF" "alumno", "nota"}, {"\"quoted\"", "a,b;c\td"}, {"", "two\r\nlines"}, {" ", "x"}};
  for (char separator : {',', ';', '\t'}) {
    for (bool crlf : {false, true}) {
      const Read read = read_all(write(records, separator, crlf), 7);
      EXPECT_EQ(read.records, records) << separator << crlf;
      EXPECT_EQ(read.separator, separator);
      EXPECT_EQ(read.crlf, crlf);
    }
  }
}

}  // namespace

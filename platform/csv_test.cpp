// CSV as spreadsheets write it: quotes, line ends, byte-order mark, empty
// and blank lines, the header's separator or a "sep=" line, quotes left
// open; read across every buffer edge.
#include "platform/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lib/string_streams.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// What one pass over an input gave. records and lines run in parallel, one entry per record, while
// unclosed gets an entry just for a record whose quote was left open, so its indexes do not match
// theirs.
struct Read {
  Records records;
  std::vector<std::size_t> lines;
  std::vector<std::size_t> unclosed;  // the lines of the quotes left open
  char separator;
  std::string line_end;
  bool bom;
  bool separator_line;
};

// Drains a CsvReader over the input. The reader's own findings are taken after the loop, because
// next() settles the separator and line end on its first calls; an empty input leaves them at ','
// and "\n".
Read read_all(const std::string& input, std::size_t chunk) {
  StringSource source(input, chunk);
  CsvReader reader(source);
  CsvRecord record;
  Read read{};
  while (reader.next(record) == CsvReader::Result::Record) {
    // CsvReader reuses the cells vector and does not shrink it, so the copy must stop at
    // record.size: after a record of three cells, a record of one still has two old strings behind
    // it.
    read.records.emplace_back(record.cells.begin(), record.cells.begin() + static_cast<std::ptrdiff_t>(record.size));
    read.lines.push_back(record.line);
    if (record.unclosed_quote) read.unclosed.push_back(record.quote_line);
  }
  read.separator = reader.separator();
  read.line_end = reader.line_end();
  read.bom = reader.had_byte_order_mark();
  read.separator_line = reader.had_separator_line();
  return read;
}

// One input and what reading it must give. The separator is the one the reader has to find for
// itself, and unclosed comes last with a default so that rows without an open quote can leave it
// out.
struct Case {
  const char* what;
  std::string input;
  Records records;
  std::vector<std::size_t> lines;  // of each record
  char separator;
  std::vector<std::size_t> unclosed = {};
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
    {"lines of blanks", "a;b\n   \n \t; \n1;2\n", {{"a", "b"}, {"1", "2"}}, {1, 4}, ';'},
    {"CR alone ends a line", "a;b\r1;2\r\r3;4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 4}, ';'},
    {"CR alone in quotes", "\"x\ry\",b\r1,2\r", {{"x\ry", "b"}, {"1", "2"}}, {1, 3}, ','},
    {"CR at the end", "a,b\r", {{"a", "b"}}, {1}, ','},
    {"sep line", "sep=;\r\na,b;c\r\n1;2\r\n", {{"a,b", "c"}, {"1", "2"}}, {2, 3}, ';'},
    {"sep line names any separator", "SEP=|\na|b\n", {{"a", "b"}}, {2}, '|'},
    {"sep line after a mark", "\xEF\xBB\xBFsep=,\na;b,c\n", {{"a;b", "c"}}, {2}, ','},
    {"not a sep line", "sep=;;\n1;2\n", {{"sep=", "", ""}, {"1", "2"}}, {1, 2}, ';'},
    {"text after a closing quote", "\"a\"b,\"c\" \n", {{"ab", "c "}}, {1}, ','},
    {"quote inside a cell", "a\"b,c\"\n", {{"a\"b", "c\""}}, {1}, ','},
    {"spaces kept", " a , b \n", {{" a ", " b "}}, {1}, ','},
    {"unclosed quote", "a,b\n1,2\n\"open,3\n4,5\n", {{"a", "b"}, {"1", "2"}, {"open,3"}, {"4", "5"}}, {1, 2, 3, 4}, ',',
     {3}},
    {"unclosed quote on the last line", "a,b\n1,\"2", {{"a", "b"}, {"1", "2"}}, {1, 2}, ',', {2}},
    {"unclosed quote after a quoted line end", "a,\"b\nc\",\"d\ne\r\nf,g\n", {{"a", "b\nc", "d"}, {"e"}, {"f", "g"}},
     {1, 3, 4}, ',', {2}},
    {"unclosed quote alone on its line", "a\n\"\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}, ',', {2}},
    {"empty input", "", {}, {}, ','},
    {"mark alone", "\xEF\xBB\xBF", {}, {}, ','},
    {"mark not at the start", "a,\xEF\xBB\xBF\n", {{"a", "\xEF\xBB\xBF"}}, {1}, ','},
};

TEST(CsvReader, Cases) {
  for (const Case& c : kCases) {
    // The small pieces split a three-byte mark, a CR LF and a doubled quote between two fills;
    // 4096 is longer than each input in the table.
    for (std::size_t chunk : {1, 2, 3, 4096}) {
      const Read read = read_all(c.input, chunk);
      EXPECT_EQ(read.records, c.records) << c.what << ", chunk " << chunk;
      EXPECT_EQ(read.lines, c.lines) << c.what << ", chunk " << chunk;
      EXPECT_EQ(read.separator, c.separator) << c.what;
      EXPECT_EQ(read.unclosed, c.unclosed) << c.what << ", chunk " << chunk;
    }
  }
}

TEST(CsvReader, LineEndMarkAndSepLineOfTheHeader) {
  EXPECT_EQ(read_all("a;b\r\n1;2\n", 1).line_end, "\r\n");
  // The blank first line ends in CR LF, but next() keeps the line end of the first record it
  // returns, which is LF.
  EXPECT_EQ(read_all("\r\na;b\n1;2\r\n", 1).line_end, "\n");
  EXPECT_EQ(read_all("a;b\r1;2\r", 1).line_end, "\r");
  // The LF of the "sep=" line is not the header's line end either.
  EXPECT_EQ(read_all("sep=;\na;b\r\n", 1).line_end, "\r\n");
  EXPECT_EQ(read_all("a", 1).line_end, "\n");
  EXPECT_TRUE(read_all("\xEF\xBB\xBF" "a\n", 1).bom);
  EXPECT_FALSE(read_all("a\n", 1).bom);
  EXPECT_TRUE(read_all("sep=\t\na\n", 1).separator_line);
  EXPECT_FALSE(read_all("a\n", 1).separator_line);
}

// A quote no spreadsheet would leave open that long closes at the end of
// its line, and the lines after it are read; memory stays within a bound.
TEST(CsvReader, QuoteOpenPastAnyCellsLength) {
  const std::string filler(100, 'x');
  std::string input = "h,\"open\n";
  // The lines add up to 422,890 bytes, past the 262,144 the reader allows after the first line end
  // in a quoted cell, so it gives up before it meets the quote on the last line.
  for (int i = 0; i < 4000; ++i) input += filler + "," + std::to_string(i) + "\n";
  input += "\"closed too late\n";
  const Read read = read_all(input, 4096);
  ASSERT_EQ(read.unclosed.size(), 2u);
  EXPECT_EQ(read.unclosed[0], 1u);
  EXPECT_EQ(read.records[0], (std::vector<std::string>{"h", "open"}));
  EXPECT_EQ(read.records[1], (std::vector<std::string>{filler, "0"}));
  EXPECT_EQ(read.lines[1], 2u);
  EXPECT_EQ(read.records[4000], (std::vector<std::string>{filler, "3999"}));
  // A long quoted cell that does close is one cell.
  const std::string cell(100000, 'y');
  // The limit counts from the first line end inside the quotes, and only 100,001 bytes lie between
  // it and the closing quote.
  const Read closed = read_all("a,\"" + cell + "\n" + cell + "\"\nb,c\n", 4096);
  EXPECT_TRUE(closed.unclosed.empty());
  ASSERT_EQ(closed.records.size(), 2u);
  EXPECT_EQ(closed.records[0][1], cell + "\n" + cell);
}

TEST(CsvReader, AnyLineLength) {
  const std::string big(3 << 20, 'x');
  // Each big cell is 3 MiB, 48 times the reader's piece of 64 KiB. The quoted one holds no line
  // end, so no mark is set and the limit on quoted cells does not apply.
  const Read read = read_all("h1;h2\n" + big + ";\"" + big + "\"\n1;2\n", 4096);
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[1][0], big);
  EXPECT_EQ(read.records[1][1], big);
  EXPECT_EQ(read.records[2], (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(read_all(big + "\n", 4096).records[0][0], big);  // a header line longer than the buffer
}

// The writer holds its output back until 64 KiB are pending, so without the flush a short text
// would not reach the sink.
std::string write(const Records& records, char separator, std::string_view line_end) {
  StringSink sink;
  CsvWriter writer(sink, separator, line_end);
  for (const auto& record : records) {
    for (const std::string& cell : record) writer.cell(cell);
    writer.end_record();
  }
  writer.flush();
  return sink.text;
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(write({{"a", "b c", "x;y"}, {"say \"hi\"", "", "1,5"}}, ',', "\n"),
            "a,b c,x;y\n\"say \"\"hi\"\"\",,\"1,5\"\n");
  EXPECT_EQ(write({{"x;y", "1,5", "two\nlines", "cr\r"}}, ';', "\r\n"), "\"x;y\";1,5;\"two\nlines\";\"cr\r\"\r\n");
  EXPECT_EQ(write({{"a\tb", "c"}}, '\t', "\r"), "\"a\tb\"\tc\r");
}

TEST(CsvWriter, NumbersWithTheirDecimalMark) {
  StringSink sink;
  CsvWriter writer(sink, ';', "\n");
  writer.raw("\xEF\xBB\xBF");
  writer.number("-0.001000", ',');
  // A text without a point is left as it is, whatever the decimal mark.
  writer.number("Inf", ',');
  writer.number("12.5", '.');
  writer.end_record();
  writer.flush();
  EXPECT_EQ(sink.text, "\xEF\xBB\xBF-0,001000;Inf;12.5\n");
  // A decimal comma in a comma file is quoted, as spreadsheets quote it.
  StringSink commas;
  CsvWriter comma_writer(commas, ',', "\n");
  comma_writer.number("0.500000", ',');
  // No point means no comma to protect, so this stays unquoted although the decimal mark is the
  // separator.
  comma_writer.number("-Inf", ',');
  comma_writer.end_record();
  comma_writer.flush();
  EXPECT_EQ(commas.text, "\"0,500000\",-Inf\n");
}

TEST(CsvWriter, AFirstCellLikeASeparatorLineReadsBack) {
  const Records records = {{"sep=;"}, {"a", "b"}};
  // Nothing in "sep=;" needs quotes in a comma file. The writer quotes it for its place at the
  // very start, and the leading quote keeps read_separator_line from matching.
  EXPECT_EQ(read_all(write(records, ',', "\n"), 3).records, records);
  // "sep=" and an empty cell, written with ';', would make the line "sep=;".
  const Records split = {{"SEP=", ""}, {"a", "b"}};
  EXPECT_EQ(read_all(write(split, ';', "\r\n"), 3).records, split);
}

TEST(CsvWriter, WhatIsWrittenReadsBack) {
  // The first cell begins with the bytes of a mark and must come back as text. "a,b;c\td" holds
  // all three separators, so it is quoted in each file, and the "x" beside the blank cell keeps
  // that record from being skipped.
  const Records records = {{"\xEF\xBB\xBF" "alumno", "nota"}, {"\"quoted\"", "a,b;c\td"}, {"", "two\r\nlines"}, {" ", "x"}};
  for (char separator : {',', ';', '\t'}) {
    for (std::string_view line_end : {"\n", "\r\n", "\r"}) {
      const Read read = read_all(write(records, separator, line_end), 7);
      EXPECT_EQ(read.records, records) << separator << line_end.size();
      EXPECT_EQ(read.separator, separator);
      // The CR LF inside the last cell of the third record does not count here, as quoted line
      // ends leave the record's line end alone.
      EXPECT_EQ(read.line_end, line_end);
    }
  }
}

// A text that a spreadsheet would take for a formula gets an apostrophe, so
// that it shows as the text it is; a number, negative or not, stays a
// number; and each reads back as it was.
TEST(CsvWriter, TextThatLooksLikeAFormula) {
  // Own apostrophes are looked through: "''+A" gets a third because "+A" is no number, while
  // "''+1" stays as it is.
  const struct {
    std::string cell, written;
  } cases[] = {
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
      {"+A1", "'+A1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      {"-", "'-"},
      {"-4k7", "'-4k7"},
      {"'=1", "''=1"},
      {"''+A", "'''+A"},
      {"''+1", "''+1"},
      {"-5", "-5"},
      {"-4,7", "\"-4,7\""},
      {"-1.500,25", "\"-1.500,25\""},
      {"+1e-6", "+1e-6"},
      {" -5 ", " -5 "},
      {"'abc", "'abc"},
      {"'-5", "'-5"},
      {"a=1", "a=1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(write({{c.cell}}, ',', "\n"), c.written + "\n") << c.cell;
    for (char separator : {',', ';', '\t'}) {
      // The neighbours keep an empty cell's record from being skipped as blank. They also put two
      // separators on the line: with one, the comma of an unquoted "-4,7" would tie with a ';' or
      // a tab, and a tie goes to the comma.
      const Records records = {{"x", c.cell, "y"}};
      EXPECT_EQ(read_all(write(records, separator, "\n"), 3).records, records) << c.cell;
    }
  }
}

}  // namespace

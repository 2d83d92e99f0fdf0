// The console model and the readers on it: held text, clears, lines, writes.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/number_reading.h"
#include "tests/lib/string_streams.h"

namespace {

class CountingSink : public ByteSink {
 public:
  void write_all(std::string_view bytes) override {
    text.append(bytes);
    ++writes;
  }
  std::string text;
  int writes = 0;
};

struct Session {
  explicit Session(std::string_view input, std::size_t chunk = 3) : source(input, chunk), console(source, sink, ClearStyle::FormFeed) {}
  StringSource source;
  CountingSink sink;
  Console console;
};

TEST(Console, TextAfterTheLastNewlineIsHeldAcrossAClear) {
  Session s("");
  s.console.print("\nshown\nheld");
  s.console.clrscr();
  s.console.print(" more");
  s.console.flush();
  EXPECT_EQ(s.sink.text, "\nshown\n\f");
  s.console.print("\n");
  s.console.finish();
  EXPECT_EQ(s.sink.text, "\nshown\n\fheld more\n");
}

TEST(Console, HeldTextIsShownBeforeANewLineIsTaken) {
  Session s("5\n");
  s.console.print("prompt=");
  float value = 0;
  ASSERT_TRUE(read_float(s.console, value));
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(s.sink.text, "prompt=");
}

TEST(Console, NumbersLaterOnALineDoNotShowHeldText) {
  Session s("1 2\n");
  float a = 0, b = 0;
  s.console.print("a=");
  ASSERT_TRUE(read_float(s.console, a));
  s.console.print("b=");
  ASSERT_TRUE(read_float(s.console, b));
  s.console.flush();
  EXPECT_EQ(s.sink.text, "a=");
  s.console.finish();
  EXPECT_EQ(s.sink.text, "a=b=");
  EXPECT_EQ(b, 2.0f);
}

TEST(Console, BlanksEmptyLinesAndCarriageReturnsAreSkipped) {
  Session s("\r\n\n \t\v\f 7\r\n8");
  int a = 0, b = 0;
  ASSERT_TRUE(read_int(s.console, a));
  ASSERT_TRUE(read_int(s.console, b));
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);  // a last line without a newline is still read
  EXPECT_THROW(read_int(s.console, a), EndOfInput);
}

TEST(Console, AFailedReadKeepsTheTargetAndDropsTheRestOfTheLine) {
  Session s("abc 5\n-x 6\n7\n");
  float value = 3.0f;
  EXPECT_FALSE(read_float(s.console, value));
  EXPECT_EQ(value, 3.0f);
  int answer = 4;
  EXPECT_FALSE(read_int(s.console, answer));
  EXPECT_EQ(answer, 4);
  ASSERT_TRUE(read_float(s.console, value));
  EXPECT_EQ(value, 7.0f);
}

TEST(Console, WhatAReadLeavesStaysForTheNextRead) {
  Session s("4k7 12.5\n");
  float value = 0;
  int answer = 0;
  ASSERT_TRUE(read_float(s.console, value));
  EXPECT_EQ(value, 4.0f);
  EXPECT_FALSE(read_float(s.console, value));  // "k7 12.5" is dropped
  EXPECT_THROW(read_int(s.console, answer), EndOfInput);
}

TEST(Console, EndOfInputShowsHeldTextFirst) {
  Session s("");
  s.console.print("\nlast prompt>>");
  int answer = 0;
  EXPECT_THROW(read_int(s.console, answer), EndOfInput);
  s.console.flush();
  EXPECT_EQ(s.sink.text, "\nlast prompt>>");
}

TEST(Console, LongLinesCrossReadChunks) {
  const std::string input = std::string(200000, '1') + " 2\n";
  Session s(input, 4096);
  float value = 0;
  ASSERT_TRUE(read_float(s.console, value));
  EXPECT_EQ(value, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(read_float(s.console, value));
  EXPECT_EQ(value, 2.0f);
}

TEST(Console, WritesOnlyBeforeWaitingForInputAndAtTheEnd) {
  std::string input;
  for (int i = 0; i < 1000; ++i) input += "1\n";
  Session s(input, 1 << 20);
  try {
    for (;;) {
      s.console.print("\nprompt>>");
      int answer = 0;
      read_int(s.console, answer);
    }
  } catch (const EndOfInput&) {
  }
  s.console.finish();
  EXPECT_LE(s.sink.writes, 3);
  EXPECT_EQ(s.sink.text.size(), 1001 * std::string("\nprompt>>").size());
}

// A batch run that never waits keeps its output buffer at 64 KiB: writes
// come in pieces no larger than that, and a single text larger than the
// buffer is written whole, in order.
TEST(Console, LongOutputIsWrittenInBoundedPieces) {
  class LargestWriteSink : public ByteSink {
   public:
    void write_all(std::string_view bytes) override {
      text.append(bytes);
      if (bytes.size() > largest) largest = bytes.size();
    }
    std::string text;
    std::size_t largest = 0;
  };
  StringSource source("");
  LargestWriteSink sink;
  Console console(source, sink, ClearStyle::FormFeed);
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    console.print("\nline =12.345678 held");
    console.clrscr();
    expected += i == 0 ? "\n\f" : "line =12.345678 held\n\f";
  }
  EXPECT_LE(sink.largest, std::size_t{1} << 16);
  const std::string huge(200000, 'x');
  console.print(huge + "\n");
  console.finish();
  expected += "line =12.345678 held" + huge + "\n";
  EXPECT_TRUE(sink.text == expected);  // not EXPECT_EQ: a megabyte in a failure message
}

// Values may carry an SI prefix when the console says so; answers never do.
TEST(Console, PrefixedValuesAndPlainAnswers) {
  Session s("4k7 2meg2\n1k\n");
  s.console.set_value_syntax(ValueSyntax::Prefixed);
  float value = 0;
  ASSERT_TRUE(read_value(s.console, value));
  EXPECT_EQ(value, 4700.0f);
  ASSERT_TRUE(read_value(s.console, value));
  EXPECT_EQ(value, 2e6f);
  ASSERT_TRUE(read_value(s.console, value));  // the "2" left over
  EXPECT_EQ(value, 2.0f);
  int answer = 0;
  ASSERT_TRUE(read_int(s.console, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_FALSE(read_value(s.console, value));  // the "k" the answer left
  EXPECT_EQ(value, 2.0f);

  Session plain("4k7\n");
  ASSERT_TRUE(read_value(plain.console, value));
  EXPECT_EQ(value, 4.0f);
}

// An editor that hands out its lines and keeps the prompts it was given.
class ScriptedEditor : public LineEditor {
 public:
  explicit ScriptedEditor(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool read_line(const std::string& prompt, std::string& line) override {
    prompts.push_back(prompt);
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }
  std::vector<std::string> prompts;

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// With an editor, the held text is its prompt: the console writes what
// comes before it (clears included), never the held text itself.
TEST(Console, AnEditorDrawsTheHeldTextAsItsPrompt) {
  StringSource unused("");
  CountingSink sink;
  ScriptedEditor editor({"\n", "  5 6\n"});
  Console console(unused, sink, ClearStyle::Ansi, &editor);
  console.print("\nshown\nfirst=");
  console.clrscr();
  float a = 0, b = 0;
  ASSERT_TRUE(read_float(console, a));
  EXPECT_EQ(sink.text, "\nshown\n\x1b[H\x1b[2J");
  console.print("second=");
  ASSERT_TRUE(read_float(console, b));  // on the same line: no editor call
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(b, 6.0f);
  console.print("\nthird=");
  EXPECT_THROW(read_float(console, a), EndOfInput);
  console.finish();
  EXPECT_EQ(editor.prompts, (std::vector<std::string>{"first=", "", "third="}));
  EXPECT_EQ(sink.text, "\nshown\n\x1b[H\x1b[2Jsecond=\n");  // "third=" was the editor's to draw
}

// An observer that keeps what it is told and answers as it is set to.
class RecordingObserver : public EntryObserver {
 public:
  explicit RecordingObserver(bool asks_again) : asks_again_(asks_again) {}
  bool ask_again(const EntryNotTaken& entry) override {
    told.push_back(std::string(entry.line) + "|" + std::string(entry.entry) + "|" + entry.prefixed);
    return asks_again_;
  }
  std::vector<std::string> told;

 private:
  bool asks_again_;
};

// Prompts, each printed and then read as a value or an answer, as the
// dialogue does; returns what was read, "-" for a failed read.
std::vector<std::string> ask(Console& console, const std::vector<std::string>& prompts, bool answers = false) {
  std::vector<std::string> got;
  for (const std::string& prompt : prompts) {
    console.print(prompt);
    float value = -1;
    int answer = -1;
    const bool read = answers ? read_int(console, answer) : read_value(console, value);
    got.push_back(!read ? "-" : answers ? std::to_string(answer) : std::to_string(value));
  }
  return got;
}

struct Observed {
  Observed(std::string_view input, bool asks_again) : source(input, 2), console(source, sink, ClearStyle::FormFeed), observer(asks_again) {
    console.set_entry_observer(&observer);
  }
  std::string finished() {
    console.finish();
    return sink.text;
  }
  StringSource source;
  StringSink sink;
  Console console;
  RecordingObserver observer;
};

// Asked again: the notice, the same prompt, and nothing of that line taken.
TEST(EntryObserver, AskedAgainTheNoticeAndTheSamePrompt) {
  Observed o("10m 7\n5\n", true);
  EXPECT_EQ(ask(o.console, {"V="}), (std::vector<std::string>{std::to_string(5.0f)}));
  EXPECT_EQ(o.observer.told, (std::vector<std::string>{"10m 7|10m|0.01"}));
  EXPECT_EQ(o.finished(), "V='10m' no es un número; con -p se lee 0.01\nV=");
}

// Several numbers on a line still answer several prompts; a fault later on
// the line asks its own prompt again, after the prompts already answered.
TEST(EntryObserver, NumbersOnOneLineAndAFaultAmongThem) {
  Observed whole("1 2 3\n", true);
  EXPECT_EQ(ask(whole.console, {"a=", "b=", "c="}).back(), std::to_string(3.0f));
  EXPECT_TRUE(whole.observer.told.empty());

  Observed o("1 2 4k7 9\n3\n", true);
  const std::vector<std::string> got = ask(o.console, {"a=", "b=", "c="});
  EXPECT_EQ(got, (std::vector<std::string>{std::to_string(1.0f), std::to_string(2.0f), std::to_string(3.0f)}));
  EXPECT_EQ(o.finished(), "a=b=\n'4k7' no es un número; con -p se lee 4700\nc=");
}

// An empty line before the entry keeps the prompt that was asked; answers
// are asked again too.
TEST(EntryObserver, AfterAnEmptyLineAndAtAnswerPrompts) {
  Observed o("\n\nx\n1.5\n2\n", true);
  EXPECT_EQ(ask(o.console, {" >>"}, true), (std::vector<std::string>{"2"}));
  EXPECT_EQ(o.finished(), " >>'x' no es un número\n >>'1.5' no es un número entero\n >>");
}

// A front end that goes on faithfully is told once per line, and the
// dialogue reads exactly as without it: 4 for R2, the "k7" left fails R3.
TEST(EntryObserver, GoingOnReadsAsWithoutAnObserver) {
  Observed o("4k7\r\n10 20\n", false);
  Session plain("4k7\r\n10 20\n", 2);
  const std::vector<std::string> prompts{"\nR2=", "R3=", "R4=", "R5="};
  EXPECT_EQ(ask(o.console, prompts), ask(plain.console, prompts));
  plain.console.finish();
  EXPECT_EQ(o.finished(), plain.sink.text);
  EXPECT_EQ(o.observer.told, (std::vector<std::string>{"4k7|4k7|4700"}));
}

TEST(EntryObserver, WholeEntriesUnderPrefixesAreNotReported) {
  Observed o("4k7\xce\xa9 10 k 25\xc2\xb0" "C\n", true);
  o.console.set_value_syntax(ValueSyntax::Prefixed);
  EXPECT_EQ(ask(o.console, {"a=", "b=", "c="}),
            (std::vector<std::string>{std::to_string(4700.0f), std::to_string(10000.0f), std::to_string(25.0f)}));
  EXPECT_TRUE(o.observer.told.empty());
}

// With an editor: the prompt asked again is the editor's to draw again, and
// the notice stands on the line the student's Enter has moved to.
TEST(EntryObserver, AskedAgainAtAnEditor) {
  StringSource unused("");
  StringSink sink;
  ScriptedEditor editor({"10m\n", "5\n"});
  Console console(unused, sink, ClearStyle::Ansi, &editor);
  AskAgain ask_again;
  console.set_entry_observer(&ask_again);
  EXPECT_EQ(ask(console, {"\nV (volts)="}), (std::vector<std::string>{std::to_string(5.0f)}));
  console.finish();
  EXPECT_EQ(editor.prompts, (std::vector<std::string>{"V (volts)=", "V (volts)="}));
  EXPECT_EQ(sink.text, "\n'10m' no es un número; con -p se lee 0.01\n");
}

TEST(Console, AnsiClearForTerminals) {
  StringSource source("");
  StringSink sink;
  Console console(source, sink, ClearStyle::Ansi);
  console.print("a");
  console.clrscr();
  console.finish();
  EXPECT_EQ(sink.text, "\x1b[H\x1b[2J" "a");
}

}  // namespace

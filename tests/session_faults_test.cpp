// Whole sessions run in-process on damaged input: cut short, junk bytes,
// other line ends, huge entries. Every one must end cleanly, exit status 0,
// with what was held shown and one newline when input ran out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/dialogue_listeners.h"
#include "app/menu.h"
#include "core/runtime/dialogue.h"
#include "tests/lib/string_host.h"
#include "tests/lib/test_files.h"

namespace {

std::string run(const std::string& input, const std::vector<std::string>& arguments = {}) {
  StringHost host(input, 512);
  EXPECT_EQ(run_with_arguments(host, arguments), 0);
  EXPECT_EQ(host.errors(), "");
  return host.output_text();
}

std::vector<Transcript> transcripts() { return listed_transcripts(); }

std::vector<std::string> lines_of(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < input.size()) {
    const std::size_t end = input.find('\n', start);
    const std::size_t next = end == std::string::npos ? input.size() : end + 1;
    lines.push_back(input.substr(start, next - start));
    start = next;
  }
  return lines;
}

TEST(SessionFaults, TranscriptsRunTheSameInProcess) {
  for (const Transcript& t : transcripts()) EXPECT_EQ(run(t.input, t.arguments), t.output) << t.name;
}

// Whether every letter of a text is the "e" of an exponent (a digit or a
// separator before it, digits after it), which the option leaves alone.
bool letters_only_in_exponents(const std::string& text) {
  const auto digit = [&text](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return false;
    if (!std::isalpha(c)) continue;
    if (c != 'e' && c != 'E') return false;
    if (i == 0 || !(digit(i - 1) || text[i - 1] == '.' || text[i - 1] == ',')) return false;
    const std::size_t j = i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-') ? i + 2 : i + 1;
    if (!digit(j)) return false;
  }
  return true;
}

// SI prefixes change only what letters after a number mean: a session
// typed without such letters reads the same with the option.
TEST(SessionFaults, SessionsWithoutLettersReadTheSameWithPrefixes) {
  int compared = 0;
  for (const Transcript& t : transcripts()) {
    if (!t.arguments.empty() || !letters_only_in_exponents(t.input)) continue;
    EXPECT_EQ(run(t.input, {"--prefijos"}), t.output) << t.name;
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

// Input that ends after any line shows exactly what the whole session had
// shown by then, then one newline.
TEST(SessionFaults, InputCutAfterAnyLine) {
  for (const Transcript& t : transcripts()) {
    const std::vector<std::string> lines = lines_of(t.input);
    std::string prefix;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      prefix += lines[k];
      const std::string out = run(prefix, t.arguments);
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out.back(), '\n') << t.name << " cut after line " << k + 1;
      EXPECT_TRUE(t.output.starts_with(out.substr(0, out.size() - 1))) << t.name << " cut after line " << k + 1;
    }
  }
}

// A last line without its newline is still read; the session ends either
// at the end of input (one newline) or, when that line was the last answer,
// on its final clear screen.
TEST(SessionFaults, InputCutInsideALine) {
  for (const Transcript& t : transcripts()) {
    const std::vector<std::string> lines = lines_of(t.input);
    std::string prefix;
    for (const std::string& line : lines) {
      if (line.size() > 2) {
        const std::string out = run(prefix + line.substr(0, line.size() / 2), t.arguments);
        ASSERT_FALSE(out.empty());
        EXPECT_TRUE(out.back() == '\n' || out.back() == '\f') << t.name;
      }
      prefix += line;
    }
  }
}

// CR LF line ends change nothing: the CR is a blank.
TEST(SessionFaults, CarriageReturnLineFeedEndings) {
  for (const Transcript& t : transcripts()) {
    std::string crlf;
    for (char c : t.input) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(run(crlf, t.arguments), t.output) << t.name;
  }
}

// Junk in place of any one line is a failed read: the session goes on with
// the next line, and ends at the end of input.
TEST(SessionFaults, JunkBytesAtEveryPrompt) {
  const std::string junk[] = {std::string("\0\n", 2), "\xff\xfe\n", "\r", "\r\r5\n", "-\n", "e\n", ".\n", "\x1b[2J\n"};
  for (const Transcript& t : transcripts()) {
    const std::vector<std::string> lines = lines_of(t.input);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      for (const std::string& bad : junk) {
        std::string input;
        for (std::size_t i = 0; i < lines.size(); ++i) input += i == k ? bad : lines[i];
        const std::string out = run(input, t.arguments);
        EXPECT_LE(out.size(), 200 * input.size() + 4096) << t.name;
      }
    }
  }
}

// A front end told of every entry a prompt cannot take whole, which goes on
// as a pipe does (the page's way): every transcript reads byte for byte as
// without it, and it is told at most once a line.
class GoingOn : public EntryObserver {
 public:
  bool ask_again(const EntryNotTaken& entry) override {
    lines.emplace_back(entry.line);
    return false;
  }
  std::vector<std::string> lines;
};

std::string run_observed(const Transcript& t, EntryObserver& observer) {
  StringSource source(t.input, 512);
  StringSink sink;
  Console console(source, sink, ClearStyle::FormFeed);
  console.set_entry_observer(&observer);
  Options options;
  for (const std::string& argument : t.arguments) {
    if (argument == "-p" || argument == "--prefijos") console.set_value_syntax(ValueSyntax::Prefixed);
    if (argument == "-d" || argument == "--desarrollo") options.working = true;
    if (argument == "-c" || argument == "--corregir") options.correct = true;
  }
  ConsoleScreen printed(console);
  const DialogueListeners listeners(options, console, printed);
  run_session(console, listeners.display());
  return sink.text;
}

TEST(SessionFaults, AFrontEndThatGoesOnChangesNoByte) {
  std::size_t told = 0;
  for (const Transcript& t : transcripts()) {
    GoingOn observer;
    EXPECT_EQ(run_observed(t, observer), t.output) << t.name;
    std::vector<std::string> once = observer.lines;
    once.erase(std::unique(once.begin(), once.end()), once.end());
    EXPECT_EQ(once.size(), observer.lines.size()) << t.name;
    told += observer.lines.size();
  }
  EXPECT_GT(told, 10u);  // the transcripts of failed reads have entries to tell
}

// Asking again changes nothing where every entry is taken whole.
TEST(SessionFaults, AskingAgainChangesNoSessionOfWholeEntries) {
  int compared = 0;
  for (const Transcript& t : transcripts()) {
    GoingOn counter;
    run_observed(t, counter);
    if (!counter.lines.empty()) continue;
    AskAgain ask_again;
    EXPECT_EQ(run_observed(t, ask_again), t.output) << t.name;
    ++compared;
  }
  EXPECT_GE(compared, 15);
}

// Input that cannot be read, after a first line: the session ends as at
// the end of input, then the program says why, with status 1.
TEST(SessionFaults, InputThatCannotBeRead) {
  class FailingSource : public ByteSource {
   public:
    std::size_t read_some(std::span<char> buffer) override {
      if (done_) throw InputFailed{EISDIR};
      done_ = true;
      const std::string_view first = "12\n";
      const std::size_t count = std::min(buffer.size(), first.size());
      first.copy(buffer.data(), count);
      return count;
    }

   private:
    bool done_ = false;
  };
  FailingSource source;
  StringHost host(source);
  EXPECT_EQ(run_with_arguments(host, {}), 1);
  EXPECT_TRUE(host.output_text().ends_with("\nV (volts)=\n")) << host.output_text();
  EXPECT_EQ(host.errors(), "autocorreccion: no se puede leer la entrada: es un directorio\n");
}

TEST(SessionFaults, EmptyInputEndsAtTheStartScreen) {
  EXPECT_EQ(run(""),
            "\f\n\n               Programa de autocorrecion\n\n Ingrese el numero de formula (cero para ayuda) >>\n");
}

std::string transcript_output(const std::string& name) { return read_transcript(name).output; }

TEST(SessionFaults, ManyEmptyLinesAreSkipped) {
  const std::string empty(200000, '\n');
  EXPECT_EQ(run("12\n" + empty + "10\n1000\n1000\n1000\n" + empty + "2\n2\n"), transcript_output("f12_equal_resistors"));
}

TEST(SessionFaults, TwoMegabyteLineOfDigits) {
  const std::string digits(2 << 20, '7');
  const std::string out = run("12\n" + digits + "\n1000\n1000\n1000\n2\n2\n");
  EXPECT_NE(out.find("\nVAB =Inf V"), std::string::npos);
  EXPECT_NE(out.find("\nIT =Inf A =Inf mA =Inf uA"), std::string::npos);
  EXPECT_NE(out.find("\nPR1 =NaN W =NaN mW =NaN uW"), std::string::npos);  // Inf - Inf
  EXPECT_TRUE(out.ends_with("\f"));
}

}  // namespace

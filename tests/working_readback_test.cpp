// Every working of every transcript pass read back: each pass run again with
// its workings shown, each working checked by the reader of tests/lib (line
// 2 is line 1 with each name's value, the lines of values evaluated exactly
// give the figure the screen prints), each verdict's line likewise, and a
// working for every computed figure the screens show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/menu.h"
#include "core/runtime/dialogue.h"
#include "core/runtime/formula.h"
#include "core/runtime/pass.h"
#include "core/working/working_screen.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"
#include "tests/lib/test_files.h"
#include "tests/lib/working_check.h"

namespace {

struct KeptPass {
  const Formula* formula;
  std::vector<Quantity> values;
  int answer;
};

class PassKeeper : public PassObserver {
 public:
  void pass_done(const Formula& formula, const GivenValues& given) override {
    passes.push_back({&formula, {given.values.begin(), given.values.end()}, given.answer});
  }
  std::vector<KeptPass> passes;
};

std::vector<KeptPass> passes_of(const Transcript& transcript) {
  StringSource in(transcript.input);
  StringSink out;
  Console console(in, out, ClearStyle::FormFeed);
  CommandWords words(transcript.arguments);
  if (parse_command_line(words.argc(), words.argv()).options.prefixes) {
    console.set_value_syntax(ValueSyntax::Prefixed);
  }
  ConsoleScreen screen(console);
  PassKeeper keeper;
  run_session(console, {screen, &keeper});
  return keeper.passes;
}

// Below the working screen: keeps each block of workings it writes, and
// counts the figures shown whose value is computed (not an input or a
// constant shown as it is).
class BlockKeeper : public Screen {
 public:
  void clear() override {}
  // The heading, then the block of workings it heads.
  void text(std::string_view literal) override {
    if (after_heading_) blocks.emplace_back(literal);
    after_heading_ = literal == WorkingScreen::kHeading;
  }
  void line(const ScreenLine& line) override {
    after_heading_ = false;
    count(line);
  }
  void verdict(const Verdict& /*verdict*/, bool holds, const ScreenLine& when_holds) override {
    ++verdicts;
    if (holds) count(when_holds);
  }

  const Recorder* recorder = nullptr;
  std::vector<std::string> blocks;
  std::size_t computed = 0;
  std::size_t verdicts = 0;

 private:
  bool after_heading_ = false;
  void count(const ScreenLine& line) {
    if (line.nodes == nullptr) return;
    for (std::size_t i = 0; i < line.count; ++i) {
      if (line.labels[i].name.empty() || line.nodes[i] == kNoNode) continue;
      const NodeKind kind = (*recorder)[line.nodes[i]].kind;
      // A typed value shown in another unit has the scaling as its working.
      if (kind != NodeKind::input && kind != NodeKind::constant && kind != NodeKind::literal) ++computed;
    }
  }
};

// The workings of a block, one each: a working starts at a line whose name
// follows the indent, and its other lines begin with blanks.
std::vector<std::string> split(const std::string& block) {
  std::vector<std::string> workings;
  std::size_t at = 0;
  while (at < block.size()) {
    const std::size_t end = block.find('\n', at) + 1;
    const std::string_view line(block.data() + at, end - at);
    if (line.size() > 2 && line[2] != ' ') workings.emplace_back();
    EXPECT_FALSE(workings.empty()) << block;
    if (!workings.empty()) workings.back() += line;
    at = end;
  }
  return workings;
}

bool is_verdict(const std::string& working) {
  return working.ends_with(", verdadero\n") || working.ends_with(", falso\n");
}

TEST(WorkingReadBack, EveryWorkingOfEveryTranscriptPassGivesItsFigure) {
  std::size_t workings = 0;
  std::size_t verdicts = 0;
  for (const Transcript& transcript : listed_transcripts()) {
    for (const KeptPass& pass : passes_of(transcript)) {
      BlockKeeper kept;
      WorkingScreen screen(kept);
      kept.recorder = &screen.recorder();
      GivenInputs inputs(GivenValues{pass.values, pass.answer});
      pass.formula->traced_pass(screen.start_pass(), inputs, screen);
      screen.screen_ends();
      const Recorder& recorder = screen.recorder();
      const NameValues names = [&recorder](std::string_view name) -> std::optional<double> {
        for (const Node& n : recorder.nodes()) {
          const bool named = n.kind == NodeKind::input || n.kind == NodeKind::constant || n.kind == NodeKind::figure;
          if (named && n.name == name) return static_cast<double>(n.value);
        }
        return std::nullopt;
      };
      std::size_t pass_workings = 0;
      std::size_t pass_verdicts = 0;
      for (const std::string& block : kept.blocks) {
        for (const std::string& working : split(block)) {
          if (is_verdict(working)) {
            ++pass_verdicts;
            const std::string_view line = std::string_view(working).substr(2, working.size() - 3);
            EXPECT_EQ(check_verdict(line, names), "") << transcript.name << "\n" << working;
          } else {
            ++pass_workings;
            EXPECT_EQ(check_working(working, names), "") << transcript.name << "\n" << working;
          }
        }
      }
      EXPECT_EQ(pass_workings, kept.computed) << transcript.name << ", formula " << pass.formula->number();
      EXPECT_LE(pass_verdicts, kept.verdicts) << transcript.name;
      workings += pass_workings;
      verdicts += pass_verdicts;
    }
  }
  EXPECT_GE(workings, 900u);
  EXPECT_GE(verdicts, 20u);
}

}  // namespace

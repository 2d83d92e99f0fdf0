// Every working of every transcript pass read back: each pass run again with
// its workings shown, each working checked by the reader of tests/lib (line
// 2 is line 1 with each name's value, the lines of values evaluated exactly
// give the figure the screen prints), each verdict's line likewise, a
// working for every computed figure the screens show, and one for each
// figure a working names that no screen shows (an intermediate), before the
// first working that names it; no line past 80 columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/runtime/formula.h"
#include "core/runtime/pass.h"
#include "core/working/working_listener.h"
#include "tests/lib/test_files.h"
#include "tests/lib/transcript_passes.h"
#include "tests/lib/working_check.h"

namespace {

// Where the pass prints and its workings are written: keeps each block of
// workings, and counts the figures shown whose value is computed (not an
// input or a constant shown as it is).
class BlockKeeper : public Screen {
 public:
  void clear() override {}
  // The heading, then the block of workings it heads.
  void text(std::string_view literal) override {
    if (after_heading_) blocks.emplace_back(literal);
    after_heading_ = literal == WorkingListener::kHeading;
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
  // The names of the figures and inputs the screens showed, scaled or not.
  std::set<std::string, std::less<>> shown;

 private:
  bool after_heading_ = false;
  void count(const ScreenLine& line) {
    if (line.nodes.empty()) return;
    for (std::size_t i = 0; i < line.labels.size(); ++i) {
      if (line.labels[i].name.empty() || line.nodes[i] == kNoNode) continue;
      const Node& node = (*recorder)[line.nodes[i]];
      // A typed value shown in another unit has the scaling as its working.
      if (node.kind != NodeKind::input && node.kind != NodeKind::constant && node.kind != NodeKind::literal) ++computed;
      const bool scaled = node.kind == NodeKind::multiply || node.kind == NodeKind::divide;
      const Node& named = scaled && (*recorder)[node.left].kind != NodeKind::literal ? (*recorder)[node.left]
                          : scaled                                                  ? (*recorder)[node.right]
                                                                                    : node;
      if (!named.name.empty()) shown.emplace(named.name);
    }
  }
};

// The subject of a working and the names its first line mentions.
std::string subject_of(const std::string& working) {
  return working.substr(2, working.find(" = ") - 2);
}
std::vector<std::string> names_in(std::string_view line) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::vector<std::string> names;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t end = i + 1;
    // A number (1e-09 too) is passed over whole; a word is a name.
    while (end < line.size() && (letter(line[end]) || digit(line[end]) || (digit(line[i]) && line[end] == '.'))) ++end;
    if (letter(line[i])) names.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return names;
}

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
      WorkingListener listener(kept);
      kept.recorder = &listener.recorder();
      PassListener* const listeners[] = {&listener};
      run_pass(*pass.formula, GivenValues{pass.values, pass.answer}, {kept, listeners});
      const Recorder& recorder = listener.recorder();
      const NameValues names = [&recorder](std::string_view name) -> std::optional<double> {
        for (const Node& n : recorder.nodes()) {
          const bool named = n.kind == NodeKind::input || n.kind == NodeKind::constant || n.kind == NodeKind::figure;
          if (named && n.name == name) return static_cast<double>(n.value);
        }
        return std::nullopt;
      };
      const auto is_figure = [&recorder](std::string_view name) {
        return std::any_of(recorder.nodes().begin(), recorder.nodes().end(),
                           [name](const Node& n) { return n.kind == NodeKind::figure && n.name == name; });
      };
      std::size_t pass_workings = 0;
      std::size_t pass_verdicts = 0;
      std::size_t intermediates = 0;
      std::set<std::string, std::less<>> worked;
      for (const std::string& block : kept.blocks) {
        for (const std::string& working : split(block)) {
          for (std::size_t at = 0; at < working.size(); at = working.find('\n', at) + 1) {
            EXPECT_LE(working.find('\n', at) - at, 80u) << transcript.name << "\n" << working;
          }
          const std::string first_line = working.substr(0, working.find('\n'));
          const std::string_view used = is_verdict(working) ? std::string_view(first_line).substr(0, first_line.find(": "))
                                                            : std::string_view(first_line).substr(first_line.find(" = "));
          for (const std::string& name : names_in(used)) {
            if (!is_figure(name)) continue;
            EXPECT_TRUE(kept.shown.contains(name) || worked.contains(name))
                << transcript.name << ": " << name << " has no working before\n" << working;
          }
          if (is_verdict(working)) {
            ++pass_verdicts;
            const std::string_view line = std::string_view(working).substr(2, working.size() - 3);
            EXPECT_EQ(check_verdict(line, names), "") << transcript.name << "\n" << working;
            continue;
          }
          ++pass_workings;
          const std::string subject = subject_of(working);
          worked.insert(subject);
          if (is_figure(subject) && !kept.shown.contains(subject)) ++intermediates;
          EXPECT_EQ(check_working(working, names), "") << transcript.name << "\n" << working;
        }
      }
      EXPECT_EQ(pass_workings - intermediates, kept.computed) << transcript.name << ", formula " << pass.formula->number();
      EXPECT_LE(pass_verdicts, kept.verdicts) << transcript.name;
      workings += pass_workings;
      verdicts += pass_verdicts;
    }
  }
  EXPECT_GE(workings, 900u);
  EXPECT_GE(verdicts, 20u);
}

}  // namespace

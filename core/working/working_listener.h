// The working of each figure a pass shows (-d): a pass run with its book
// records every value, and before the next prompt (or a clear, or the end
// of the pass) it writes "Desarrollo" and, in screen order, the working of
// each figure and verdict shown since.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers/books.h"
#include "core/numbers/trace.h"
#include "core/runtime/pass.h"
#include "core/runtime/screen.h"
#include "core/working/working.h"

// One working as a front end keeps it: the name of the figure or verdict
// (as its screen line labels it) and the working's lines.
struct KeptWorking {
  std::string_view name;
  std::string text;
};

class WorkingListener final : public PassListener {
 public:
  // The workings are written to `out`, after what the screen has shown;
  // with `kept`, each is also kept there, one a figure, for the whole pass.
  explicit WorkingListener(Screen& out, std::vector<KeptWorking>* kept = nullptr);
  // Its book and its writer refer to its own recorder: a copy would not.
  WorkingListener(const WorkingListener&) = delete;
  WorkingListener& operator=(const WorkingListener&) = delete;

  // The book a pass records itself in; each pass starts afresh.
  TracingBook* pass_starts(const Formula& formula) override;
  // The workings of what was shown since the last prompt, written before a
  // clear, a prompt, or the end of the pass.
  void clearing() override;
  void screen_ends(const GivenValues& given) override;
  void line_shown(const ScreenLine& line) override;
  void verdict_shown(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override;
  // What this pass has recorded so far.
  const Recorder& recorder() const { return recorder_; }

  // The heading before a screen's workings.
  static constexpr std::string_view kHeading = "\n\nDesarrollo\n";

 private:
  // What this screen showed that has a working, in screen order: a value
  // of a figure line with the screen's text of it (in last_texts_), or a
  // verdict's comparison.
  struct Shown {
    std::string_view name;
    NodeId node;
    bool is_verdict;
    std::uint32_t text_start, text_length;
  };
  void add_figures(const ScreenLine& line);
  NodeId comparison_named(std::string_view name) const;
  void write_workings();

  Screen& out_;
  std::vector<KeptWorking>* kept_;
  Recorder recorder_;
  TracingBook book_{recorder_};
  WorkingWriter writer_{recorder_};
  std::vector<Shown> this_screen_;
  std::string last_texts_;
  std::string pending_;
};

// A screen that also shows the working of each figure it prints: a pass run
// with its book records every value, and before the next prompt (or at the
// end of the pass) the screen writes "Desarrollo" and, in screen order, the
// working of each figure and verdict shown since.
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

class WorkingScreen final : public Screen, public PassTracer {
 public:
  // The workings are written to `shown`, after what it shows; with `kept`,
  // each is also kept there, one a figure, for the whole pass.
  explicit WorkingScreen(Screen& shown, std::vector<KeptWorking>* kept = nullptr);
  // Its book and its writer refer to its own recorder: a copy would not.
  WorkingScreen(const WorkingScreen&) = delete;
  WorkingScreen& operator=(const WorkingScreen&) = delete;

  // The book a pass records itself in; each pass starts afresh.
  TracingBook& start_pass() override;
  // The workings of what was shown since the last prompt, written now; a
  // prompt, or the end of the pass, follows.
  void screen_ends() override;
  // What this pass has recorded so far.
  const Recorder& recorder() const { return recorder_; }

  void clear() override;
  void text(std::string_view literal) override;
  void line(const ScreenLine& line) override;
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override;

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

  Screen& shown_;
  std::vector<KeptWorking>* kept_;
  Recorder recorder_;
  TracingBook book_{recorder_};
  WorkingWriter writer_{recorder_};
  std::vector<Shown> this_screen_;
  std::string last_texts_;
  std::string pending_;
};

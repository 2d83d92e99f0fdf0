// Who is told of a dialogue's passes, as its options ask: built here alone,
// for every front end and test that runs the dialogue.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "app/command_line.h"
#include "core/marking/sheet_listener.h"
#include "core/runtime/pass.h"
#include "core/runtime/screen.h"
#include "core/working/working_listener.h"
#include "platform/console.h"

// The listeners of a dialogue's passes, in the one order they are told:
// each figure's working (-d), whose workings come before the student's
// sheet's questions (-c), then the front end's own (the page's pictures).
class DialogueListeners {
 public:
  // Workings are written on `printed`, the sheet asked on `console`.
  DialogueListeners(const Options& options, Console& console, Screen& printed, PassListener* front_end = nullptr);
  DialogueListeners(const DialogueListeners&) = delete;
  DialogueListeners& operator=(const DialogueListeners&) = delete;

  // The passes printed on `printed`, told to the listeners.
  PassDisplay display() const { return {printed_, std::span(chain_).first(count_)}; }

 private:
  void add(PassListener* listener);

  Screen& printed_;
  std::optional<WorkingListener> working_;
  std::optional<SheetListener> sheet_;
  std::array<PassListener*, 3> chain_{};
  std::size_t count_ = 0;
};

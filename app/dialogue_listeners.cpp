// The dialogue's listeners, in their order.
#include "app/dialogue_listeners.h"

// Builds the wanted listeners in place and chains their addresses, so the order of these ifs is
// the order in which they are told.
DialogueListeners::DialogueListeners(const Options& options, Console& console, Screen& printed,
                                     PassListener* front_end)
    : printed_(printed) {
  if (options.working) add(&working_.emplace(printed));
  if (options.correct) add(&sheet_.emplace(console, options.tolerance));
  if (front_end != nullptr) add(front_end);
}

// The constructor makes at most three calls, as many as the array holds.
void DialogueListeners::add(PassListener* listener) { chain_[count_++] = listener; }

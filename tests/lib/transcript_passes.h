// The passes of a transcript's dialogue, each kept with the values it was
// given, to run again with another book or screen.
#pragma once

#include <vector>

#include "core/numbers/quantity.h"
#include "core/runtime/formula.h"
#include "tests/lib/test_files.h"

struct KeptPass {
  const Formula* formula;
  std::vector<Quantity> values;
  int answer;
};

// Every pass the transcript's input makes, with its options (-p).
std::vector<KeptPass> passes_of(const Transcript& transcript);

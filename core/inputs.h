// The values a formula asks for, declared once: the dialogue prompts for
// them and a table finds them in its columns by the same names.
#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "core/quantity.h"
#include "core/screen.h"
#include "platform/console.h"

// One value a pass asks for. Its name is the quantity's, as the prompt says
// it; a table's column for it has that name, and its header may give the
// unit after it ("RA (ohms)").
struct InputField {
  const char* name;
  const char* unit;  // as the screens write units ("ohms", "V", "C/W"); "" for a number without one
  const char* prompt;
  const char* heading = nullptr;  // printed just before the prompt
  bool answer = false;            // an answer read with "%d", not a quantity
  int asked_when = 0;             // asked only when the pass's answer is this; 0: always
};

// The values of one pass, one slot per input in declaration order; an
// answer's slot is unused and the answer is kept on its own.
struct PassValues {
  const Quantity* quantities;
  int answer;
};

// Prompts for each quantity in turn, printing its heading first; a failed
// read leaves the slot's previous value.
void read_inputs(Console& console, std::span<const InputField> fields, Quantity* values);
// Tells the screen every quantity of `fields` the pass was given.
void report_inputs(Screen& screen, std::span<const InputField> fields, const Quantity* values);

// A formula's inputs struct, its quantities in the order of its fields, from
// the pass's slots.
template <class Inputs>
Inputs make_inputs(const Quantity* values) {
  static_assert(sizeof(Inputs) % sizeof(Quantity) == 0, "an inputs struct holds quantities only");
  constexpr std::size_t count = sizeof(Inputs) / sizeof(Quantity);
  return [values]<std::size_t... I>(std::index_sequence<I...>) {
    return Inputs{values[I]...};
  }(std::make_index_sequence<count>{});
}

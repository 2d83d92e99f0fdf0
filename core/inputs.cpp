// The dialogue's read step over a formula's declared inputs.
#include "core/inputs.h"

#include "core/dialogue.h"

// `values` needs one slot per field and is filled in place, so a read that fails leaves the slot's
// earlier value standing.
void read_inputs(Console& console, std::span<const InputField> fields, Quantity* values) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].heading != nullptr) console.print(fields[i].heading);
    read_quantity(console, fields[i].prompt, values[i]);
  }
}

void report_inputs(Screen& screen, std::span<const InputField> fields, const Quantity* values) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // An answer's slot is unused, so it is skipped while the index still counts it.
    if (!fields[i].answer) screen.input(fields[i].name, static_cast<double>(values[i]));
  }
}

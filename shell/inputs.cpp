// The dialogue's read step over a formula's declared inputs.
#include "shell/inputs.h"

#include "shell/dialogue.h"

// The caller's array must hold at least specs.size() quantities; an input whose read fails keeps
// what its element held.
void read_inputs(Console& console, std::span<const InputSpec> specs, Quantity* values) {
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].heading != nullptr) console.print(specs[i].heading);
    read_quantity(console, specs[i].prompt, values[i]);
  }
}

void report_inputs(Screen& screen, std::span<const InputSpec> specs, const Quantity* values) {
  for (std::size_t i = 0; i < specs.size(); ++i) {
    // Specs marked as answer are not reported, yet still occupy their index in values.
    if (!specs[i].answer) screen.input(specs[i].name, static_cast<double>(values[i]));
  }
}

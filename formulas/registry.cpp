// The registry, matched by exact integer equality.
#include "formulas/registry.h"

#include <algorithm>

// Each formula's descriptor, defined in its own file; one of each in the
// list, in the order the directory lists them.
extern const Formula F9, F12, F36, F49, F71, F108;
namespace {
constexpr const Formula* kFormulas[] = {&F9, &F12, &F36, &F71, &F108, &F49};
}  // namespace

std::span<const Formula* const> formulas() { return kFormulas; }

const Formula* find_formula(int number) {
  const auto* found = std::find_if(std::begin(kFormulas), std::end(kFormulas),
                                   [number](const Formula* formula) { return formula->number() == number; });
  return found == std::end(kFormulas) ? nullptr : *found;
}

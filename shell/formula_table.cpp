// The formula table, matched by exact integer equality.
#include "shell/formula_table.h"

#include "formulas/formulas.h"
#include "shell/directory.h"

namespace {
struct FormulaRow {
  int number;
  FormulaEntry entry;
};

constexpr FormulaRow kFormulaTable[] = {
    {0, F0},
    {9, F9},
    {12, F12},
    {36, F36},
    {49, F49},
    {71, F71},
    {108, F108},
};
}  // namespace

FormulaEntry find_formula(int number) {
  for (const FormulaRow& row : kFormulaTable) {
    // cppcheck-suppress useStlAlgorithm
    if (row.number == number) return row.entry;
  }
  return nullptr;
}

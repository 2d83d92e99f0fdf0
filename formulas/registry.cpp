// The formula table, matched by exact integer equality.
#include "formulas/registry.h"

#include "formulas/directory.h"
#include "formulas/formulas.h"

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

// In the order the directory lists them.
const TableFormula* const kTables[] = {&kTable9, &kTable12, &kTable36, &kTable71, &kTable108, &kTable49};
}  // namespace

FormulaEntry find_formula(int number) {
  for (const FormulaRow& row : kFormulaTable) {
    // cppcheck-suppress useStlAlgorithm
    if (row.number == number) return row.entry;
  }
  return nullptr;
}

const TableFormula* find_table_formula(int number) {
  for (const TableFormula* table : kTables) {
    // cppcheck-suppress useStlAlgorithm
    if (table->number == number) return table;
  }
  return nullptr;
}

std::span<const TableFormula* const> table_formulas() { return kTables; }

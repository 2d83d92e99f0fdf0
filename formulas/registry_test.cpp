// The registry and the directory: every formula once, found by its number,
// and the directory's lines the registry's, in its order.
#include "formulas/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "formulas/directory.h"
#include "tests/lib/string_streams.h"

namespace {

TEST(Registry, EveryFormulaOnceInTheDirectorysOrder) {
  const std::span<const Formula* const> all = formulas();
  std::vector<int> numbers;
  std::transform(all.begin(), all.end(), std::back_inserter(numbers),
                 [](const Formula* formula) { return formula->number(); });
  EXPECT_EQ(numbers, (std::vector<int>{9, 12, 36, 71, 108, 49}));
  for (const Formula* formula : formulas()) EXPECT_EQ(find_formula(formula->number()), formula);
  // The directory is none; neither is a number no formula has.
  EXPECT_EQ(find_formula(kDirectoryNumber), nullptr);
  EXPECT_EQ(find_formula(10), nullptr);
}

// Each line names its own formula, so that the list cannot say one number
// and run another.
TEST(Registry, EachDirectoryLineNamesItsFormula) {
  for (const Formula* formula : formulas()) {
    const std::string line(formula->text.directory_line);
    EXPECT_EQ(line.rfind("\n F" + std::to_string(formula->number()) + " ->", 0), 0u) << line;
  }
}

TEST(Registry, TheDirectoryListsTheRegistrysLines) {
  StringSource in("2\n");
  StringSink out;
  Console console(in, out, ClearStyle::FormFeed);
  F0(console);
  console.finish();
  std::string lines;
  for (const Formula* formula : formulas()) lines += formula->text.directory_line;
  EXPECT_EQ(out.text, "\f\n----------------------------------------------------------" + lines +
                          "\n----------------------------------------------------------\n 1)Seguir listando 2)Salir");
}

// A table finds each input by its name: no two of a formula alike.
TEST(Registry, InputNamesAreTheirFormulasOwn) {
  for (const Formula* formula : formulas()) {
    std::set<std::string> names;
    int answers = 0;
    for (const InputField& field : formula->inputs) {
      EXPECT_TRUE(names.insert(field.name).second) << formula->number() << " " << field.name;
      if (field.answer) ++answers;
    }
    EXPECT_LE(answers, 1) << formula->number();
  }
}

}  // namespace

// The registry and the directory: every formula once, found by its number,
// the directory's lines the registry's, in its order; and the transcripts
// agree with the registry on which numbers have a formula, so that a
// formula added or removed is met there rather than in a list kept here.
#include "formulas/registry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "formulas/directory.h"
#include "tests/lib/string_streams.h"
#include "tests/lib/test_files.h"

namespace {

const std::string kDashes = "\n----------------------------------------------------------";
const std::string kNoFormula = "\n\f NO HAY FORMULAS CON ESE NUMERO";

TEST(Registry, EveryFormulaOnceFoundByItsNumber) {
  std::set<int> numbers;
  for (const Formula* formula : formulas()) {
    EXPECT_TRUE(numbers.insert(formula->number()).second) << formula->number();
    EXPECT_EQ(find_formula(formula->number()), formula);
  }
  // The directory is none (numbers no formula has are the transcripts', below).
  EXPECT_EQ(numbers.count(kDirectoryNumber), 0u);
  EXPECT_EQ(find_formula(kDirectoryNumber), nullptr);
}

// Every directory a transcript shows, between its two lines of dashes, is
// the registry's lines in its order: the transcripts hold the directory's
// texts, and a formula added or removed changes them there.
TEST(Registry, EveryDirectoryOfTheTranscriptsListsTheRegistry) {
  const std::string end_of_listing = kDashes + "\n 1)Seguir listando 2)Salir";
  std::string lines;
  for (const Formula* formula : formulas()) lines += formula->text.directory_line;
  int listings = 0;
  for (const Transcript& transcript : listed_transcripts()) {
    const std::string& out = transcript.output;
    for (std::size_t end = out.find(end_of_listing); end != std::string::npos;
         end = out.find(end_of_listing, end + 1)) {
      const std::size_t start = out.rfind(kDashes, end - 1);
      ASSERT_NE(start, std::string::npos) << transcript.name << ": a directory without its first dashes";
      EXPECT_EQ(out.substr(start + kDashes.size(), end - start - kDashes.size()), lines)
          << transcript.name << " shows another directory";
      ++listings;
    }
  }
  EXPECT_GT(listings, 0) << "no transcript shows the directory";
}

// Each formula number a transcript types, as the menu echoes it: told that
// no formula has it exactly when the registry has none (the directory's
// number aside), so that a new formula's number is never one a transcript
// types as a number without a formula.
TEST(Registry, TheTranscriptsNumbersWithoutAFormulaAreNoFormulas) {
  const std::string echo = " NUMERO DE FORMULA =";
  int unknown = 0;
  for (const Transcript& transcript : listed_transcripts()) {
    const std::string& out = transcript.output;
    for (std::size_t at = out.find(echo); at != std::string::npos; at = out.find(echo, at)) {
      at += echo.size();
      std::size_t end = at;
      const int number = std::stoi(out.substr(at), &end);
      const bool told_none = std::string_view(out).substr(at + end).starts_with(kNoFormula);
      const bool has_one = number == kDirectoryNumber || find_formula(number) != nullptr;
      EXPECT_NE(told_none, has_one) << transcript.name << " types " << number << " and is "
                                    << (told_none ? "told no formula has it, but the registry has one"
                                                  : "shown a formula the registry does not have");
      if (told_none) ++unknown;
    }
  }
  EXPECT_GT(unknown, 0) << "no transcript types a number without a formula";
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

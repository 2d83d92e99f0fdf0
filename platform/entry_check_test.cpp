// What a prompt's read cannot take whole, and the notice that says so.
#include "platform/entry_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/entry_notice.h"

namespace {

struct EntryCase {
  const char* rest;
  EntryKind kind;
  ValueSyntax syntax;
  bool taken;               // the read takes the entry whole
  const char* entry = "";   // else: what is quoted
  EntryFault fault = EntryFault::NotANumber;
  const char* prefixed = "";  // and what -p reads
};

constexpr EntryKind kValue = EntryKind::Value;
constexpr EntryKind kAnswer = EntryKind::Answer;
constexpr ValueSyntax kPlain = ValueSyntax::Plain;
constexpr ValueSyntax kPrefixed = ValueSyntax::Prefixed;
constexpr EntryFault kNotANumber = EntryFault::NotANumber;
constexpr EntryFault kNotAnInteger = EntryFault::NotAnInteger;
constexpr EntryFault kAmbiguous = EntryFault::AmbiguousPoint;

TEST(EntryFault, WhatAReadTakesWholeAndWhy) {
  const EntryCase cases[] = {
      // Values as scanf reads them, each ending its word.
      {"10\n", kValue, kPlain, true},
      {"10 20\n", kValue, kPlain, true},
      {"-.5", kValue, kPlain, true},
      {"4.7e3 ", kValue, kPlain, true},
      {"0,5\t", kValue, kPlain, true},
      {"1234.500", kValue, kPlain, true},  // four digits before the point: decimals
      {"0.500", kValue, kPlain, true},
      {"12.5", kValue, kPlain, true},
      {"4,700", kValue, kPlain, true},  // a comma is the decimal mark a Spanish writer uses
      {"10 Kelvin", kValue, kPlain, true},  // the next read finds the word
      // Text right after the number, or no number: -p's reading when it has one.
      {"10m\n", kValue, kPlain, false, "10m", kNotANumber, "0.01"},
      {"4k7 5\n", kValue, kPlain, false, "4k7", kNotANumber, "4700"},
      {"10V", kValue, kPlain, false, "10V", kNotANumber, "10"},
      {"4k7\xce\xa9", kValue, kPlain, false, "4k7\xce\xa9", kNotANumber, "4700"},
      {"25\xc2\xb0" "C", kValue, kPlain, false, "25\xc2\xb0" "C", kNotANumber, "25"},
      {"10 k\n", kValue, kPlain, false, "10 k", kNotANumber, "10000"},
      {"4k7 ohm", kValue, kPlain, false, "4k7 ohm", kNotANumber, "4700"},
      {"k47 5", kValue, kPlain, false, "k47", kNotANumber, "470"},
      {"1e", kValue, kPlain, false, "1e", kNotANumber, "1"},
      {"1.000,5", kValue, kPlain, false, "1.000,5", kNotANumber, ""},
      {"abc def", kValue, kPlain, false, "abc", kNotANumber, ""},
      {"4k7x5", kValue, kPlain, false, "4k7x5", kNotANumber, ""},
      // A point that may group thousands, either syntax, unless a prefix follows.
      {"100.000\n", kValue, kPlain, false, "100.000", kAmbiguous},
      {"-4.700", kValue, kPlain, false, "-4.700", kAmbiguous},
      {"4.700", kValue, kPrefixed, false, "4.700", kAmbiguous},
      {"4.700 V", kValue, kPrefixed, false, "4.700 V", kAmbiguous},
      {"4.700k", kValue, kPrefixed, true},
      // Under -p the grammar's values are whole, and nothing is hinted.
      {"4k7\xce\xa9", kValue, kPrefixed, true},
      {"10 k 5", kValue, kPrefixed, true},
      {"25\xc2\xb0" "C", kValue, kPrefixed, true},
      {"100NF", kValue, kPrefixed, true},
      {"R47", kValue, kPrefixed, true},
      {"10 Kelvin", kValue, kPrefixed, true},
      {"4k7x5", kValue, kPrefixed, false, "4k7x5", kNotANumber, ""},
      {"1.000,5", kValue, kPrefixed, false, "1.000,5", kNotANumber, ""},
      {"k", kValue, kPrefixed, false, "k", kNotANumber, ""},
      // Answers are integers, with or without -p.
      {"2\n", kAnswer, kPlain, true},
      {"2 2\n", kAnswer, kPrefixed, true},
      {"-1", kAnswer, kPlain, true},
      {"1.5", kAnswer, kPlain, false, "1.5", kNotAnInteger},
      {"1e3", kAnswer, kPlain, false, "1e3", kNotAnInteger},
      {"1k", kAnswer, kPrefixed, false, "1k", kNotANumber},
      {"s\n", kAnswer, kPlain, false, "s", kNotANumber},
      {"12x 2", kAnswer, kPlain, false, "12x", kNotANumber},
  };
  for (const EntryCase& c : cases) {
    const std::string line = std::string("typed ") + c.rest;
    const std::string_view rest = std::string_view(line).substr(6);
    const std::optional<EntryNotTaken> fault = entry_fault(line, rest, c.kind, c.syntax);
    ASSERT_EQ(fault.has_value(), !c.taken) << c.rest;
    if (!fault) continue;
    EXPECT_EQ(fault->line, line) << c.rest;
    EXPECT_EQ(fault->entry, c.entry) << c.rest;
    EXPECT_EQ(fault->fault, c.fault) << c.rest;
    EXPECT_EQ(fault->prefixed, c.prefixed) << c.rest;
    EXPECT_EQ(fault->answer, c.kind == kAnswer) << c.rest;
  }
}

EntryNotTaken entry(std::string_view typed, EntryFault fault, const char* prefixed = "") {
  return EntryNotTaken{typed, typed, fault, prefixed, false};
}

TEST(EntryNotice, OneSpanishLineThatQuotesTheEntryAndSaysWhy) {
  EXPECT_EQ(entry_notice(entry("10m", kNotANumber, "0.01")), "'10m' no es un número; con -p se lee 0.01");
  EXPECT_EQ(entry_notice(entry("abc", kNotANumber)), "'abc' no es un número");
  EXPECT_EQ(entry_notice(entry("1.5", kNotAnInteger)), "'1.5' no es un número entero");
  EXPECT_EQ(entry_notice(entry("100.000", kAmbiguous)), "'100.000' es ambiguo: ¿100 o 100000?");
  EXPECT_EQ(entry_notice(entry("-4.700 V", kAmbiguous)), "'-4.700 V' es ambiguo: ¿-4.7 o -4700?");
  EXPECT_EQ(entry_notice(entry("1.234", kAmbiguous)), "'1.234' es ambiguo: ¿1.234 o 1234?");
}

// "'" + quoted + "'" + why, appended piece by piece.
std::string notice(std::string_view quoted, std::string_view why) {
  std::string text = "'";
  text.append(quoted).append("'").append(why);
  return text;
}

TEST(EntryNotice, ControlBytesAreShownAndLongEntriesCut) {
  EXPECT_EQ(entry_notice(entry("a\x01" "b\x1b[2J\x7f", kNotANumber)), "'a^Ab^[[2J^?' no es un número");
  const std::string forty(40, 'x');
  EXPECT_EQ(entry_notice(entry(forty, kNotANumber)), notice(forty, " no es un número"));
  const std::string longer = forty + "yz";
  EXPECT_EQ(entry_notice(entry(longer, kNotANumber)), notice(forty + "…", " no es un número"));
  std::string micros;
  for (int i = 0; i < 41; ++i) micros += "\xc2\xb5";  // characters, not bytes
  EXPECT_EQ(entry_notice(entry(micros, kNotANumber)), notice(micros.substr(0, 80) + "…", " no es un número"));
}

}  // namespace

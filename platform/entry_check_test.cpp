// What a prompt's read cannot take whole, and the notice that says so.
#include "platform/entry_check.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Under -p a unit typed after the number must be the prompt's; without -p,
// -p is hinted only where it would take the entry. Either way a value
// beyond single precision is not taken.
TEST(EntryFault, UnitsFitThePromptAndValuesSinglePrecision) {
  constexpr EntryFault kWrongUnit = EntryFault::WrongUnit;
  constexpr EntryFault kTooLarge = EntryFault::TooLarge;
  constexpr EntryFault kTooSmall = EntryFault::TooSmall;
  const std::string five_hundred(500, '9');
  const struct {
    std::string rest;
    const char* unit;
    ValueSyntax syntax;
    bool taken;
    EntryFault fault = EntryFault::NotANumber;
    const char* typed_unit = "";
    const char* prefixed = "";
  } cases[] = {
      // The prompt's own unit, written every way a student writes it.
      {"4k7\xce\xa9", "ohms", kPrefixed, true},
      {"4k7 ohm", "ohms", kPrefixed, true},
      {"10 k Ohms", "ohms", kPrefixed, true},
      {"1K", "ohms", kPrefixed, true},
      {"100nF", "F", kPrefixed, true},
      {"100nf", "F", kPrefixed, true},
      {"12 V", "V", kPrefixed, true},
      {"12volts", "V", kPrefixed, true},
      {"25\xc2\xb0" "C", "C", kPrefixed, true},
      {"2W", "W", kPrefixed, true},
      {"10m", "V", kPrefixed, true},
      {"150", "", kPrefixed, true},
      // Another unit, or letters that are none.
      {"12abc", "ohms", kPrefixed, false, kWrongUnit, "abc"},
      {"5 mA", "ohms", kPrefixed, false, kWrongUnit, "A"},
      {"5mA", "ohms", kPrefixed, false, kWrongUnit, "A"},
      {"10V", "ohms", kPrefixed, false, kWrongUnit, "V"},
      {"100nF", "V", kPrefixed, false, kWrongUnit, "F"},
      {"1.5\xc2\xb0" "C", "C/W", kPrefixed, false, kWrongUnit, "\xc2\xb0" "C"},
      {"100x", "", kPrefixed, false, kWrongUnit, "x"},
      {"10 Kelvin", "V", kPrefixed, true},  // the next read finds the word
      // Without -p: no hint of what -p would not take either.
      {"12abc", "ohms", kPlain, false, kNotANumber, "", ""},
      {"10V", "ohms", kPlain, false, kNotANumber, "", ""},
      {"10V", "V", kPlain, false, kNotANumber, "", "10"},
      {"4k7", "ohms", kPlain, false, kNotANumber, "", "4700"},
      {"1e39k", "ohms", kPlain, false, kNotANumber, "", ""},
      // Beyond single precision, plain or prefixed: an infinity, or a number
      // that is not 0 stored as 0; a subnormal is a value.
      {"1e39", "V", kPlain, false, kTooLarge},
      {"-1e39", "V", kPlain, false, kTooLarge},
      {five_hundred, "ohms", kPlain, false, kTooLarge},
      {"3.4e38", "V", kPlain, true},
      {"1e-50", "F", kPlain, false, kTooSmall},
      {"0.00000000000000000000000000000000000000000000001", "F", kPlain, false, kTooSmall},
      {"1e-40", "F", kPlain, true},
      {"0e-50", "F", kPlain, true},
      {"0", "F", kPlain, true},
      {"1e-50p", "F", kPrefixed, false, kTooSmall},
      {"1e36meg", "ohms", kPrefixed, false, kTooLarge},
      {"0R0", "ohms", kPrefixed, true},
  };
  for (const auto& c : cases) {
    const std::optional<EntryNotTaken> fault = entry_fault(c.rest, c.rest, kValue, c.syntax, c.unit);
    ASSERT_EQ(fault.has_value(), !c.taken) << c.rest << " " << c.unit;
    if (!fault) continue;
    EXPECT_EQ(fault->entry, c.rest) << c.rest;
    EXPECT_EQ(fault->fault, c.fault) << c.rest << " " << c.unit;
    EXPECT_EQ(fault->typed_unit, c.typed_unit) << c.rest;
    EXPECT_EQ(fault->unit, c.fault == kWrongUnit ? c.unit : "") << c.rest;
    EXPECT_EQ(fault->prefixed, c.prefixed) << c.rest << " " << c.unit;
  }
  // No unit given: any unit passes, as before.
  EXPECT_FALSE(entry_fault("5 mA", "5 mA", kValue, kPrefixed).has_value());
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
  EXPECT_EQ(entry_notice({"5 mA", "5 mA", EntryFault::WrongUnit, "", false, "ohms", "A"}),
            "'5 mA' no se lee: la unidad aquí es ohms");
  EXPECT_EQ(entry_notice({"100x", "100x", EntryFault::WrongUnit, "", false, "", "x"}),
            "'100x' no se lee: aquí no lleva unidad");
  EXPECT_EQ(entry_notice(entry("1e39", EntryFault::TooLarge)), "'1e39' es demasiado grande (máximo 3.4e38)");
  EXPECT_EQ(entry_notice(entry("1e-50", EntryFault::TooSmall)),
            "'1e-50' es demasiado pequeño: quedaría en 0");
}

// "'" + quoted + "'" + why, appended piece by piece.
std::string notice(std::string_view quoted, std::string_view why) {
  std::string text = "'";
  text.append(quoted).append("'").append(why);
  return text;
}

// Every notice of an entry cut short fits one line of 80 columns.
TEST(EntryNotice, EachFitsALineOf80Columns) {
  const std::string longest(60, '9');
  for (const EntryFault fault : {EntryFault::NotANumber, EntryFault::NotAnInteger, EntryFault::AmbiguousPoint,
                                 EntryFault::WrongUnit, EntryFault::TooLarge, EntryFault::TooSmall}) {
    for (const char* unit : {"ohms", ""}) {
      const std::string text =
          entry_notice({longest, longest, fault, "", false, unit, "abcdefghij"});
      const auto columns = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
      EXPECT_LE(columns, 80) << text;
    }
  }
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

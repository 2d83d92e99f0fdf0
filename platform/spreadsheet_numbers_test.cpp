// Cells read in their sheet's style: thousands points, the decimal comma or
// point, the cells no style can read and why, the -p hint, the units -p
// takes at each input, and what a cell's marks say of its sheet.
#include "platform/spreadsheet_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bit_cast.h"

namespace {

struct Case {
  const char* cell;
  DecimalMark mark;
  bool prefixes;
  bool read;
  float value;
  const char* reason;
};

constexpr DecimalMark kComma = DecimalMark::Comma;
constexpr DecimalMark kPoint = DecimalMark::Point;
constexpr DecimalMark kUnknown = DecimalMark::Unknown;

TEST(SpreadsheetNumbers, ReadInTheirSheetsStyle) {
  const Case cases[] = {
      // Decimal commas: a point only groups thousands.
      {"4.700", kComma, false, true, 4700, ""},
      {"22.000", kComma, false, true, 22000, ""},
      {"1.000.000", kComma, false, true, 1000000, ""},
      {"1.500,25", kComma, false, true, 1500.25f, ""},
      {"-12.345,5", kComma, false, true, -12345.5f, ""},
      {"62,5", kComma, false, true, 62.5f, ""},
      {" 0,7 ", kComma, false, true, 0.7f, ""},
      {"1,5E-06", kComma, false, true, 1.5e-6f, ""},
      {"1000", kComma, false, true, 1000, ""},
      {"4.7", kComma, false, false, 0, "aquí la coma es el decimal: 4,7"},
      {"1.50", kComma, false, false, 0, "aquí la coma es el decimal: 1,50"},
      {"0.470", kComma, false, false, 0, "aquí la coma es el decimal: 0,470"},  // no group starts with 0
      {"1.0000", kComma, false, false, 0, "aquí la coma es el decimal: 1,0000"},
      {"1.000.00", kComma, false, false, 0, "aquí la coma es el decimal y el punto separa miles"},
      {"1,000.5", kComma, false, false, 0, "aquí la coma es el decimal y el punto separa miles"},
      {"1,5,3", kComma, false, false, 0, "aquí la coma es el decimal y el punto separa miles"},
      // Decimal points, as the dialogue reads them; a comma that cannot
      // group thousands is a decimal comma.
      {"4.7", kPoint, false, true, 4.7f, ""},
      {"4.700", kPoint, false, true, 4.7f, ""},
      {"0,8", kPoint, false, true, 0.8f, ""},
      {"1,000", kPoint, false, false, 0, "¿1 o 1000?"},
      {"1,500.25", kPoint, false, false, 0, "aquí el punto es el decimal y los miles no se separan"},
      {"1.000.000", kPoint, false, false, 0, "aquí el punto es el decimal y los miles no se separan"},
      // A sheet that has not said: only what can mean one thing.
      {"4.7", kUnknown, false, true, 4.7f, ""},
      {"0,8", kUnknown, false, true, 0.8f, ""},
      {"1.000.000", kUnknown, false, true, 1000000, ""},
      {"10", kUnknown, false, true, 10, ""},
      {"4.700", kUnknown, false, false, 0, "¿4.7 o 4700?"},
      {"-22.500", kUnknown, false, false, 0, "¿-22.5 o -22500?"},
      {"1,000", kUnknown, false, false, 0, "¿1 o 1000?"},
      {"4.700e3", kUnknown, false, false, 0, "no se sabe si el punto separa miles o decimales"},
      // SI prefixes in either style, and the hint without -p.
      {"4,7k", kComma, true, true, 4700, ""},
      {"4.7k", kPoint, true, true, 4700, ""},
      {"4k7", kComma, true, true, 4700, ""},
      {"2.200k", kComma, true, true, 2200000, ""},
      {"4.7k", kComma, true, false, 0, "aquí la coma es el decimal: 4,7k"},
      {"4k7", kComma, false, false, 0, "con -p se lee 4700"},
      {"0R22", kComma, false, false, 0, "con -p se lee 0,22"},
      {"100n", kPoint, false, false, 0, "con -p se lee 0.0000001"},
      {"10m", kComma, false, false, 0, "con -p se lee 0,01"},
      {"4.7k", kUnknown, false, false, 0, "con -p se lee 4700"},
      {"1.000k", kComma, false, false, 0, "con -p se lee 1000000"},
      // Not numbers in any style.
      {"", kComma, false, false, 0, ""},
      {"  ", kPoint, false, false, 0, ""},
      {"x", kComma, true, false, 0, ""},
      {"10 V", kComma, false, false, 0, "con -p se lee 10"},
      {"4k7", kComma, false, false, 0, "con -p se lee 4700"},
  };
  for (const Case& c : cases) {
    const CellNumber got = read_cell_number(c.cell, c.mark, c.prefixes);
    const std::string where = std::string("'") + c.cell + "' mark " + std::to_string(static_cast<int>(c.mark)) +
                              (c.prefixes ? " -p" : "");
    EXPECT_EQ(got.read, c.read) << where;
    EXPECT_EQ(bit_cast<std::uint32_t>(got.value), bit_cast<std::uint32_t>(c.value)) << where;
    EXPECT_EQ(got.reason, c.reason) << where;
  }
}

// Grouped thousands give exactly the value of the digits without them.
TEST(SpreadsheetNumbers, ThousandsPointsChangeNoDigit) {
  const char* pairs[][2] = {{"16.777.217", "16777217"}, {"1.234,5678901", "1234,5678901"}, {"999.999,99", "999999,99"},
                            {"-1.000,000001", "-1000,000001"}};
  for (const auto& pair : pairs) {
    const CellNumber grouped = read_cell_number(pair[0], kComma, false);
    const CellNumber plain = read_cell_number(pair[1], kComma, false);
    ASSERT_TRUE(grouped.read && plain.read) << pair[0];
    EXPECT_EQ(bit_cast<std::uint32_t>(grouped.value), bit_cast<std::uint32_t>(plain.value)) << pair[0];
  }
  // A cell longer than any number's head still reads.
  const std::string long_cell = "1.000," + std::string(200, '5');
  EXPECT_TRUE(read_cell_number(long_cell, kComma, false).read);
}

// Under -p a unit after the number must be one of its input's, as at a
// prompt; without -p, -p is hinted only where it would read the cell.
TEST(SpreadsheetNumbers, UnitsFitTheirInput) {
  struct UnitCase {
    const char* cell;
    DecimalMark mark;
    bool prefixes;
    const char* unit;  // nullptr: none to check
    bool read;
    float value;
    const char* reason;
  };
  constexpr const char* kOhmsWanted = "la unidad aquí es ohms";
  const UnitCase cases[] = {
      {"4k7", kComma, true, "ohms", true, 4700, ""},
      {"4,7k", kComma, true, "ohms", true, 4700, ""},
      {"4k7 ohm", kComma, true, "ohms", true, 4700, ""},
      {"1 k\xCE\xA9", kPoint, true, "ohms", true, 1000, ""},
      {"2.200 OHMS", kComma, true, "ohms", true, 2200, ""},
      {"100n", kPoint, true, "F", true, 1e-7f, ""},
      {"100 nF", kComma, true, "F", true, 1e-7f, ""},
      {"22 V", kComma, true, "V", true, 22, ""},
      {"100k", kPoint, true, "", true, 100000, ""},
      {"5 mA", kComma, true, "ohms", false, 0, kOhmsWanted},
      {"5mA", kPoint, true, "ohms", false, 0, kOhmsWanted},
      {"12abc", kUnknown, true, "ohms", false, 0, kOhmsWanted},
      {"1.500.000 mA", kComma, true, "ohms", false, 0, kOhmsWanted},
      {"4,7 mA", kUnknown, true, "ohms", false, 0, kOhmsWanted},
      {"22 V", kComma, true, "ohms", false, 0, kOhmsWanted},
      {"100 nV", kComma, true, "F", false, 0, "la unidad aquí es F"},
      {"100x", kComma, true, "", false, 0, "aquí no lleva unidad"},
      // No unit to check: any is passed over.
      {"5 mA", kComma, true, nullptr, true, 0.005f, ""},
      // Without -p: read as ever, the hint only where -p takes the cell.
      {"4k7 ohm", kComma, false, "ohms", false, 0, "con -p se lee 4700"},
      {"22 V", kComma, false, "V", false, 0, "con -p se lee 22"},
      {"22 V", kComma, false, "ohms", false, 0, ""},
      {"5 mA", kComma, false, "ohms", false, 0, ""},
      {"5 mA", kComma, false, nullptr, false, 0, "con -p se lee 0,005"},
  };
  for (const UnitCase& c : cases) {
    const std::optional<std::string_view> unit = c.unit ? std::optional<std::string_view>(c.unit) : std::nullopt;
    const CellNumber got = read_cell_number(c.cell, c.mark, c.prefixes, unit);
    const std::string where = std::string("'") + c.cell + "' at " + (c.unit ? c.unit : "(none)") + (c.prefixes ? " -p" : "");
    EXPECT_EQ(got.read, c.read) << where;
    EXPECT_EQ(bit_cast<std::uint32_t>(got.value), bit_cast<std::uint32_t>(c.value)) << where;
    EXPECT_EQ(got.reason, c.reason) << where;
  }
}

TEST(SpreadsheetNumbers, WhatACellsMarksSayOfItsSheet) {
  const std::pair<const char*, DecimalMark> cases[] = {
      {"4,7", kComma},        {"62,5", kComma},    {"1.000.000", kComma}, {"1.500,25", kComma}, {"\"0,8\"", kUnknown},
      {"4.7", kPoint},        {"0.470", kPoint},   {"1,000,000", kPoint}, {"1,500.25", kPoint}, {"-0.2", kPoint},
      {"4.700", kUnknown},    {"1,000", kUnknown}, {"10", kUnknown},      {"", kUnknown},       {"4k7", kUnknown},
      {" 0,5 ", kComma},      {"1,5e3", kComma},   {"x.5", kUnknown},
  };
  for (const auto& [cell, mark] : cases) EXPECT_EQ(decimal_mark_of(cell), mark) << cell;
}

}  // namespace

// The JSON of a pass: typed values as the reader reads them back, numbers
// that read back as the same float, and the figures as the screen showed them.
#include "app/pass_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formulas/registry.h"
#include "platform/number_reading.h"

namespace {

std::string json_number(double value) {
  std::string out;
  append_json_number(out, value);
  return out;
}

std::string typed(float value) {
  const TypedText text = typed_text(value);
  return text.digits + "|" + std::string(text.prefix);
}

TEST(PassJson, TypedValuesAsTheStudentWritesThem) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1000, "1000|"},        {0.7f, "0.7|"},        {-10, "-10|"},        {0, "0|"},
      {0.001f, "0.001|"},     {0.0012345f, "0.0012345|"}, {500000, "500000|"}, {4700, "4700|"},
      {1e-6f, "1|µ"},         {1e-7f, "100|n"},      {1e-8f, "10|n"},      {4.7e-9f, "4.7|n"},
      {33e-9f, "33|n"},       {100e-12f, "100|p"},   {1e-12f, "1|p"},      {0.0009f, "900|µ"},
      {1e6f, "1|M"},          {2.2e6f, "2.2|M"},     {2.5e9f, "2.5|G"},    {-4.7e-9f, "-4.7|n"},
      {inf, "Inf|"},          {-inf, "-Inf|"},       {std::nanf(""), "NaN|"},
      // Beyond the prefixes: the shortest decimal with its exponent.
      {1e-15f, "1e-15|"},     {1e12f, "1e+12|"},     {1e30f, "1e+30|"},    {-2.5e-20f, "-2.5e-20|"},
      {1e-30f, "1e-30|"},     {3.4e38f, "3.4e+38|"}, {-1.23456e-40f, "-1.23456e-40|"},
      {std::numeric_limits<float>::denorm_min(), "1e-45|"},
      {std::numeric_limits<float>::max(), "3.4028235e+38|"},
  };
  for (const auto& c : cases) EXPECT_EQ(typed(c.value), c.text) << c.value;
}

// Whatever the value, its text reads back as it, with the reader the page's
// student would use: with prefixes when the text has one.
TEST(PassJson, TypedTextReadsBackAsTheValue) {
  std::mt19937 random(24);
  std::uniform_int_distribution<unsigned> bits(0, 0x7f7fffff);
  for (int i = 0; i < 20000; ++i) {
    unsigned pattern = bits(random);
    float value = 0;
    std::memcpy(&value, &pattern, sizeof value);
    if (i % 2 == 1) value = -value;
    const TypedText text = typed_text(value);
    const std::string written = text.digits + std::string(text.prefix == "µ" ? "u" : text.prefix);
    const ScannedFloat read = text.prefix.empty() ? scan_float(written) : scan_prefixed_float(written);
    ASSERT_EQ(read.length, written.size()) << written;
    ASSERT_EQ(read.value, value) << written;
    ASSERT_LE(text.digits.size(), 16u) << written;
  }
}

TEST(PassJson, NumbersReadBackAsTheSameFloat) {
  EXPECT_EQ(json_number(0), "0");
  EXPECT_EQ(json_number(8), "8");
  EXPECT_EQ(json_number(1000), "1e3");
  EXPECT_EQ(json_number(-1.25), "-1.25");
  EXPECT_EQ(json_number(0.5), "5e-1");
  EXPECT_EQ(json_number(1.0 / 3), "3.33333333e-1");
  EXPECT_EQ(json_number(123456789), "1.23456789e8");
  EXPECT_EQ(json_number(999999999.6), "1e9");
  EXPECT_EQ(json_number(9.999999996), "1e1");
  EXPECT_EQ(json_number(std::numeric_limits<float>::denorm_min()), "1.40129846e-45");
  EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(json_number(-std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(json_number(std::nan("")), "null");
  std::mt19937 random(15);
  std::uniform_int_distribution<unsigned> bits(0, 0x7f7fffff);
  for (int i = 0; i < 20000; ++i) {
    unsigned pattern = bits(random);
    float value = 0;
    static_assert(sizeof value == sizeof pattern);
    std::memcpy(&value, &pattern, sizeof value);
    if (i % 2 == 1) value = -value;
    const std::string text = json_number(value);
    ASSERT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), value) << text;
  }
}

TEST(PassJson, OnePassAsTheScreenShowedIt) {
  const InputValue inputs[] = {{"R\"1", 4700}, {"C", 1e-8f}};
  const std::vector<Figure> figures = {
      {"VAB", "V", false, true, "8.000000", 8},
      {"IT", "A", false, false, "", 0},  // not shown this pass: left out
      {"TRANSISTOR 2 SATURADO", "", true, true, "**TRANSISTOR 2 ESTA SATURADO**", 1},
      {"IC", "A", false, true, "-Inf", -std::numeric_limits<double>::infinity()},
      {"ZONA ACTIVA", "", true, true, "", 0},
  };
  const std::vector<Figure> picture = {{"ICsat", "A", false, true, "0.004975", 0.004975124378109453}};
  std::string out = "[";
  append_pass_json(out, {36, inputs, figures, picture});
  EXPECT_EQ(out,
            "[{\"formula\":36,\"inputs\":[{\"name\":\"R\\\"1\",\"value\":4.7e3,\"text\":\"4700\",\"prefix\":\"\"},"
            "{\"name\":\"C\",\"value\":9.99999994e-9,\"text\":\"10\",\"prefix\":\"n\"}],"
            "\"figures\":[{\"name\":\"VAB\",\"unit\":\"V\",\"text\":\"8.000000\",\"value\":8},"
            "{\"name\":\"IC\",\"unit\":\"A\",\"text\":\"-Inf\",\"value\":null}],"
            "\"verdicts\":[{\"name\":\"TRANSISTOR 2 SATURADO\",\"holds\":true,\"text\":\"**TRANSISTOR 2 ESTA SATURADO**\"},"
            "{\"name\":\"ZONA ACTIVA\",\"holds\":false,\"text\":\"\"}],"
            "\"picture\":[{\"name\":\"ICsat\",\"unit\":\"A\",\"text\":\"0.004975\",\"value\":4.97512438e-3}],"
            "\"screens\":1}");
}

TEST(PassJson, ControlCharactersAreEscaped) {
  const std::vector<Figure> figures = {{"A", "", true, true, "x\ny\t\\", 1}};
  std::string out;
  append_pass_json(out, {0, {}, figures, {}});
  EXPECT_NE(out.find("\"text\":\"x\\u000ay\\u0009\\\\\""), std::string::npos) << out;
}

}  // namespace

// A sheet's fields in the pass's JSON, and its marks: the mark, the reason,
// the program's figure, the notice of a figure not read and the working of
// a mal one, then the counts.
TEST(PassJson, TheSheetsFieldsAndMarks) {
  const Formula& formula = *find_formula(9);
  const std::vector<Quantity> values = {Quantity(1000.0f), Quantity(1000.0f), Quantity(1e-6f)};
  PassSheet sheet;
  sheet.pass_ended(formula, {values, 0});
  std::string out;
  append_pass_json(out, {9, {}, {}, {}, {}, sheet.fields()});
  EXPECT_EQ(out.substr(0, out.find("},{")),
            R"j({"formula":9,"inputs":[],"figures":[],"verdicts":[],"picture":[],"screens":1,"sheet":[{"name":"TMON",)j"
            R"j("label":"TMON (s)")j");
  const std::vector<std::string_view> typed = {"1,1 ms", "1,386", "abc"};
  out.clear();
  append_sheet_json(out, sheet, sheet.mark(typed));
  EXPECT_EQ(out.substr(0, out.find(R"j({"name":"TT")j")),
            R"j({"fields":[{"name":"TMON","mark":"bien","reason":"","program":"1.100 ms","notice":"","working":""},)j"
            R"j({"name":"TH","mark":"mal","reason":"escala: en ms, no en s","program":"0.001386 s","notice":"",)j"
            R"j("working":"  TH = (RA + RB) * 0.693 * C\u000a     = (1000 + 1000) * 0.693 * 0.000001\u000a     = 0.001386 s\u000a"},)j"
            R"j({"name":"TL","mark":"","reason":"","program":"","notice":"'abc' no es un número","working":""},)j");
  EXPECT_TRUE(out.ends_with(R"j(],"bien":1,"arrastrado":0,"mal":1,"first_error":"TH","tolerance":"1"})j")) << out;
}

// An entry not taken whole, as the page is told it: the fault by its name
// and, for a point that may group thousands, both readings, worked out by
// hand from the entry ("-4.700": -4.7 or -4700; "12.000": 12 or 12000).
TEST(PassJson, AnEntryNotTakenWhole) {
  const struct {
    EntryNotTaken entry;
    const char* json;
  } cases[] = {
      {{"10m", "10m", EntryFault::NotANumber, "0.01", false},
       R"({"entry":"10m","fault":"NotANumber","prefixed":"0.01","answer":false})"},
      {{"1.5", "1.5", EntryFault::NotAnInteger, "", true},
       R"({"entry":"1.5","fault":"NotAnInteger","prefixed":"","answer":true})"},
      {{"-4.700", "-4.700", EntryFault::AmbiguousPoint, "", false},
       R"({"entry":"-4.700","fault":"AmbiguousPoint","prefixed":"","answer":false,"decimal":"-4.7","thousands":"-4700"})"},
      {{"12.000V", "12.000V", EntryFault::AmbiguousPoint, "", false},
       R"({"entry":"12.000V","fault":"AmbiguousPoint","prefixed":"","answer":false,"decimal":"12","thousands":"12000"})"},
      {{"a\"\x01", "a\"\x01", EntryFault::NotANumber, "", false},
       R"({"entry":"a\"\u0001","fault":"NotANumber","prefixed":"","answer":false})"},
      // What the terminal would not take whole, which the page reads as it
      // always has and says: its notice, and for a unit, the two units.
      {{"5 mA", "5 mA", EntryFault::WrongUnit, "", false, "ohms", "A"},
       R"({"entry":"5 mA","fault":"WrongUnit","prefixed":"","answer":false,"unit":"ohms","typedUnit":"A",)"
       R"("notice":"'5 mA' no se lee: la unidad aquí es ohms"})"},
      {{"1e39", "1e39", EntryFault::TooLarge, "", false},
       R"({"entry":"1e39","fault":"TooLarge","prefixed":"","answer":false,)"
       R"j("notice":"'1e39' es demasiado grande (máximo 3.4e38)"})j"},
      {{"1e-50", "1e-50", EntryFault::TooSmall, "", false},
       R"({"entry":"1e-50","fault":"TooSmall","prefixed":"","answer":false,)"
       R"j("notice":"'1e-50' es demasiado pequeño: quedaría en 0"})j"},
  };
  for (const auto& c : cases) {
    std::string json;
    append_entry_json(json, c.entry);
    EXPECT_EQ(json, c.json);
  }
}

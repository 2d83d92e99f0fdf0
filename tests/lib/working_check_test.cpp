// The working checker: exact arithmetic with the usual precedence, the
// bounds of stored values, and a working that drifts from its computation
// caught at each of its lines.
#include "tests/lib/working_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Kind = Evaluation::Kind;

// Reads text at face value, where an exact result is an interval whose two ends are equal. The
// expectation does not stop the caller: text that does not parse is reported and yields a default
// Rational, so the caller's own comparison still runs.
Rational exact(std::string_view text) {
  const auto e = evaluate_arithmetic(text, true);
  EXPECT_TRUE(e && e->kind == Kind::interval && e->low == e->high) << text;
  return e ? e->low : Rational();
}

Rational fraction(std::int64_t num, std::int64_t den) { return Rational::from_integer(num) / Rational::from_integer(den); }

TEST(WorkingCheck, EvaluatesExactlyWithTheUsualPrecedence) {
  EXPECT_EQ(exact("1 / 3 * 3"), fraction(1, 1));
  // Grouping from the right would give 2 - (3 - 4) = 3 here, and 8 / (4 / 2) = 4 in the division
  // below, so these two pin left-to-right evaluation.
  EXPECT_EQ(exact("2 - 3 - 4"), fraction(-5, 1));
  EXPECT_EQ(exact("2 - (3 - 4)"), fraction(3, 1));
  EXPECT_EQ(exact("2 + 3 * 4"), fraction(14, 1));
  EXPECT_EQ(exact("8 / 4 / 2"), fraction(1, 1));
  EXPECT_EQ(exact("-2 * 3"), fraction(-6, 1));
  EXPECT_EQ(exact("-(2 * 3) / 4"), fraction(-3, 2));
  EXPECT_EQ(exact("10 - (-10)"), fraction(20, 1));
  // The numerator is 4.3 and the denominator 101 * 1000 + 100000 = 201000, so the quotient is
  // 43/2010000 with nothing rounded.
  EXPECT_EQ(exact("(5 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)"), fraction(43, 2010000));
  EXPECT_EQ(exact("1e-09 * 1000"), fraction(1, 1000000));
  EXPECT_EQ(exact("2.5e+07 / 0.000001"), fraction(25000000000000, 1));
  // The decimal has 17 places, so its digits are compared as an integer times 10^-17, without
  // passing through a double.
  EXPECT_EQ(exact("0.30000000000000004"), Rational::from_decimal("30000000000000004", -17));
}

TEST(WorkingCheck, InfinitiesNaNAndSignedZeros) {
  const std::pair<const char*, Kind> cases[] = {
      {"1 / 0", Kind::plus_infinity},   {"-1 / 0", Kind::minus_infinity}, {"1 / (-0)", Kind::minus_infinity},
      {"0 / 0", Kind::nan},             {"Inf - Inf", Kind::nan},         {"Inf * 0", Kind::nan},
      {"(-Inf) * 2", Kind::minus_infinity}, {"NaN + 1", Kind::nan},       {"sqrt(-4)", Kind::nan},
      {"sqrt(Inf)", Kind::plus_infinity},
  };
  for (const auto& [text, kind] : cases) {
    const auto e = evaluate_arithmetic(text, true);
    // This must be an assertion that ends the test, because the next line dereferences the result.
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->kind, kind) << text;
  }
  EXPECT_EQ(exact("1 / Inf"), fraction(0, 1));
  // Both quotients are the interval from 0 to 0, so only the flag tells them apart. The sign
  // matters further on: 1 / 0 and 1 / (-0) give opposite infinities.
  EXPECT_TRUE(evaluate_arithmetic("-(1 / Inf)", true)->negative_zero);
  EXPECT_FALSE(evaluate_arithmetic("1 / Inf", true)->negative_zero);
}

TEST(WorkingCheck, SquareRootsAndStoredValuesAreBounded) {
  const auto root = evaluate_arithmetic("sqrt(2)", true);
  ASSERT_TRUE(root && root->kind == Kind::interval);
  // The root of 2 is irrational, so it can only be enclosed: squaring the ends must give values on
  // either side of 2, and the ends must lie less than 10^-9 apart.
  EXPECT_TRUE(root->low * root->low < fraction(2, 1));
  EXPECT_TRUE(fraction(2, 1) < root->high * root->high);
  EXPECT_TRUE(root->high - root->low < fraction(1, 1000000000));
  // 0.7 stands for the float it reads back to, within 2^-23 of it.
  const auto stored = evaluate_arithmetic("0.7", false);
  ASSERT_TRUE(stored && stored->kind == Kind::interval);
  const Rational float_seven = Rational::from_double(0.7f);
  EXPECT_TRUE(stored->low <= float_seven && float_seven <= stored->high);
  EXPECT_FALSE(stored->low == stored->high);
  EXPECT_EQ(exact("100000"), fraction(100000, 1));  // small integers are exact
}

TEST(WorkingCheck, WhatIsNotArithmetic) {
  // "2 $ 3" fails on a character that begins no token, while "VBB + 1" splits into tokens but a
  // name has no value here. A root needs its parentheses, and an empty line is no expression.
  for (const char* text : {"2 +", "(2", "2 3", "VBB + 1", "2 $ 3", "sqrt 2", ""}) {
    EXPECT_FALSE(evaluate_arithmetic(text, true)) << text;
  }
}

// The lambda holds its own copy of the table, so the result stays usable after the temporary map
// passed in is gone. The transparent comparator lets find take a string_view directly.
NameValues values(const std::map<std::string, double, std::less<>>& table) {
  return [table](std::string_view name) -> std::optional<double> {
    const auto found = table.find(name);
    if (found == table.end()) return std::nullopt;
    return found->second;
  };
}

// VBE is the float 0.7f widened to double, as a pass stores it; the text 0.7 matches because it
// falls inside that float's rounding interval.
const NameValues kExample = values({{"VBB", 5}, {"VEE", 0}, {"VBE", 0.7f}, {"B", 100}, {"RE", 1000}, {"RB", 100000}});
constexpr const char* kLine1 = "  IB = (VBB - VEE - VBE) / ((1 + B) * RE + RB)\n";
constexpr const char* kLine2 = "     = (5 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)\n";

TEST(WorkingCheck, AcceptsTheWorkedExample) {
  // The values give 4.3 / 201000 = 0.0000213930. Six decimals allow half a unit either way,
  // 0.0000205 to 0.0000215, and the seven below allow 0.00002135 to 0.00002145.
  EXPECT_EQ(check_working(std::string(kLine1) + kLine2 + "     = 0.000021 A\n", kExample), "");
  // The screen's rounding is allowed for, to its last decimal.
  EXPECT_EQ(check_working(std::string(kLine1) + kLine2 + "     = 0.0000214 A\n", kExample), "");
}

// A working that drifts from its computation fails at the line that drifts.
TEST(WorkingCheck, CatchesAWorkingThatDrifts) {
  // The order of checks decides which message comes out: layout first, then names against values,
  // then the arithmetic, then the last line. With 6 for VBB the quotient really is about 0.000026,
  // yet the substitution is refused before anything is evaluated. Where the lines differ, the
  // message quotes the definition's token, not the one in the line of values.
  const std::pair<std::string, const char*> cases[] = {
      {std::string(kLine1) + kLine2 + "     = 0.000022 A\n", "the values do not give 0.000022 A"},
      {std::string(kLine1) + kLine2 + "     = 0.000020 A\n", "the values do not give 0.000020 A"},
      {std::string(kLine1) + "     = (6 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)\n     = 0.000026 A\n",
       "VBB is not its value in the line of values"},
      {std::string(kLine1) + "     = (5 - 0 - 0.7) / ((1 + 100) * 1000 - 100000)\n     = 0.000021 A\n",
       "the lines differ at '+'"},
      {std::string(kLine1) + "     = (5 - 0 - 0.7) / (1 + 100) * 1000 + 100000\n     = 0.000021 A\n",
       "the lines differ at '('"},
      {std::string(kLine1) + "    = (5 - 0 - 0.7) / ((1 + 100) * 1000 + 100000)\n     = 0.000021 A\n",
       "the '=' signs are not aligned"},
      {std::string(kLine1) + "     = 0.000021 A\n", "a definition with names needs a line of values"},
      {std::string(kLine1) + kLine2 + "     = 0,000021 A\n", "'0,000021 A' is not a figure as the screen prints it"},
      {"  IB = (VBB - VX) / 2\n     = (5 - 0) / 2\n     = 2.500000\n", "no value for the name VX"},
      {std::string(kLine1) + kLine2 + "     = 0.000021 A", "a line does not end in a newline"},
  };
  for (const auto& [working, problem] : cases) EXPECT_EQ(check_working(working, kExample), problem) << working;
}

TEST(WorkingCheck, AScalingStepScalesTheValueBeforeIt) {
  const NameValues names = values({{"R1", 10000}, {"R2", 2200}});
  const std::string head = "  RB1 = 1 / (1 / R1 + 1 / R2)\n      = 1 / (1 / 10000 + 1 / 2200)\n";
  // The resistors give 1803.27869, and 1803.2787 lies within the stored value's slack of it. In
  // the next case 1903.2787 / 1000 agrees with its own last line, so only the comparison with the
  // value before it catches the error.
  EXPECT_EQ(check_working(head + "      = 1803.2787 / 1000\n      = 1.803279 K\n", names), "");
  EXPECT_EQ(check_working(head + "      = 1903.2787 / 1000\n      = 1.903279 K\n", names),
            "'1903.2787 / 1000' does not scale the value before it");
  EXPECT_EQ(check_working(head + "      = 1803.2787 / 1000\n      = 1.803 K\n", names), "");
  // A lone K is not treated as a prefix of a unit, so no rescaling is tried and 1803.278687 is
  // compared directly with 1.803.
  EXPECT_EQ(check_working(head + "      = 1803.2787 / 1000\n      = 1803.278687 K\n", names),
            "the values do not give 1803.278687 K");
  // With no names in the first line, two lines are enough, and the division is the first value
  // evaluated, so it has no earlier value to scale.
  EXPECT_EQ(check_working("  RB = 100000 / 1000\n     = 100.000000 K\n", names), "");
}

// A figure too large for single precision is stored as an infinity.
TEST(WorkingCheck, OverflowOnStoring) {
  const NameValues names = values({{"a", 3e38f}});
  // The product 6e38 is past the largest float, about 3.4e38, so Inf is accepted; the quotient
  // below, 1.5e38, still fits.
  EXPECT_EQ(check_working("  x = a * 2\n    = 3e+38 * 2\n    = Inf\n", names), "");
  EXPECT_EQ(check_working("  x = a / 2\n    = 3e+38 / 2\n    = Inf\n", names), "the values do not give Inf");
}

TEST(WorkingCheck, AVerdictsOutcomeIsWhatItsValuesGive) {
  const NameValues names = values({{"VCE", 5.1f}, {"VCE1", 0.7f}});
  EXPECT_EQ(check_verdict("  VCE < 0.7: 5.1 < 0.7, falso", names), "");
  EXPECT_EQ(check_verdict("  VCE < 0.7: 5.1 < 0.7, verdadero", names), "the values do not give verdadero");
  EXPECT_EQ(check_verdict("  VCE < 0.7: 5.2 < 0.7, falso", names), "VCE is not its value in the line of values");
  // Both this text and 0.7 are accepted as the value of 0.7f, but the comparison takes decimals at
  // face value: 0.699999988079071 is less than 0.7, whereas 0.7 < 0.7 is false.
  EXPECT_EQ(check_verdict("  VCE1 < 0.7: 0.699999988079071 < 0.7, verdadero", names), "");
  EXPECT_EQ(check_verdict("  VCE1 < 0.7: 0.7 < 0.7, verdadero", names), "the values do not give verdadero");
  EXPECT_EQ(check_verdict("  VCE > VCE1: 5.1 > 0.699999988079071, verdadero", names), "");
}

// A line past 80 columns goes on under the text after its `=`; the last
// line may be in a prefixed unit (the arithmetic is checked, not which
// unit it is), or a shortest decimal.
TEST(WorkingCheck, ContinuedLinesPrefixedUnitsAndExponents) {
  // The first " = " starts at column 4, so its text starts at column 7; a line whose first
  // nonblank is at column 7 is joined to the line before.
  const std::string continued = "  IB = (VBB - VEE - VBE)\n       / ((1 + B) * RE + RB)\n     = (5 - 0 - 0.7)\n"
                                "       / ((1 + 100) * 1000 + 100000)\n     = 0.021393 mA\n";
  EXPECT_EQ(check_working(continued, kExample), "");
  EXPECT_EQ(check_working(std::string(kLine1) + kLine2 + "     = 21.393035 uA\n", kExample), "");
  // Without the prefix the figure is a thousand times the computed 0.0000213930, and A offers no
  // scale to make up for it.
  EXPECT_EQ(check_working(std::string(kLine1) + kLine2 + "     = 0.021393 A\n", kExample), "the values do not give 0.021393 A");
  EXPECT_EQ(check_working(std::string(kLine1) + kLine2 + "     = 2.1393e-05 A\n", kExample), "");
  // The exponent shifts the tolerance too: half a unit of the last digit is 5e-10, so this figure
  // covers 2.13935e-05 to 2.13945e-05 and misses 2.13930e-05.
  EXPECT_EQ(check_working(std::string(kLine1) + kLine2 + "     = 2.1394e-05 A\n", kExample), "the values do not give 2.1394e-05 A");
  // A continuation under the `=` itself is no continuation.
  EXPECT_EQ(check_working("  IB = (VBB - VEE - VBE)\n     / ((1 + B) * RE + RB)\n     = 0.021393 mA\n", kExample),
            "a line has no ' = '");
}

}  // namespace
